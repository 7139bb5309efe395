// Restarting Windows through the sim processes port.
#include "common/SystemRestart.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"

namespace suite {
namespace {

// One account state per row: whether the sim token opens, whether it holds the shutdown privilege,
// and whether RestartWindows is then expected to succeed and ask for a reboot.
struct RestartCase {
  const char* name;
  bool tokenOpens;
  bool holdsPrivilege;
  bool restarts;
};
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class SystemRestartTest : public ::testing::TestWithParam<RestartCase> {};

TEST_P(SystemRestartTest, RestartsOnlyWithTheShutdownPrivilege) {
  const RestartCase& c = GetParam();
  SimFileSystem files;
  SimProcesses processes(files);
  processes.tokenOpens = c.tokenOpens;
  processes.holdsShutdownPrivilege = c.holdsPrivilege;
  CSystemRestart restart(processes);
  EXPECT_EQ(restart.RestartWindows(), c.restarts);
  // A reboot is asked for exactly once on success and never on failure.
  EXPECT_EQ(processes.reboots, c.restarts ? 1 : 0);
  // The restart is asked for while the privilege is enabled, and the
  // privilege is disabled again afterwards.
  EXPECT_EQ(processes.rebootsWithPrivilegeEnabled, processes.reboots);
  EXPECT_FALSE(processes.shutdownPrivilegeEnabled);
  // Zero open tokens means every token that was opened has been closed again, on the failing paths
  // too.
  EXPECT_EQ(processes.openTokens, 0);
}

// The third row holds the privilege yet expects no restart, so the privilege alone is not enough
// when the token cannot be opened.
INSTANTIATE_TEST_SUITE_P(Accounts, SystemRestartTest,
                         ::testing::Values(RestartCase{"PrivilegeHeld", true, true, true},
                                           RestartCase{"PrivilegeNotHeld", true, false, false},
                                           RestartCase{"TokenCannotBeOpened", false, true, false}),
                         [](const ::testing::TestParamInfo<RestartCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace suite
