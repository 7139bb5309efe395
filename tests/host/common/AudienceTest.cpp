// Whether a person can see the program: the window station, the session
// and the Windows version, read through the sim ports.
#include "common/Audience.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimVersionSource.h"

namespace suite {
namespace {

// One row of the table: what the simulated window station, session and version source report,
// which of the three queries fail, and the Audience that CheckAudience must return for them.
struct AudienceCase {
  const char* name;
  bool stationVisible;
  bool stationQueryFails;
  std::uint32_t session;
  bool sessionFails;
  std::uint32_t major;
  bool versionFails;
  Audience expected;
};
void PrintTo(const AudienceCase& c, std::ostream* os) { *os << c.name; }

class AudienceTest : public ::testing::TestWithParam<AudienceCase> {};

// Each row gets fresh sim ports, and the SimProcesses is built over its own SimFileSystem. Only
// the fields the row names are set before CheckAudience reads them.
TEST_P(AudienceTest, TellsWhereNobodyCanSee) {
  const AudienceCase& c = GetParam();
  SimFileSystem files;
  SimProcesses processes(files);
  SimDesktop desktop;
  SimVersionSource version;
  desktop.windowStationVisible = c.stationVisible;
  desktop.windowStationQueryFails = c.stationQueryFails;
  processes.ownSession = c.session;
  processes.ownSessionFails = c.sessionFails;
  version.major = c.major;
  // Major 5 comes with minor 1, so 5.1 stands for the rows named Xp; other majors read as major.0.
  version.minor = c.major == 5 ? 1 : 0;
  version.fails = c.versionFails;
  EXPECT_EQ(CheckAudience(desktop, processes, version), c.expected);
}

// As the rows show, session 0 is a services session on majors 6 and 10 but a person's on 5, and a
// hidden station outranks the session. A failed station query still lets the session decide, as
// the last row shows.
INSTANTIATE_TEST_SUITE_P(
    Places, AudienceTest,
    ::testing::Values(
        // What Wine shows: session 1, WinSta0, visible.
        AudienceCase{"UsersSessionOnVista", true, false, 1, false, 6, false, Audience::PERSON},
        AudienceCase{"ConsoleSessionZeroOnXp", true, false, 0, false, 5, false, Audience::PERSON},
        AudienceCase{"ServicesSessionOnVista", true, false, 0, false, 6, false, Audience::SERVICES_SESSION},
        AudienceCase{"ServicesSessionOnTen", true, false, 0, false, 10, false, Audience::SERVICES_SESSION},
        AudienceCase{"ServiceStationOnXp", false, false, 0, false, 5, false, Audience::NON_INTERACTIVE_STATION},
        AudienceCase{"ServiceStationInAUsersSession", false, false, 2, false, 6, false,
                     Audience::NON_INTERACTIVE_STATION},
        // A question the system does not answer leaves the program as it
        // was: one a person sees.
        AudienceCase{"StationQueryFails", false, true, 1, false, 6, false, Audience::PERSON},
        AudienceCase{"SessionQueryFails", true, false, 0, true, 6, false, Audience::PERSON},
        AudienceCase{"VersionQueryFails", true, false, 0, false, 6, true, Audience::PERSON},
        AudienceCase{"StationQueryFailsInServicesSession", false, true, 0, false, 6, false,
                     Audience::SERVICES_SESSION}),
    [](const ::testing::TestParamInfo<AudienceCase>& row) { return std::string(row.param.name); });

// CUnseenMessageBoxes shows nothing and answers each box itself: OK for OK, No for Yes/No, and
// Cancel whenever Cancel is offered. Count tallies every call, four here.
TEST(UnseenMessageBoxesTest, ShowNothingAndAnswerWithTheSafeButton) {
  CUnseenMessageBoxes boxes;
  EXPECT_EQ(boxes.ShowMessageBox(NO_HANDLE, "a", nullptr, mb::OK | mb::ICON_EXCLAMATION), mb::ID_OK);
  EXPECT_EQ(boxes.ShowMessageBox(NO_HANDLE, "b", "c", mb::YES_NO | mb::ICON_QUESTION), mb::ID_NO);
  EXPECT_EQ(boxes.ShowMessageBox(NO_HANDLE, "d", "", mb::RETRY_CANCEL), mb::ID_CANCEL);
  EXPECT_EQ(boxes.ShowMessageBox(NO_HANDLE, "e", "", mb::OK_CANCEL), mb::ID_CANCEL);
  EXPECT_EQ(boxes.Count(), 4);
}

}  // namespace
}  // namespace suite
