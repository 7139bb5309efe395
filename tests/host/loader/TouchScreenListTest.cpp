// The loader's list of touch screens: its Windows version gate and the
// "clist.dat" it holds open; and the Windows version class the gate uses.
#include "loader/TouchScreenList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/OsVersion.h"
#include "common/TouchScreenList.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimVersionSource.h"
#include "tests/host/support/TouchScreenKeys.h"

namespace suite {
namespace {

using hosttest::Install;
// Enumeration paths handed to Install, which puts one touch screen entry into the simulated
// registry before a list is built. The Enumerate counts of 1 below depend on that entry.
const std::string SERIAL = hosttest::SERIAL_ENUM;
const std::string USB_0A42 = hosttest::USB_ENUM42;

// Both lists in a test share this one registry, file system and version source. The source starts
// at 5.1, which the gate accepts, so a test that leaves it alone gets a working loader list.
class LoaderTouchScreenListTest : public ::testing::Test {
 protected:
  SimRegistry registry;
  SimFileSystem files;
  SimVersionSource version;  // 5.1
};

// Each case gives a reported version, or a failed query, and the class COsVersion must return for
// it. Classes 1, 2 and 3 are the only ones named; everything else, a failed query included, is 0.
struct VersionCase {
  const char* name;
  std::uint32_t major;
  std::uint32_t minor;
  bool queryFails;
  int expected;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionTest : public LoaderTouchScreenListTest, public ::testing::WithParamInterface<VersionCase> {};

// The same version source feeds the classifier and the loader's list, so the gate is checked
// against the classification. Only classes 2 and 3 are supported. For example, 5.2 is class 0, so
// EnumerateIfSupported returns 0 and opens no key.
TEST_P(VersionTest, ClassifiesAndGatesTheLoadersSearch) {
  const VersionCase& c = GetParam();
  version.major = c.major;
  version.minor = c.minor;
  version.fails = c.queryFails;
  COsVersion os(version);
  EXPECT_EQ(os.GetOsVersion(), c.expected);

  Install(registry, {SERIAL, "1", true});
  loader::CTouchScreenList loaderList(registry, files, version);
  bool supported = c.expected == 2 || c.expected == 3;
  EXPECT_EQ(loaderList.IsSupportedOs(), supported);
  EXPECT_EQ(loaderList.EnumerateIfSupported(), supported ? 1 : 0);
  // Not a key is read on a system the loader does not run on.
  EXPECT_EQ(registry.Calls(RegistryOp::OPEN_KEY), supported ? 3 : 0);

  // The configurator's list has no gate.
  CTouchScreenList cfgList(registry);
  // This list is built over the same registry after the gated one, and it still finds the
  // installed screen when the gate gave 0. The 0 therefore comes from the gate, not from the
  // registry.
  EXPECT_EQ(cfgList.Enumerate(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VersionTest,
    ::testing::Values(VersionCase{"Nt4OrWin95", 4, 0, false, 1}, VersionCase{"Win98", 4, 10, false, 0},
                      VersionCase{"WinMe", 4, 90, false, 0}, VersionCase{"Win2000", 5, 0, false, 2},
                      VersionCase{"WinXp", 5, 1, false, 3}, VersionCase{"Server2003", 5, 2, false, 0},
                      VersionCase{"Vista", 6, 0, false, 0}, VersionCase{"Win7", 6, 1, false, 0},
                      VersionCase{"Win10", 10, 0, false, 0}, VersionCase{"Nt351", 3, 51, false, 0},
                      VersionCase{"QueryFails", 5, 1, true, 0}),
    [](const ::testing::TestParamInfo<VersionCase>& row) { return std::string(row.param.name); });

// Both lists share one "clist.dat". The first creates it empty, each keeps its own handle for as
// long as it lives, and leaving the scope releases both. Enumerating writes nothing into the file.
TEST_F(LoaderTouchScreenListTest, TheLoadersListCreatesClistDatEmptyAndHoldsItOpen) {
  {
    loader::CTouchScreenList first(registry, files, version);
    loader::CTouchScreenList second(registry, files, version);  // the loader holds two
    EXPECT_TRUE(files.Exists("clist.dat"));
    EXPECT_EQ(files.Content("clist.dat"), "");
    EXPECT_TRUE(first.HoldsListFile());
    EXPECT_TRUE(second.HoldsListFile());
    EXPECT_EQ(files.OpenHandles(), 2u);
    first.EnumerateIfSupported();
  }
  EXPECT_EQ(files.OpenHandles(), 0u);
  EXPECT_EQ(files.Content("clist.dat"), "");
  EXPECT_EQ(files.Calls(FileOp::WRITE), 0);
}

// The file is put under an upper-case name yet read back as "clist.dat", so the simulated file
// system matches names regardless of case. An existing file is opened without CREATE_WRITE, which
// keeps its content.
TEST_F(LoaderTouchScreenListTest, AnExistingClistDatIsKeptAsItIs) {
  files.Put("CLIST.DAT", "left by an earlier tool");
  {
    loader::CTouchScreenList list(registry, files, version);
    EXPECT_TRUE(list.HoldsListFile());
  }
  EXPECT_EQ(files.Content("clist.dat"), "left by an earlier tool");
  EXPECT_EQ(files.Calls(FileOp::CREATE_WRITE), 0);
}

// An account that may write "clist.dat" but not read it: the file is held
// as "a+" holds it or not at all, never created anew over its content.
TEST_F(LoaderTouchScreenListTest, AClistDatThatCannotBeReadIsNeverEmptied) {
  files.Put("clist.dat", "left by an earlier tool");
  files.DenyRead("clist.dat");
  {
    // Whether each list ends up holding the file is not checked here. The test checks only that
    // neither falls back to creating it, and that no handle survives both destructors.
    loader::CTouchScreenList first(registry, files, version);
    loader::CTouchScreenList second(registry, files, version);
  }
  EXPECT_EQ(files.Content("clist.dat"), "left by an earlier tool");
  EXPECT_EQ(files.Calls(FileOp::CREATE_WRITE), 0);
  EXPECT_EQ(files.OpenHandles(), 0u);
}

// When OPEN_APPEND fails the list holds no file, yet enumeration still runs and counts the USB
// screen, and no handle is left open.
TEST_F(LoaderTouchScreenListTest, AClistDatThatCannotBeHadIsIgnored) {
  files.FailCall(FileOp::OPEN_APPEND);
  Install(registry, {USB_0A42, "1", true});
  loader::CTouchScreenList list(registry, files, version);
  EXPECT_FALSE(list.HoldsListFile());
  EXPECT_EQ(list.EnumerateIfSupported(), 1);
  EXPECT_EQ(files.OpenHandles(), 0u);
}

}  // namespace
}  // namespace suite
