// The dual-monitor mapping dialog on the sim dialog host and the sim
// registry: the lines and selections it shows, Swap, Apply with its
// restart question and refresh, and the registry's failures.
#include "configurator/DualMonitorDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "configurator/ConfiguratorRes.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimRegistry.h"
#include "tests/common/UserTexts.h"
#include "tests/host/support/DialogWorld.h"

namespace suite {
namespace {

// Expected selection of a list that holds none; Look reads it through GetListSelection, so cases
// compare against this name rather than a literal.
constexpr int NONE = NO_LIST_SELECTION;
// Screens under this enumerator are shown as the first screen and those under USB as the second,
// whatever order they were added in, as SerialScreenIsTheFirstAndUsbTheSecond checks.
const std::string SERIAL = "SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\RYXSERIAL";
const std::string USB = "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a41";
// Name of the value the dialog reads and writes under each screen's "Device Parameters" key.
const char* const VALUE = "WindowsMonitorNumber";

using Action = std::function<void(CDialog&, SimDialogView&)>;
using Bytes = std::vector<std::uint8_t>;

// What a screen's "Device Parameters" key holds.
struct Stored {
  // NO_KEY leaves the "Device Parameters" key out, NO_VALUE creates the key without the value, and
  // VALUE creates both.
  enum Kind { NO_KEY, NO_VALUE, VALUE } kind;
  // Defaults to DWORD; cases change it to check that the dialog reads only the first byte,
  // whatever the type.
  std::uint32_t type = reg::TYPE_DWORD;
  Bytes data;
};
// A DWORD value whose bytes are DwordBytes(n); the write checks compare against the same bytes.
Stored Number(std::uint32_t n) { return {Stored::VALUE, reg::TYPE_DWORD, DwordBytes(n)}; }
// Type and data are left empty because AddScreen stores no value for this kind.
const Stored NO_VALUE{Stored::NO_VALUE, 0, {}};
const Stored NO_KEY{Stored::NO_KEY, 0, {}};

// What the dialog shows while the user looks at it.
struct Shown {
  std::string line1, line2;
  std::vector<std::string> entries1, entries2;
  // Look always overwrites these defaults; they remain only in a Shown that no Record action
  // filled.
  int selection1 = -2, selection2 = -2;
  // Enabled states of the two lists, the Swap button and the Apply button, in the order PrintTo
  // prints them.
  bool list1 = false, list2 = false, swap = false, apply = false;
};
// gtest prints a mismatched Shown through this; the list entries appear only as counts, so a wrong
// entry text shows as equal sizes.
void PrintTo(const Shown& s, std::ostream* os) {
  *os << "{" << s.line1 << " | " << s.line2 << " | sel " << s.selection1 << "," << s.selection2 << " | "
      << s.entries1.size() << "," << s.entries2.size() << " entries | enabled " << s.list1 << s.list2 << s.swap
      << s.apply << "}";
}
// Compares every field, so a single EXPECT_EQ on Shown checks the whole visible state at once.
bool operator==(const Shown& a, const Shown& b) {
  return a.line1 == b.line1 && a.line2 == b.line2 && a.entries1 == b.entries1 && a.entries2 == b.entries2 &&
         a.selection1 == b.selection1 && a.selection2 == b.selection2 && a.list1 == b.list1 &&
         a.list2 == b.list2 && a.swap == b.swap && a.apply == b.apply;
}

// The sim desktop, processes and platform come from DialogWorld; this fixture adds the sim
// registry and a dialog built on all of them.
class DualMonitorTest : public ::testing::Test, public hosttest::DialogWorld {
 protected:
  // Installs a present screen under the enumerator key; returns its path.
  std::string AddScreen(const std::string& enumKey, const std::string& name, const Stored& stored) {
    // Screens are named by their path under the enumerator key, for example SERIAL + "\\s0" in the
    // parameterised tests.
    std::string path = enumKey + "\\" + name;
    registry.CreateKey(path + "\\Control");
    // With NO_KEY the key is never created, which is how the write-failure tests make opening it
    // fail.
    if (stored.kind != Stored::NO_KEY) registry.CreateKey(path + "\\Device Parameters");
    // Only VALUE stores data, using the case's own type and bytes, so unusual types and lengths
    // reach the dialog unchanged.
    if (stored.kind == Stored::VALUE)
      registry.PutValue(path + "\\Device Parameters", VALUE, stored.type, stored.data);
    return path;
  }
  // Empty when the key or the value is missing; ApplyTest compares has_value() against the
  // expected kind.
  std::optional<SimRegistry::Value> ValueOf(const std::string& path) {
    return registry.GetValue(path + "\\Device Parameters", VALUE);
  }

  // Runs one opening: the user's actions, then the end the last action
  // brings (Escape when none does).
  int Open(std::vector<Action> actions = {}) {
    // The actions are queued before the modal run, because RunModal returns only once the dialog
    // has ended.
    for (Action& action : actions) host.script.push_back(std::move(action));
    int result = host.RunModal(dialog, NO_HANDLE);
    // Every opening must end through the dialog itself rather than being stopped by the host.
    EXPECT_TRUE(View().ended);
    EXPECT_FALSE(View().stopped);
    // Each opening also checks that every registry handle the dialog opened was closed again.
    EXPECT_TRUE(registry.OpenHandles().empty());
    return result;
  }
  // The latest run's view; it is valid only after an Open has started a run.
  SimDialogView& View() { return *host.runs.back(); }

  // The returned false from ClickButton, which the NoScreens test shows for a disabled button,
  // fails the test and reports the control id.
  static Action Click(int id) {
    return [id](CDialog& d, SimDialogView& v) { EXPECT_TRUE(v.ClickButton(d, id)) << id; };
  }
  // Positions start at 0: with three monitors, Pick(list, 2) selects the entry "3", which Apply
  // writes as DWORD 3.
  static Action Pick(int id, int position) {
    return [id, position](CDialog& d, SimDialogView& v) { EXPECT_TRUE(v.PickListEntry(d, id, position)) << id; };
  }
  // Fields are given in Shown's declaration order, so texts come first, then entries, selections
  // and enabled states.
  static Shown Look(SimDialogView& v) {
    return {v.texts[IDC_FIRST_SCREEN_LINE],
            v.texts[IDC_SECOND_SCREEN_LINE],
            v.controls[IDC_FIRST_MONITOR_LIST].entries,
            v.controls[IDC_SECOND_MONITOR_LIST].entries,
            v.GetListSelection(IDC_FIRST_MONITOR_LIST),
            v.GetListSelection(IDC_SECOND_MONITOR_LIST),
            v.IsItemEnabled(IDC_FIRST_MONITOR_LIST),
            v.IsItemEnabled(IDC_SECOND_MONITOR_LIST),
            v.IsItemEnabled(IDC_SWAP_BUTTON),
            v.IsItemEnabled(IDC_APPLY_BUTTON)};
  }
  // Captures shown by reference; each test declares its Shown before the Open call, so the
  // reference is still valid when the action runs.
  static Action Record(Shown& shown) {
    return [&shown](CDialog&, SimDialogView& v) { shown = Look(v); };
  }

  // Declared before dialog, so it is constructed first and is ready when the dialog receives a
  // reference to it.
  SimRegistry registry;
  CDualMonitorDlg dialog{platform, registry, processes};
};

// List entries are monitor numbers as text, one for each monitor and starting at "1".
const std::vector<std::string> ONE{"1"};
const std::vector<std::string> TWO{"1", "2"};
const std::vector<std::string> NO_ENTRIES{};

struct OpeningCase {
  const char* name;
  std::vector<Stored> screens;  // serial screens, in registry order
  // Monitor count set on the sim desktop; it fixes how many entries each list offers.
  int monitors;
  Shown shown;
};
void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

class OpeningTest : public DualMonitorTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTest, ShowsTheFirstTwoScreensWithTheirNumbersAndChoices) {
  const OpeningCase& c = GetParam();
  // Screens are added under the serial enumerator as s0, s1 and so on, in the case's order.
  for (std::size_t i = 0; i < c.screens.size(); ++i) AddScreen(SERIAL, "s" + std::to_string(i), c.screens[i]);
  desktop.monitors = c.monitors;
  Shown shown;
  Open({Record(shown)});
  EXPECT_EQ(shown, c.shown);
  // gtest builds the streamed text only when the expectation fails, so boxes[0] is read only when
  // a box exists.
  EXPECT_TRUE(desktop.boxes.empty()) << desktop.boxes[0].text;
  // Opening only reads: even when the dialog preselects numbers, nothing is written until Apply.
  EXPECT_TRUE(registry.Writes().empty());
}

// A stored number n selects position n − 1, so Holding2And1 gives selections 1 and 0; zero, a
// missing value or an unreadable value shows N/A, and the first list then preselects "2" and the
// second "1"; a number beyond the list, such as 3 with two monitors, selects nothing; with fewer
// than two entries Swap is disabled.
INSTANTIATE_TEST_SUITE_P(
    Registries, OpeningTest,
    ::testing::Values(
        OpeningCase{"Holding2And1",
                    {Number(2), Number(1)},
                    2,
                    {"Touch Interface:0 - Monitor Number:2", "Touch Interface:1 - Monitor Number:1", TWO, TWO, 1,
                     0, true, true, true, true}},
        OpeningCase{"WithoutValuesFirstPreselects2SecondPreselects1",
                    {NO_VALUE, NO_VALUE},
                    2,
                    {"Touch Interface:0 - Monitor Number:N/A", "Touch Interface:1 - Monitor Number:N/A", TWO, TWO,
                     1, 0, true, true, true, true}},
        // Position 1 does not exist with one monitor.
        OpeningCase{"OneMonitorLeavesTheFirstWithoutSelection",
                    {NO_VALUE, NO_VALUE},
                    1,
                    {"Touch Interface:0 - Monitor Number:N/A", "Touch Interface:1 - Monitor Number:N/A", ONE, ONE,
                     NONE, 0, true, true, false, true}},
        OpeningCase{"OneScreen",
                    {Number(2)},
                    2,
                    {"Touch Interface:0 - Monitor Number:2", texts::SECOND_NOT_FOUND, TWO, NO_ENTRIES, 1, NONE,
                     true, false, false, true}},
        OpeningCase{"NumberLargerThanTheMonitorsSelectsNothing",
                    {Number(3), Number(2)},
                    2,
                    {"Touch Interface:0 - Monitor Number:3", "Touch Interface:1 - Monitor Number:2", TWO, TWO,
                     NONE, 1, true, true, true, true}},
        OpeningCase{"StoredZeroIsNoNumber",
                    {Number(0), Number(0)},
                    2,
                    {"Touch Interface:0 - Monitor Number:N/A", "Touch Interface:1 - Monitor Number:N/A", TWO, TWO,
                     1, 0, true, true, true, true}},
        // The first byte counts, whatever the type; only the low byte of a
        // DWORD.
        OpeningCase{"FirstByteOfAnyType",
                    {{Stored::VALUE, reg::TYPE_BINARY, {2, 7}}, Number(0x101)},
                    2,
                    {"Touch Interface:0 - Monitor Number:2", "Touch Interface:1 - Monitor Number:1", TWO, TWO, 1,
                     0, true, true, true, true}},
        // More than the 10-byte buffer takes, and no bytes at all, cannot be read.
        OpeningCase{"UnreadableValuesAreNoNumber",
                    {{Stored::VALUE, reg::TYPE_BINARY, Bytes(11, 1)}, {Stored::VALUE, reg::TYPE_BINARY, {}}},
                    2,
                    {"Touch Interface:0 - Monitor Number:N/A", "Touch Interface:1 - Monitor Number:N/A", TWO, TWO,
                     1, 0, true, true, true, true}},
        OpeningCase{"TenBytesAreRead",
                    {{Stored::VALUE, reg::TYPE_BINARY, Bytes(10, 2)}, NO_KEY},
                    2,
                    {"Touch Interface:0 - Monitor Number:2", "Touch Interface:1 - Monitor Number:N/A", TWO, TWO, 1,
                     0, true, true, true, true}},
        OpeningCase{"NoMonitorsAttachedLeavesTheListsEmpty",
                    {Number(1), NO_VALUE},
                    0,
                    {"Touch Interface:0 - Monitor Number:1", "Touch Interface:1 - Monitor Number:N/A", NO_ENTRIES,
                     NO_ENTRIES, NONE, NONE, true, true, false, true}},
        OpeningCase{"TenMonitorsInNumericOrder",
                    {Number(10), Number(9)},
                    10,
                    {"Touch Interface:0 - Monitor Number:10",
                     "Touch Interface:1 - Monitor Number:9",
                     {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
                     {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
                     9,
                     8,
                     true,
                     true,
                     true,
                     true}}),
    [](const ::testing::TestParamInfo<OpeningCase>& row) { return std::string(row.param.name); });

// The USB screen is added first, yet the serial screen still fills the first line.
TEST_F(DualMonitorTest, SerialScreenIsTheFirstAndUsbTheSecond) {
  AddScreen(USB, "5&1b&0&1", Number(1));
  AddScreen(SERIAL, "1&2a&0&0001", Number(2));
  desktop.monitors = 2;
  Shown shown;
  Open({Record(shown)});
  EXPECT_EQ(shown.line1, "Touch Interface:0 - Monitor Number:2");
  EXPECT_EQ(shown.line2, "Touch Interface:1 - Monitor Number:1");
}

// With no screens, a box owned by the dialog says so, and every list and button is disabled.
TEST_F(DualMonitorTest, NoScreensSaysSoAndLeavesNothingToChoose) {
  desktop.monitors = 2;
  Shown shown;
  Open({Record(shown)});
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, texts::NO_SCREENS);
  EXPECT_EQ(desktop.boxes[0].caption, std::optional<std::string>(texts::NO_SCREENS_CAPTION));
  EXPECT_EQ(desktop.boxes[0].owner, View().handle);
  EXPECT_EQ(desktop.boxes[0].style, mb::OK);
  EXPECT_EQ(shown, (Shown{texts::FIRST_NOT_FOUND, texts::SECOND_NOT_FOUND, NO_ENTRIES, NO_ENTRIES, NONE, NONE,
                          false, false, false, false}));
  // Clicks on the disabled buttons are refused, so neither Apply nor Swap can write.
  EXPECT_FALSE(View().ClickButton(dialog, IDC_APPLY_BUTTON));
  EXPECT_FALSE(View().ClickButton(dialog, IDC_SWAP_BUTTON));
  EXPECT_TRUE(registry.Writes().empty());
}

TEST_F(DualMonitorTest, ThreeScreensAreCountedAfterTheLinesAndOnlyTwoAreWritten) {
  std::string first = AddScreen(SERIAL, "a", Number(2));
  std::string second = AddScreen(SERIAL, "b", Number(1));
  std::string third = AddScreen(USB, "c", Number(2));
  desktop.monitors = 2;
  std::vector<Shown> atBoxes;
  // Takes a snapshot of the view at each box, so the test can check what was already on screen
  // when the box appeared.
  desktop.onBox = [&](const SimDesktop::Box&) { atBoxes.push_back(Look(View())); };
  // Answers are consumed in box order: the count box, the restart question, then the count box
  // again after Apply's refresh.
  desktop.boxAnswers = {mb::ID_OK, mb::ID_NO, mb::ID_OK};
  Open({Click(IDC_APPLY_BUTTON)});

  ASSERT_EQ(desktop.boxes.size(), 3u);
  const std::string counted = "3 touch screens have been enumerated. Only the first two found can be configured. ";
  EXPECT_EQ(desktop.boxes[0].text, counted);
  EXPECT_EQ(desktop.boxes[0].caption, std::optional<std::string>("ryxcfg"));
  EXPECT_EQ(desktop.boxes[0].owner, View().handle);
  EXPECT_EQ(desktop.boxes[0].style, mb::OK);
  // The second line is already filled when the count appears, so the count comes after the lines.
  EXPECT_EQ(atBoxes[0].line2, "Touch Interface:1 - Monitor Number:1");  // shown before the count
  // The box at index 2 shows that the refresh after Apply counts the screens again.
  EXPECT_EQ(desktop.boxes[2].text, counted);                            // again after Apply's refresh
  // Apply wrote what the lists held (2 and 1) to the first two.
  ASSERT_EQ(registry.Writes().size(), 2u);
  EXPECT_EQ(registry.Writes()[0].path, first + "\\Device Parameters");
  EXPECT_EQ(registry.Writes()[1].path, second + "\\Device Parameters");
  // The third screen is not written: its value stays the DWORD 2 that AddScreen stored.
  EXPECT_EQ(ValueOf(third)->data, DwordBytes(2));
}

// Apply with the restart question answered No: the values written, then
// the dialog shows them as read back, keeping its list entries.
TEST_F(DualMonitorTest, SwapThenApplyWritesTheExchangedNumbersAndShowsThemReadBack) {
  // The serial screen is the first and the USB screen the second; they start with 2 and 1, that
  // is, selections 1 and 0.
  std::string first = AddScreen(SERIAL, "1&2a&0&0001", Number(2));
  std::string second = AddScreen(USB, "6&2f&0&1", Number(1));
  desktop.monitors = 2;
  // No declines the restart, so the dialog goes on to refresh and stays open for the second
  // Record.
  desktop.boxAnswers = {mb::ID_NO};
  Shown swapped, after;
  Open({Click(IDC_SWAP_BUTTON), Record(swapped), Click(IDC_APPLY_BUTTON), Record(after)});

  // Swap exchanged the selections 1 and 0, so Apply writes 1 to the first screen and 2 to the
  // second.
  EXPECT_EQ(swapped.selection1, 0);
  EXPECT_EQ(swapped.selection2, 1);
  EXPECT_EQ(ValueOf(first)->type, reg::TYPE_DWORD);
  EXPECT_EQ(ValueOf(first)->data, DwordBytes(1));
  EXPECT_EQ(ValueOf(second)->type, reg::TYPE_DWORD);
  EXPECT_EQ(ValueOf(second)->data, DwordBytes(2));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, texts::RESTART_QUESTION);
  EXPECT_EQ(desktop.boxes[0].caption, std::optional<std::string>(texts::PANEL_CAPTION));
  EXPECT_EQ(desktop.boxes[0].style, mb::YES_NO);
  EXPECT_EQ(desktop.boxes[0].owner, View().handle);
  EXPECT_EQ(processes.reboots, 0);
  // Both lines show the read-back numbers, and the selections follow from them (1 gives position
  // 0, 2 gives position 1).
  EXPECT_EQ(after, (Shown{"Touch Interface:0 - Monitor Number:1", "Touch Interface:1 - Monitor Number:2", TWO, TWO,
                          0, 1, true, true, true, true}));
  // The refresh makes no second set of tooltips.
  EXPECT_EQ(View().tips.size(), 6u);
}

TEST_F(DualMonitorTest, SwapTwiceRestoresAndWritesNothing) {
  AddScreen(SERIAL, "a", Number(2));
  AddScreen(SERIAL, "b", Number(1));
  // Three monitors, so position 2 exists and the picked selection differs from the stored one.
  desktop.monitors = 3;
  Shown twice;
  // The stored 1 gives the second list position 0; picking position 2 on the first list and
  // swapping twice must bring back 2 and 0.
  Open({Pick(IDC_FIRST_MONITOR_LIST, 2), Click(IDC_SWAP_BUTTON), Click(IDC_SWAP_BUTTON), Record(twice)});
  EXPECT_EQ(twice.selection1, 2);
  EXPECT_EQ(twice.selection2, 0);
  // Swap and Pick change only the lists; without Apply the registry is left alone.
  EXPECT_TRUE(registry.Writes().empty());
}

TEST_F(DualMonitorTest, YesRestartsWindows) {
  AddScreen(SERIAL, "a", NO_VALUE);
  AddScreen(SERIAL, "b", NO_VALUE);
  desktop.monitors = 2;
  desktop.boxAnswers = {mb::ID_YES};
  Open({Click(IDC_APPLY_BUTTON)});
  // Yes leads to exactly one restart, and that restart is made with the privilege enabled.
  EXPECT_EQ(processes.reboots, 1);
  EXPECT_EQ(processes.rebootsWithPrivilegeEnabled, 1);
  // The preselections (2 and 1) were written.
  EXPECT_EQ(ValueOf(SERIAL + "\\a")->data, DwordBytes(2));
  EXPECT_EQ(ValueOf(SERIAL + "\\b")->data, DwordBytes(1));
}

struct ApplyCase {
  const char* name;
  std::vector<Stored> screens;
  int monitors;
  // Each screen's expected state after Apply, read back through ValueOf.
  std::vector<Stored> after;  // what each screen's key holds afterwards
};
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class ApplyTest : public DualMonitorTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyTest, WritesWhatTheListsHoldAndLeavesAnUnselectedScreenAsItWas) {
  const ApplyCase& c = GetParam();
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < c.screens.size(); ++i)
    paths.push_back(AddScreen(SERIAL, "s" + std::to_string(i), c.screens[i]));
  desktop.monitors = c.monitors;
  // No declines the restart so that the run ends only through Open's closing Escape.
  desktop.boxAnswers = {mb::ID_NO};
  Open({Click(IDC_APPLY_BUTTON)});
  for (std::size_t i = 0; i < paths.size(); ++i) {
    auto value = ValueOf(paths[i]);
    // Fails right away when a value exists where none should, or is missing where one should be;
    // the type and bytes are compared only when it exists.
    ASSERT_EQ(value.has_value(), c.after[i].kind == Stored::VALUE) << i;
    if (value) {
      EXPECT_EQ(value->type, c.after[i].type) << i;
      EXPECT_EQ(value->data, c.after[i].data) << i;
    }
  }
  // Nothing failed: the restart question alone, asked when a number was
  // written.
  EXPECT_EQ(desktop.boxes.size(), registry.Writes().empty() ? 0u : 1u);
}

// A list with no selection writes nothing, so a stored value it cannot show keeps its type and
// bytes; a selection is always written as a DWORD, which turns the binary {2, 7} into DWORD 2.
INSTANTIATE_TEST_SUITE_P(
    Lists, ApplyTest,
    ::testing::Values(
        // With one monitor the first list has no entry "2" to preselect:
        // no number is made up for it.
        ApplyCase{
            "OneMonitorLeavesTheUnselectedFirstWithoutValue", {NO_VALUE, NO_VALUE}, 1, {NO_VALUE, Number(1)}},
        // A till mapped to monitor 2 that shows one monitor today keeps its 2.
        ApplyCase{"OneMonitorKeepsAStoredTwo", {Number(2), Number(1)}, 1, {Number(2), Number(1)}},
        ApplyCase{"NumberBeyondTheListIsKept", {Number(2), Number(3)}, 2, {Number(2), Number(3)}},
        ApplyCase{"NoMonitorsListedWritesNothing", {Number(2), Number(1)}, 0, {Number(2), Number(1)}},
        ApplyCase{"OneScreenWritesTheFirstOnly", {Number(1)}, 2, {Number(1)}},
        ApplyCase{"StoredNumbersAreWrittenBackUnchanged", {Number(2), Number(1)}, 2, {Number(2), Number(1)}},
        // The first byte of "1" is 49, larger than the monitors: no
        // selection, so the string stays as it was.
        ApplyCase{"AStringValueBeyondTheListIsKept",
                  {{Stored::VALUE, reg::TYPE_SZ, {'1', 0}}, Number(2)},
                  2,
                  {{Stored::VALUE, reg::TYPE_SZ, {'1', 0}}, Number(2)}},
        // A binary value whose first byte the list offers is rewritten as a
        // DWORD.
        ApplyCase{"AnOfferedBinaryValueBecomesADword",
                  {{Stored::VALUE, reg::TYPE_BINARY, {2, 7}}, Number(1)},
                  2,
                  {Number(2), Number(1)}}),
    [](const ::testing::TestParamInfo<ApplyCase>& row) { return std::string(row.param.name); });

// Swap with one list unselected moves the selection across; Apply then
// writes only the screen whose list holds one.
TEST_F(DualMonitorTest, SwapWithAnUnselectedListWritesOnlyTheSelectedOne) {
  // The stored 3 lies beyond two entries, so the first list starts unselected, while the second
  // list selects position 0.
  std::string first = AddScreen(SERIAL, "a", Number(3));
  std::string second = AddScreen(SERIAL, "b", Number(1));
  desktop.monitors = 2;
  desktop.boxAnswers = {mb::ID_NO};
  // After Swap the first list holds position 0 and the second holds none.
  Open({Click(IDC_SWAP_BUTTON), Click(IDC_APPLY_BUTTON)});
  EXPECT_EQ(ValueOf(first)->data, DwordBytes(1));
  EXPECT_EQ(ValueOf(second)->data, DwordBytes(1));
  // A single write shows that the second screen, now unselected, was skipped; its 1 is the value
  // it already had.
  ASSERT_EQ(registry.Writes().size(), 1u);
  EXPECT_EQ(registry.Writes()[0].path, first + "\\Device Parameters");
}

TEST_F(DualMonitorTest, PickedEntriesAreWritten) {
  std::string first = AddScreen(SERIAL, "a", Number(1));
  std::string second = AddScreen(SERIAL, "b", Number(1));
  desktop.monitors = 3;
  desktop.boxAnswers = {mb::ID_NO};
  // Positions 2 and 1 stand for monitors 3 and 2, which are the numbers expected below.
  Open({Pick(IDC_FIRST_MONITOR_LIST, 2), Pick(IDC_SECOND_MONITOR_LIST, 1), Click(IDC_APPLY_BUTTON)});
  EXPECT_EQ(ValueOf(first)->data, DwordBytes(3));
  EXPECT_EQ(ValueOf(second)->data, DwordBytes(2));
}

// A key that cannot be opened and a value that cannot be set are each
// reported in an ownerless box with the system's caption; the other screen
// is written and the restart question asked all the same.
struct FailureCase {
  const char* name;
  // The first screen is then added without its "Device Parameters" key, so opening that key fails.
  bool firstKeyMissing;
  bool firstWriteFails;
  std::string message;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class WriteFailureTest : public DualMonitorTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WriteFailureTest, IsReportedAndApplyGoesOn) {
  const FailureCase& c = GetParam();
  std::string first = AddScreen(SERIAL, "a", c.firstKeyMissing ? NO_KEY : Number(1));
  std::string second = AddScreen(SERIAL, "b", Number(1));
  desktop.monitors = 2;
  // The first screen's value is expected to stay unchanged, so the failed set call is the first
  // screen's.
  if (c.firstWriteFails) registry.FailCall(RegistryOp::SET_VALUE, 1);
  // OK closes the error box, and No declines the restart question that still follows.
  desktop.boxAnswers = {mb::ID_OK, mb::ID_NO};
  Open({Click(IDC_APPLY_BUTTON)});

  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text, c.message);
  EXPECT_EQ(desktop.boxes[0].owner, NO_HANDLE);
  // Unlike the dialog's other boxes, the error box has no caption of its own and no owner.
  EXPECT_EQ(desktop.boxes[0].caption, std::nullopt);
  EXPECT_EQ(desktop.boxes[0].style, mb::OK);
  EXPECT_EQ(desktop.boxes[1].caption, std::optional<std::string>(texts::PANEL_CAPTION));
  // The second screen is written despite the first screen's failure.
  EXPECT_EQ(ValueOf(second)->data, DwordBytes(1));
  if (c.firstKeyMissing) {
    EXPECT_FALSE(registry.KeyExists(first + "\\Device Parameters"));  // never made by a write
  } else {
    EXPECT_EQ(ValueOf(first)->data, DwordBytes(1));  // unchanged
  }
}

INSTANTIATE_TEST_SUITE_P(
    Registry, WriteFailureTest,
    ::testing::Values(FailureCase{"KeyCannotBeOpened", true, false, texts::OPEN_KEY_ERROR},
                      FailureCase{"ValueCannotBeSet", false, true,
                                  "Error changing monitor association - Open Changing Value"}),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

// An Apply that wrote no number (every write failed, or no list held one)
// gives the driver nothing new to read at a restart: no question is asked.
struct NothingWrittenCase {
  const char* name;
  // Both screens are given this same stored state.
  Stored stored;
  int monitors;
  bool writesFail;
  std::vector<std::string> boxes;
};
void PrintTo(const NothingWrittenCase& c, std::ostream* os) { *os << c.name; }

class NothingWrittenTest : public DualMonitorTest, public ::testing::WithParamInterface<NothingWrittenCase> {};

TEST_P(NothingWrittenTest, AsksNoRestart) {
  const NothingWrittenCase& c = GetParam();
  AddScreen(SERIAL, "a", c.stored);
  AddScreen(SERIAL, "b", c.stored);
  desktop.monitors = c.monitors;
  // Every set call fails, not just one, so neither screen gets a number.
  if (c.writesFail) registry.Faults().FailAlways(RegistryOp::SET_VALUE);
  // Spare Yes answers mean that a restart question, if one were asked wrongly, would show up as a
  // reboot.
  desktop.boxAnswers = {mb::ID_YES, mb::ID_YES, mb::ID_YES};
  Open({Click(IDC_APPLY_BUTTON)});
  // Only the error boxes appear, one for each screen, in screen order; the last case shows none.
  EXPECT_EQ(BoxTexts(), c.boxes);
  EXPECT_EQ(processes.reboots, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Applies, NothingWrittenTest,
    ::testing::Values(
        NothingWrittenCase{"KeysCannotBeOpened", NO_KEY, 2, false, {texts::OPEN_KEY_ERROR, texts::OPEN_KEY_ERROR}},
        NothingWrittenCase{"ValuesCannotBeSet",
                           Number(1),
                           2,
                           true,
                           {"Error changing monitor association - Open Changing Value",
                            "Error changing monitor association - Open Changing Value"}},
        NothingWrittenCase{"NoListHoldsANumber", Number(1), 0, false, {}}),
    [](const ::testing::TestParamInfo<NothingWrittenCase>& row) { return std::string(row.param.name); });

TEST_F(DualMonitorTest, KeysAreOpenedWithAllAccess) {
  std::string first = AddScreen(SERIAL, "a", Number(2));
  AddScreen(SERIAL, "b", Number(1));
  desktop.monitors = 2;
  // A key that only allows reading cannot be opened as the dialog asks.
  registry.DenyAccess(first + "\\Device Parameters", reg::SET_VALUE);
  desktop.boxAnswers = {mb::ID_OK, mb::ID_NO};
  Shown shown;
  // Record runs before Apply, so the line is the one shown at opening, not after a refresh.
  Open({Record(shown), Click(IDC_APPLY_BUTTON)});
  EXPECT_EQ(shown.line1, "Touch Interface:0 - Monitor Number:N/A");
  ASSERT_FALSE(desktop.boxes.empty());
  EXPECT_EQ(desktop.boxes[0].text, texts::OPEN_KEY_ERROR);
}

struct EndCase {
  const char* name;
  int command;
  int result;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndTest : public DualMonitorTest, public ::testing::WithParamInterface<EndCase> {};

// Swap first changes the selections, so the test shows that ending the dialog still discards them.
TEST_P(EndTest, EndsWithoutWriting) {
  AddScreen(SERIAL, "a", Number(2));
  AddScreen(SERIAL, "b", Number(1));
  desktop.monitors = 2;
  int command = GetParam().command;
  // The command goes straight to OnCommand rather than through a click, and its result becomes
  // RunModal's return value: 0 for Close, ID_CANCEL_COMMAND for Escape.
  EXPECT_EQ(Open({Click(IDC_SWAP_BUTTON), [command](CDialog& d, SimDialogView&) { d.OnCommand(command, 0); }}),
            GetParam().result);
  EXPECT_TRUE(registry.Writes().empty());
  EXPECT_TRUE(desktop.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, EndTest,
                         ::testing::Values(EndCase{"CloseGivesZero", IDC_DUAL_CLOSE_BUTTON, 0},
                                           EndCase{"EscapeGivesCancel", ID_CANCEL_COMMAND, ID_CANCEL_COMMAND}),
                         [](const ::testing::TestParamInfo<EndCase>& row) { return std::string(row.param.name); });

TEST_F(DualMonitorTest, SixTooltipsThreeHundredWide) {
  AddScreen(SERIAL, "a", Number(1));
  // With no actions, the run ends through Escape; only the tooltips set at opening are checked.
  Open();
  struct Expected {
    int control;
    std::string text;
  };
  const Expected expected[] = {
      {IDC_APPLY_BUTTON, texts::DUAL_APPLY_TIP},
      {IDC_FIRST_SCREEN_LINE, "Shown below is the first enumerated touch screen and its monitor association."},
      {IDC_SECOND_SCREEN_LINE, "Shown below is the second enumerated touch screen and its monitor association."},
      {IDC_FIRST_MONITOR_LIST, texts::MONITOR_LIST_TIP},
      {IDC_SECOND_MONITOR_LIST, texts::MONITOR_LIST_TIP},
      {IDC_SWAP_BUTTON, texts::SWAP_TIP},
  };
  ASSERT_EQ(View().tips.size(), 6u);
  // The order matters: each tip is compared with the expected control at the same index, and each
  // must be 300 wide with an empty title.
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(View().tips[i].control, expected[i].control) << i;
    EXPECT_EQ(View().tips[i].text, expected[i].text) << i;
    EXPECT_EQ(View().tips[i].maxWidth, 300) << i;
    EXPECT_EQ(View().tips[i].title, "") << i;
  }
}

}  // namespace
}  // namespace suite
