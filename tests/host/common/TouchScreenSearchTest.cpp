// The touch-screen search, through the two lists that share it: the
// list by key path (common/TouchScreenList.h) and the loader's.
#include "common/TouchScreenSearch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/TouchScreenList.h"
#include "loader/TouchScreenList.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimVersionSource.h"
#include "tests/host/support/TouchScreenKeys.h"

namespace suite {
namespace {

using hosttest::Install;
using hosttest::Instance;
// The enumerator keys the search walks, taken from the shared test support so that Install and the
// expected paths spell them alike.
const std::string SERIAL = hosttest::SERIAL_ENUM;
const std::string USB_0A42 = hosttest::USB_ENUM42;
const std::string USB_0A41 = hosttest::USB_ENUM41;

// Both lists over one registry.
class TouchScreenSearchTest : public ::testing::Test {
 protected:
  // Reads entries 0 to Count()-1 only; where a test needs the slots past the count to be empty, it
  // checks them through Entry directly.
  std::vector<std::string> Paths(const CTouchScreenSearch& list) {
    std::vector<std::string> paths;
    for (int i = 0; i < list.Count(); ++i) paths.push_back(list.Entry(i).path);
    return paths;
  }
  // The bus tags of the same entries, in the same order.
  std::vector<std::string> Buses(const CTouchScreenSearch& list) {
    std::vector<std::string> buses;
    for (int i = 0; i < list.Count(); ++i) buses.push_back(list.Entry(i).bus);
    return buses;
  }

  SimRegistry registry;
  SimFileSystem files;
  // Each loader list below is built on this default, and every loader row expects
  // EnumerateIfSupported to search with it.
  SimVersionSource version;  // 5.1
};

struct SearchCase {
  const char* name;
  std::vector<Instance> installed;
  std::vector<std::string> paths;  // expected, in list order
  std::vector<std::string> buses;  // the loader's tags for them
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchTest : public TouchScreenSearchTest, public ::testing::WithParamInterface<SearchCase> {};

// Both lists run over one registry and must find the same paths in the same order; they differ
// only in their bus tags, and neither may leave a key open or write a value.
TEST_P(SearchTest, ListsPresentInstancesInTableThenRegistryOrder) {
  const SearchCase& c = GetParam();
  for (const Instance& instance : c.installed) Install(registry, instance);

  CTouchScreenList cfgList(registry);
  EXPECT_EQ(cfgList.Enumerate(), static_cast<int>(c.paths.size()));
  EXPECT_EQ(Paths(cfgList), c.paths);
  // The list by key path tags no bus, so every tag is empty.
  EXPECT_EQ(Buses(cfgList), std::vector<std::string>(c.paths.size(), ""));
  EXPECT_TRUE(registry.OpenHandles().empty());

  loader::CTouchScreenList loaderList(registry, files, version);
  EXPECT_EQ(loaderList.EnumerateIfSupported(), static_cast<int>(c.paths.size()));
  EXPECT_EQ(Paths(loaderList), c.paths);
  // The loader tags serial entries RS-232 and USB entries USB.
  EXPECT_EQ(Buses(loaderList), c.buses);
  EXPECT_TRUE(registry.OpenHandles().empty());
  EXPECT_EQ(registry.Calls(RegistryOp::SET_VALUE), 0);
}

// Install order is not list order: SerialBeforeUsb installs the USB instance first yet expects the
// serial one first, and within one key the sim registry's own enumeration order puts s1 before s2
// and A before b.
INSTANTIATE_TEST_SUITE_P(
    Registries, SearchTest,
    ::testing::Values(
        SearchCase{"NoEnumeratorKeys", {}, {}, {}},
        SearchCase{"OnlyAbsentInstances", {{SERIAL, "1&2a&0&0001", false}, {USB_0A41, "5&1b&0&1", false}}, {}, {}},
        SearchCase{"SerialBeforeUsb",
                   {{USB_0A41, "5&1b&0&1", true}, {SERIAL, "1&2a&0&0001", true}},
                   {SERIAL + "\\1&2a&0&0001", USB_0A41 + "\\5&1b&0&1"},
                   {"RS-232", "USB"}},
        SearchCase{"TableOrderThenRegistryOrderWithinAKey",
                   {{USB_0A41, "b", true},
                    {USB_0A41, "A", true},
                    {USB_0A42, "x", true},
                    {SERIAL, "s2", true},
                    {SERIAL, "s1", true}},
                   {SERIAL + "\\s1", SERIAL + "\\s2", USB_0A42 + "\\x", USB_0A41 + "\\A", USB_0A41 + "\\b"},
                   {"RS-232", "RS-232", "USB", "USB", "USB"}},
        SearchCase{"InstanceWithoutControlIsSkipped",
                   {{SERIAL, "gone", false}, {SERIAL, "here", true}, {USB_0A42, "unplugged", false}},
                   {SERIAL + "\\here"},
                   {"RS-232"}},
        // Windows spells the keys as the device reported its id; the
        // registry matches without regard to case and the path keeps the
        // table's spelling.
        SearchCase{"KeysSpelledInOtherCase",
                   {{"SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_7F3D&PID_0A41", "7&Ab", true}},
                   {USB_0A41 + "\\7&Ab"},
                   {"USB"}},
        SearchCase{"OtherDeviceIdsAreNotSearched",
                   {{"SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a43", "1", true},
                    {"SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\OTHER", "1", true}},
                   {},
                   {}}),
    [](const ::testing::TestParamInfo<SearchCase>& row) { return std::string(row.param.name); });

// One list is enumerated three times; an instance counts as present while it has a Control subkey,
// and each Enumerate rebuilds the list from scratch.
TEST_F(TouchScreenSearchTest, AScreenComesBackWhenItsDeviceIsPresentAgainAndASearchStartsAfresh) {
  Install(registry, {SERIAL, "1", true});
  Install(registry, {USB_0A41, "2", false});
  CTouchScreenList list(registry);
  ASSERT_EQ(list.Enumerate(), 1);

  registry.CreateKey(USB_0A41 + "\\2\\Control");
  EXPECT_EQ(list.Enumerate(), 2);
  EXPECT_EQ(Paths(list), (std::vector<std::string>{SERIAL + "\\1", USB_0A41 + "\\2"}));

  registry.DeleteKey(SERIAL + "\\1\\Control");
  EXPECT_EQ(list.Enumerate(), 1);
  EXPECT_EQ(Paths(list), (std::vector<std::string>{USB_0A41 + "\\2"}));
  // The slot that held the second entry is empty again, so a shorter search leaves nothing behind.
  EXPECT_TRUE(list.Entry(1).path.empty());
}

TEST_F(TouchScreenSearchTest, KeysAreOpenedForReadingOnly) {
  Install(registry, {SERIAL, "1", true});
  // A key that refuses anything but reading still lists its screens.
  registry.DenyAccess(SERIAL, reg::ALL_ACCESS & ~reg::READ);
  // Both the enumerator key and the instance's Control key refuse everything except reading; a
  // count of one shows that each is opened with read access alone.
  registry.DenyAccess(SERIAL + "\\1\\Control", reg::ALL_ACCESS & ~reg::READ);
  CTouchScreenList list(registry);
  EXPECT_EQ(list.Enumerate(), 1);
}

// How many instances are installed and present, and how many entries each list should keep.
struct LimitCase {
  int present;
  int loaderCount;
  int configuratorCount;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.present << " present"; }

class LimitTest : public TouchScreenSearchTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitTest, LoaderKeepsElevenConfiguratorTwenty) {
  const LimitCase& c = GetParam();
  // Spread over the three keys, so the limit falls in the last one.
  std::vector<std::string> expected;
  for (const std::string& key : {SERIAL, USB_0A42, USB_0A41}) {
    // Each key gets (present + 2) / 3 instances, capped by the running total: for 11 present that
    // is 4 serial, 4 under USB_0A42 and 3 under USB_0A41. Names start at inst10, so they all have
    // two digits and the expected paths can follow the order they are added in.
    for (int i = 0; i < (c.present + 2) / 3 && static_cast<int>(expected.size()) < c.present; ++i) {
      std::string name = "inst" + std::to_string(10 + i);
      Install(registry, {key, name, true});
      expected.push_back(key + "\\" + name);
    }
  }
  CTouchScreenList cfgList(registry);
  EXPECT_EQ(cfgList.Enumerate(), c.configuratorCount);
  // The list keeps the first entries of that order, cut at its own limit.
  EXPECT_EQ(Paths(cfgList), std::vector<std::string>(expected.begin(), expected.begin() + c.configuratorCount));

  loader::CTouchScreenList loaderList(registry, files, version);
  EXPECT_EQ(loaderList.EnumerateIfSupported(), c.loaderCount);
  EXPECT_EQ(Paths(loaderList), std::vector<std::string>(expected.begin(), expected.begin() + c.loaderCount));
  // Loader slots past its count, up to MAX_SCREENS, must stay empty.
  for (int i = c.loaderCount; i < CTouchScreenSearch::MAX_SCREENS; ++i) {
    EXPECT_TRUE(loaderList.Entry(i).path.empty()) << i;
  }
  EXPECT_TRUE(registry.OpenHandles().empty());
}

// The rows put the loader's limit at 11 and the configurator's at 20: 12 present gives 11 and 12,
// 21 present gives 11 and 20.
INSTANTIATE_TEST_SUITE_P(Counts, LimitTest,
                         ::testing::Values(LimitCase{2, 2, 2}, LimitCase{11, 11, 11}, LimitCase{12, 11, 12},
                                           LimitCase{20, 11, 20}, LimitCase{21, 11, 20}, LimitCase{30, 11, 20}));

// Add fails once the list is full and leaves the count as it was; the loader's Add also stores a
// bus tag.
TEST_F(TouchScreenSearchTest, AddStopsAtTheLimitOfEachBuild) {
  loader::CTouchScreenList loaderList(registry, files, version);
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(loaderList.Add("p" + std::to_string(i), "USB"));
  EXPECT_FALSE(loaderList.Add("p11", "USB"));
  EXPECT_EQ(loaderList.Count(), 11);
  EXPECT_EQ(loaderList.Entry(10).path, "p10");
  EXPECT_EQ(loaderList.Entry(10).bus, "USB");

  CTouchScreenList cfgList(registry);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(cfgList.Add("p" + std::to_string(i)));
  EXPECT_FALSE(cfgList.Add("p20"));
  EXPECT_EQ(cfgList.Count(), 20);
  cfgList.Clear();
  EXPECT_EQ(cfgList.Count(), 0);
  // Clear empties the slots as well as the count, so even the last slot reads as an empty path.
  EXPECT_TRUE(cfgList.Entry(19).path.empty());
}

// Instance names up to the longest the registry holds are listed, with the
// whole path even past 255 characters; a name the registry reports as too
// long for the buffer is skipped without losing its neighbours.
TEST_F(TouchScreenSearchTest, LongNamesAreListedWholeOrSkippedNeverCut) {
  const std::string longest(255, 'L');
  const std::string shorter(254, 'S');
  const std::string tooLong(256, 'T');  // only a simulated registry holds it
  Install(registry, {SERIAL, "a", true});
  Install(registry, {SERIAL, longest, true});
  Install(registry, {SERIAL, shorter, true});
  Install(registry, {SERIAL, tooLong, true});
  // "z" comes after the 256-character name, so skipping that name must not end the walk.
  Install(registry, {SERIAL, "z", true});

  CTouchScreenList cfgList(registry);
  loader::CTouchScreenList loaderList(registry, files, version);
  std::vector<std::string> expected{SERIAL + "\\a", SERIAL + "\\" + longest, SERIAL + "\\" + shorter,
                                    SERIAL + "\\z"};
  EXPECT_EQ(cfgList.Enumerate(), 4);
  EXPECT_EQ(Paths(cfgList), expected);
  EXPECT_EQ(loaderList.EnumerateIfSupported(), 4);
  EXPECT_EQ(Paths(loaderList), expected);
  // The full path is the enumerator key, one separator and all 255 characters of the name, with
  // nothing cut.
  EXPECT_EQ(cfgList.Entry(1).path.size(), SERIAL.size() + 1 + 255);
  EXPECT_TRUE(registry.OpenHandles().empty());
}

TEST_F(TouchScreenSearchTest, AFailedReadSkipsOneNameAndAKeyThatKeepsFailingIsLeft) {
  Install(registry, {SERIAL, "1", true});
  Install(registry, {SERIAL, "2", true});
  Install(registry, {SERIAL, "3", true});
  Install(registry, {USB_0A41, "u", true});
  CTouchScreenList list(registry);

  // Failing the second subkey read loses only that index: the walk goes on to index 2, so instance
  // 3 is still listed.
  registry.FailCall(RegistryOp::ENUM_SUB_KEY, 2);  // index 1 of the serial key
  EXPECT_EQ(list.Enumerate(), 3);
  EXPECT_EQ(Paths(list), (std::vector<std::string>{SERIAL + "\\1", SERIAL + "\\3", USB_0A41 + "\\u"}));

  // The serial key answers every read with a failure (as a key deleted
  // while it is open does): its walk ends, the USB keys are still searched.
  for (int n = 1; n <= CTouchScreenSearch::MAX_FAILED_READS_IN_A_ROW; ++n) {
    registry.FailCall(RegistryOp::ENUM_SUB_KEY, n, os_error::KEY_DELETED);
  }
  // The count is taken from here, so only this search's reads are compared.
  int before = registry.Calls(RegistryOp::ENUM_SUB_KEY);
  EXPECT_EQ(list.Enumerate(), 1);
  EXPECT_EQ(Paths(list), (std::vector<std::string>{USB_0A41 + "\\u"}));
  // The serial walk's failed reads, then two for the USB key ("u", end).
  EXPECT_EQ(registry.Calls(RegistryOp::ENUM_SUB_KEY) - before, CTouchScreenSearch::MAX_FAILED_READS_IN_A_ROW + 2);
  EXPECT_TRUE(registry.OpenHandles().empty());
}

// Without read access the serial key cannot be opened; it adds nothing, and the USB keys are still
// searched.
TEST_F(TouchScreenSearchTest, AnEnumeratorKeyThatCannotBeOpenedAddsNothing) {
  Install(registry, {SERIAL, "1", true});
  Install(registry, {USB_0A41, "u", true});
  registry.DenyAccess(SERIAL, reg::READ);
  CTouchScreenList list(registry);
  EXPECT_EQ(list.Enumerate(), 1);
  EXPECT_EQ(Paths(list), (std::vector<std::string>{USB_0A41 + "\\u"}));
}

}  // namespace
}  // namespace suite
