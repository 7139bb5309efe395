// The loader program in virtual time: setup program ended, screens found,
// each written a second apart, the restart prompt, the close.
#include "loader/LoaderDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/common/UserTexts.h"
#include "tests/host/support/LoaderWorld.h"
#include "loader/LoaderApp.h"
#include "loader/LoaderRes.h"
#include "platform/sim/SimDialogHost.h"

namespace suite {
namespace {

using hosttest::CAL_CONTENT;
using hosttest::CAL_PATH;
using hosttest::SERIAL_ENUM;
using hosttest::USB_ENUM41;
using hosttest::USB_ENUM42;
using Lines = std::vector<std::string>;

// Both the no-screens box and the timer-failure box are checked against this caption.
const std::string NO_SCREENS_CAPTION = texts::LOADER_BOX_CAPTION;

// Processes of these pids cannot be ended.
struct StubbornProcesses : SimProcesses {
  using SimProcesses::SimProcesses;
  // A stubborn pid is still pushed onto terminated, as the base does for pids it ends (the test at
  // 186 reads them there), so every try is counted; the call then fails with access denied and the
  // process stays.
  OsStatus TerminateById(std::uint32_t pid) override {
    if (stubborn.count(pid) == 0) return SimProcesses::TerminateById(pid);
    terminated.push_back(pid);
    return OsStatus::Failed(os_error::ACCESS_DENIED);
  }
  // Empty unless a test fills it, so by default every process ends through the base.
  std::set<std::uint32_t> stubborn;
};

// The protected LoaderWorld base supplies the files, registry, clock, desktop, platform and
// version members the tests set up and inspect.
class LoaderTest : public ::testing::Test, protected hosttest::LoaderWorld {
 protected:
  // Every test starts with the calibration file in place; a test that needs other content
  // overwrites it with Put.
  LoaderTest() { files.Put(CAL_PATH, CAL_CONTENT); }
  // The whole run, including the progress dialog, any box and the restart prompt, happens inside
  // InitInstance in virtual time, so the checks after Run see its end state; InitInstance must
  // return false.
  void Run() {
    LoaderPorts ports{platform, registry, stubbornProcesses, version, host};
    CLoaderApp app(ports);
    EXPECT_FALSE(app.InitInstance());
  }
  // The first dialog the host ran is the progress dialog; at(0) throws if no dialog ran at all.
  SimDialogView& Main() { return *host.runs.at(0); }
  // Every text set on the status control, oldest first; operator[] yields an empty list if the
  // control was never set.
  Lines Status() { return Main().history[IDC_LOAD_STATUS]; }

  // Declared before host, so it is built first; the sim processes are built on the same files as
  // the world.
  StubbornProcesses stubbornProcesses{files};
  SimDialogHost host{clock, desktop};
};

TEST_F(LoaderTest, WritesEveryScreenASecondApartThenPromptsThenCloses) {
  std::string usb = AddScreen(USB_ENUM41, "u1");
  std::string serial = AddScreen(SERIAL_ENUM, "s1");
  // The third flag is false for this screen, and its Control subkey is removed below, so it counts
  // as absent and the status line says "of 2".
  AddScreen(USB_ENUM42, "gone", false);
  registry.DeleteKey(USB_ENUM42 + "\\gone\\Control");  // installed once, not present

  Run();

  SimDialogView& main = Main();
  EXPECT_EQ(main.templateId, IDD_LOADER);
  EXPECT_EQ(main.owner, NO_HANDLE);
  EXPECT_EQ(main.icon, IDI_LOADER);
  EXPECT_TRUE(main.ended);
  EXPECT_FALSE(main.stopped);
  EXPECT_GE(main.closeRequests, 1);
  // Serial screens come first.
  EXPECT_EQ(Status(), (Lines{"Loading Touch Screen 1 of 2", "Loading Touch Screen 2 of 2"}));
  // A serial screen takes 41 values and a USB screen 33, so the 74 checked next are all the writes
  // of the run.
  EXPECT_EQ(WritesTo(serial + "\\Device Parameters").size(), 41u);
  EXPECT_EQ(WritesTo(usb + "\\Device Parameters").size(), 33u);
  EXPECT_EQ(registry.Writes().size(), 41u + 33u);
  // The very first write goes to the serial screen, which agrees with serial screens being walked
  // first.
  EXPECT_EQ(registry.Writes().front().path, serial + "\\Device Parameters");
  // Six system parameters are set in a clean two-screen run; the failed-write test sees only
  // three.
  EXPECT_EQ(desktop.systemParameters.size(), 6u);
  EXPECT_TRUE(desktop.boxes.empty());

  // The walk starts at the 10 ms tick and takes a second per screen; the
  // prompt, without a parent, follows and runs out after 11 seconds.
  ASSERT_EQ(main.tickTimes.size(), 1u);
  // With no setup program to end, the timer's first tick comes at 10 ms.
  EXPECT_EQ(main.tickTimes[0], 10u);
  SimDialogView* prompt = host.Find(IDD_RESTART);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->owner, NO_HANDLE);
  EXPECT_TRUE(prompt->ended);
  EXPECT_EQ(prompt->history[IDC_RESTART_NO].back(), "No(0)");
  // 10 ms to the first tick, 1000 ms for each of the two screens, then 11000 ms of prompt: 13010
  // ms in all.
  EXPECT_EQ(clock.Elapsed(), 10u + 2000u + 11000u);
  EXPECT_EQ(stubbornProcesses.reboots, 0);
  // The run leaves clist.dat behind, and it is empty.
  EXPECT_TRUE(files.Exists("clist.dat"));
  EXPECT_EQ(files.Content("clist.dat"), "");
  // Every registry key the loader opened has been closed again.
  EXPECT_TRUE(registry.OpenHandles().empty());
}

TEST_F(LoaderTest, NoScreenShowsOnlyTheBoxAndCloses) {
  // An instance key with no Control subkey is not taken as a screen, so nothing is found.
  registry.CreateKey(SERIAL_ENUM + "\\absent");  // no Control subkey

  Run();

  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, texts::LOADER_NO_SCREENS);
  EXPECT_EQ(desktop.boxes[0].caption.value_or("(none)"), NO_SCREENS_CAPTION);
  EXPECT_EQ(desktop.boxes[0].style, mb::OK);
  EXPECT_EQ(desktop.boxes[0].owner, Main().handle);
  EXPECT_TRUE(Main().ended);
  // No tick ever happened, so the walk never started and nothing was written.
  EXPECT_TRUE(Main().tickTimes.empty());
  EXPECT_EQ(host.Find(IDD_RESTART), nullptr);
  EXPECT_TRUE(registry.Writes().empty());
  EXPECT_TRUE(desktop.systemParameters.empty());
}

// One Windows version per row, and whether the loader searches for screens on it.
struct VersionCase {
  std::uint32_t major;
  std::uint32_t minor;
  bool searches;
};
// gtest uses this to name each row in its output, for example "5.1".
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.major << "." << c.minor; }
class LoaderVersionTest : public LoaderTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(LoaderVersionTest, SearchesOnlyOnWindows2000AndXp) {
  version.major = GetParam().major;
  version.minor = GetParam().minor;
  AddScreen(SERIAL_ENUM, "s1");

  Run();

  if (GetParam().searches) {
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(registry.Writes().size(), 41u);
    EXPECT_NE(host.Find(IDD_RESTART), nullptr);
  } else {
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, texts::LOADER_NO_SCREENS);
    // Not even one key is opened, so the version is checked before the registry is touched.
    EXPECT_EQ(registry.Calls(RegistryOp::OPEN_KEY), 0);
    EXPECT_EQ(host.Find(IDD_RESTART), nullptr);
  }
}

// Only 5.0 and 5.1 search; 4.0, 4.10, 5.2, 6.0 and 6.1 show the no-screens box.
INSTANTIATE_TEST_SUITE_P(Versions, LoaderVersionTest,
                         ::testing::Values(VersionCase{5, 0, true}, VersionCase{5, 1, true},
                                           VersionCase{4, 0, false}, VersionCase{4, 10, false},
                                           VersionCase{5, 2, false}, VersionCase{6, 0, false},
                                           VersionCase{6, 1, false}));

TEST_F(LoaderTest, EveryRunningSetupProgramIsEndedBeforeTheSearch) {
  std::uint32_t first = stubbornProcesses.Add("RyxSetup.exe");
  stubbornProcesses.Add("explorer.exe");
  // The name differs from the first only in case, yet it is ended too, while explorer.exe keeps
  // running.
  std::uint32_t second = stubbornProcesses.Add("ryxsetup.EXE");
  AddScreen(SERIAL_ENUM, "s1");

  Run();

  EXPECT_EQ(stubbornProcesses.terminated, (std::vector<std::uint32_t>{first, second}));
  EXPECT_EQ(stubbornProcesses.CountRunning("explorer.exe"), 1);
  // Two ends 100 ms apart come before the dialog's 10 ms timer.
  ASSERT_EQ(Main().tickTimes.size(), 1u);
  // Two ends at 100 ms each make 200 ms, and then the 10 ms timer: 210 ms.
  EXPECT_EQ(Main().tickTimes[0], 210u);
  EXPECT_EQ(registry.Writes().size(), 41u);
}

TEST_F(LoaderTest, ASetupProgramThatCannotBeEndedStopsTheLoaderBeforeItWritesAnything) {
  std::uint32_t pid = stubbornProcesses.Add("RyxSetup.exe");
  stubbornProcesses.stubborn.insert(pid);
  AddScreen(SERIAL_ENUM, "s1");

  Run();

  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, texts::SETUP_NOT_ENDED + texts::NOTHING_WRITTEN);
  EXPECT_EQ(desktop.boxes[0].owner, Main().handle);
  // Fifty tries in 5000 ms, one every 100 ms, before the loader gives up.
  EXPECT_EQ(clock.Elapsed(), 5000u);
  EXPECT_EQ(stubbornProcesses.terminated.size(), 50u);
  // Giving up comes before any key is opened, so the box joins SETUP_NOT_ENDED with
  // NOTHING_WRITTEN.
  EXPECT_EQ(registry.Calls(RegistryOp::OPEN_KEY), 0);
  EXPECT_TRUE(Main().ended);
  EXPECT_EQ(host.Find(IDD_RESTART), nullptr);
}

TEST_F(LoaderTest, TheStatusLineSaysWhatItWaitsForAndTheWalkGoesOnPastASkippedScreen) {
  std::string stuck = AddScreen(SERIAL_ENUM, "s1", false);
  registry.CreateKey(stuck + "\\Device Parameters");  // BeepFlag never comes
  std::string late = AddScreen(USB_ENUM41, "u1", false);
  registry.CreateKey(late + "\\Device Parameters");
  // QuickTouchDx appears only at 40000 ms of virtual time, well after the second screen's wait
  // begins.
  registry.PutValueAt(clock, clock.GetTickCount() + 40000, late + "\\Device Parameters", "QuickTouchDx",
                      reg::TYPE_DWORD, DwordBytes(0));

  Run();

  // Each wait puts its own line on the status control, and the loading line is set again once the
  // wait ends, whether the value came or not.
  EXPECT_EQ(Status(),
            (Lines{"Loading Touch Screen 1 of 2", "Waiting for BeepFlag...", "Loading Touch Screen 1 of 2",
                   "Loading Touch Screen 2 of 2", "Waiting for QuickTouchDx...", "Loading Touch Screen 2 of 2"}));
  // The screen whose BeepFlag never appears gets no writes at all, yet the walk goes on to the
  // next screen.
  EXPECT_TRUE(WritesTo(stuck + "\\Device Parameters").empty());
  EXPECT_EQ(WritesTo(late + "\\Device Parameters").size(), 33u);
  // The summary at the end names the screen skipped.
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(
      desktop.boxes[0].text,
      "Not every default value was loaded.\n\nNot written (the touch driver did not write BeepFlag within 30 "
      "seconds):\n" +
          stuck + "\\Device Parameters");
  EXPECT_NE(host.Find(IDD_RESTART), nullptr);
  // The 30 s bound from 10 ms, a second; QuickTouchDx comes at 40 s and is
  // seen at the next poll (40010 ms); a second; the prompt's 11 seconds.
  EXPECT_EQ(clock.Elapsed(), 40010u + 1000u + 11000u);
}

// ---- An unattended run: one summary of what went wrong, before the prompt ----

const std::string SUMMARY_CAPTION = texts::WRITER_CAPTION;
// The first line of every summary, the same heading the load report tests expect.
const std::string SUMMARY_HEADING = "Not every default value was loaded.";
using texts::NO_RESTART_NEEDED;

// Adds a hook that notes, for each box shown, whether the restart prompt was already open at that
// moment.
class LoaderSummaryTest : public LoaderTest {
 protected:
  LoaderSummaryTest() {
    desktop.onBox = [this](const SimDesktop::Box&) {
      promptOpenAtBox.push_back(host.Find(IDD_RESTART) != nullptr);
    };
  }
  // The one box of the run is the summary, owned by the progress dialog,
  // shown before the restart prompt, which then follows when a value was
  // written; a run that wrote none says so in the summary and offers no
  // restart.
  void ExpectOneSummary(const std::string& text, bool written = true) {
    // Every box text is gathered so that a failed count prints what was actually shown.
    std::string all;
    for (const std::string& shown : BoxTexts()) all += "\n---\n" + shown;
    ASSERT_EQ(desktop.boxes.size(), 1u) << all;
    // When nothing was written, NO_RESTART_NEEDED follows the list after a blank line.
    EXPECT_EQ(desktop.boxes[0].text,
              SUMMARY_HEADING + "\n\n" + text + (written ? "" : "\n\n" + NO_RESTART_NEEDED));
    EXPECT_EQ(desktop.boxes[0].caption.value_or("(none)"), SUMMARY_CAPTION);
    EXPECT_EQ(desktop.boxes[0].style, mb::OK | mb::ICON_EXCLAMATION);
    EXPECT_EQ(desktop.boxes[0].owner, Main().handle);
    // Exactly one box, and the prompt was not yet open when it appeared.
    EXPECT_EQ(promptOpenAtBox, std::vector<bool>{false});
    EXPECT_EQ(host.Find(IDD_RESTART) != nullptr, written);
    EXPECT_TRUE(Main().ended);
    EXPECT_TRUE(registry.OpenHandles().empty());
  }
  std::vector<bool> promptOpenAtBox;
};

TEST_F(LoaderSummaryTest, AKeyThatRefusesAccessIsNotWaitedForAndTheSummarySaysSo) {
  std::string serial = AddScreen(SERIAL_ENUM, "s1");
  std::string usb = AddScreen(USB_ENUM41, "u1");
  // A key that refuses SET_VALUE is reported at once rather than waited for.
  registry.DenyAccess(serial + "\\Device Parameters", reg::SET_VALUE);
  registry.DenyAccess(usb + "\\Device Parameters", reg::SET_VALUE);

  Run();

  EXPECT_TRUE(registry.Writes().empty());
  EXPECT_TRUE(desktop.systemParameters.empty());
  EXPECT_EQ(Status(), (Lines{"Loading Touch Screen 1 of 2", "Loading Touch Screen 2 of 2"}));
  // No wait: the 10 ms tick, a second per screen; no prompt.
  EXPECT_EQ(clock.Elapsed(), 10u + 2000u);
  // Both paths appear under one heading, serial first as walked; written is false because no value
  // landed.
  ExpectOneSummary(texts::NOT_WRITTEN_DENIED + serial + "\\Device Parameters\n" + usb + "\\Device Parameters",
                   false);
}

TEST_F(LoaderSummaryTest, ElevenSilentScreensEndInOneSummaryNotElevenBoxes) {
  std::string expected = "Not written (the touch driver did not write BeepFlag within 30 seconds):";
  for (int i = 1; i <= 11; ++i) {
    // Zero padding gives s01 to s11, so their text order and number order agree.
    std::string path = AddScreen(SERIAL_ENUM, "s" + std::string(i < 10 ? "0" : "") + std::to_string(i), false);
    registry.CreateKey(path + "\\Device Parameters");
    expected += "\n" + path + "\\Device Parameters";
  }

  Run();

  EXPECT_TRUE(registry.Writes().empty());
  // Each screen is its own device: its own 30 s, then its second; no prompt.
  EXPECT_EQ(clock.Elapsed(), 10u + 11u * 31000u);
  ExpectOneSummary(expected, false);
}

TEST_F(LoaderSummaryTest, AStaleHidInstanceIsWaitedForOncePerRun) {
  std::string first = AddScreen(USB_ENUM42, "u1");
  std::string second = AddScreen(USB_ENUM41, "u2");
  // The names start with a and b so the good instance sorts first; the stale one is made with the
  // flag false.
  std::string good = AddHidInstance("a-good");
  std::string stale = AddHidInstance("b-stale", false);

  Run();

  EXPECT_EQ(WritesTo(first + "\\Device Parameters").size(), 33u);
  EXPECT_EQ(WritesTo(second + "\\Device Parameters").size(), 33u);
  // Each good HID instance receives 8 values, once for the whole run rather than once per screen.
  EXPECT_EQ(WritesTo(good).size(), 8u);
  EXPECT_TRUE(WritesTo(stale).empty());
  EXPECT_EQ(desktop.systemParameters.size(), 6u);
  // First screen: the good instance's second, the stale one's 30 s; the
  // screen's second. Second screen: the good instance's second only; the
  // screen's second. The prompt's 11 seconds.
  EXPECT_EQ(clock.Elapsed(), 10u + 1000u + 30000u + 1000u + 1000u + 1000u + 11000u);
  // The stale instance is listed only once, although both screens came past it.
  ExpectOneSummary("Not written (the touch driver did not write BeepFlag within 30 seconds):\n" + stale);
}

TEST_F(LoaderSummaryTest, ACalValueThatIsNotHexadecimalIsSaidOncePerRunAndAMissingKeyNotAtAll) {
  // RS232XDX is missing and RS232YDX is not hexadecimal; the offsets are valid.
  files.Put(CAL_PATH, "RS232XOFFSET=20\r\nRS232YDX=zz\r\nRS232YOFFSET=10\r\n");  // no RS232XDX
  std::string first = AddScreen(SERIAL_ENUM, "s1");
  std::string second = AddScreen(SERIAL_ENUM, "s2");

  Run();

  for (const std::string& screen : {first, second}) {
    std::vector<std::string> names;
    for (const auto& write : WritesTo(screen + "\\Device Parameters")) names.push_back(write.name);
    // 41 values less X_RyxDx and Y_RyxDx leaves 39 for each serial screen.
    EXPECT_EQ(names.size(), 39u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "X_RyxDx"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Y_RyxDx"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "X_Offset"), 1);
  }
  // Only the value that is not hexadecimal is reported, and only once across both screens; the
  // missing key is not reported.
  ExpectOneSummary("Left as they were (default.cal holds no hexadecimal value for them):\nY_RyxDx (RS232YDX)");
}

TEST_F(LoaderSummaryTest, AFailedWriteIsInTheSummaryAndTheNextScreenIsWrittenWhole) {
  std::string serial = AddScreen(SERIAL_ENUM, "s1");
  std::string usb = AddScreen(USB_ENUM41, "u1");
  // The fifth SET_VALUE call fails, and only that one.
  registry.FailCall(RegistryOp::SET_VALUE, 5);  // DefaultDragDelay of the serial screen

  Run();

  // Four values were written before the failure; the rest of that screen is given up.
  EXPECT_EQ(WritesTo(serial + "\\Device Parameters").size(), 4u);
  EXPECT_EQ(WritesTo(usb + "\\Device Parameters").size(), 33u);
  // Half of the six system parameters a clean run sets.
  EXPECT_EQ(desktop.systemParameters.size(), 3u);
  ExpectOneSummary("DefaultDragDelay and the values after it not written (writing it failed: access denied):\n" +
                   serial + "\\Device Parameters");
}

// A run without a problem shows no summary.
TEST_F(LoaderSummaryTest, ACleanRunShowsNoBox) {
  AddScreen(SERIAL_ENUM, "s1");
  AddScreen(USB_ENUM41, "u1");
  AddHidInstance("h1");
  Run();
  // A clean run shows no box at all, and the prompt still comes.
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_NE(host.Find(IDD_RESTART), nullptr);
}

// The progress dialog has no close box: without its timer it would wait
// for good. It says why and ends, having written nothing.
TEST_F(LoaderTest, ATimerThatCannotStartIsReportedAndTheLoaderEnds) {
  AddScreen(SERIAL_ENUM, "s1");
  // Only the first START_TIMER call fails.
  host.Faults().FailCall(DialogOp::START_TIMER, 1);

  Run();

  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "The loader could not start its timer: Windows has none left.\nClose some programs, then run the "
            "loader again.\nNo default values were written.");
  EXPECT_EQ(desktop.boxes[0].caption.value_or("(none)"), NO_SCREENS_CAPTION);
  EXPECT_EQ(desktop.boxes[0].style, mb::OK | mb::ICON_EXCLAMATION);
  EXPECT_EQ(desktop.boxes[0].owner, Main().handle);
  EXPECT_TRUE(Main().ended);
  // The dialog neither idled nor was stopped; it ended right after the box.
  EXPECT_FALSE(Main().idled);
  EXPECT_FALSE(Main().stopped);
  EXPECT_TRUE(registry.Writes().empty());
  EXPECT_EQ(host.Find(IDD_RESTART), nullptr);
}

// A WM_SYSCOMMAND value and whether it should open the About box.
struct SysCommandCase {
  unsigned command;
  bool about;
};
// The command is printed in hexadecimal to name each row.
void PrintTo(const SysCommandCase& c, std::ostream* os) { *os << std::hex << c.command; }
class LoaderSysCommandTest : public LoaderTest, public ::testing::WithParamInterface<SysCommandCase> {};

TEST_P(LoaderSysCommandTest, TheAboutEntryOpensTheAboutBox) {
  // The dialog is driven directly, without Run, attached to a view whose handle the About box must
  // take as its owner.
  LoaderPorts ports{platform, registry, stubbornProcesses, version, host};
  CLoaderDlg dialog(ports);
  SimDialogView view(host, IDD_LOADER, WindowHandle(0x40000), NO_HANDLE);
  dialog.Attach(&view);
  // OnSysCommand reports true only when it handled the command by opening the About box.
  EXPECT_EQ(dialog.OnSysCommand(GetParam().command), GetParam().about);
  // Detached before the checks so the dialog no longer refers to the local view.
  dialog.Attach(nullptr);
  SimDialogView* about = host.Find(IDD_ABOUTBOX);
  EXPECT_EQ(about != nullptr, GetParam().about);
  if (about != nullptr) {
    EXPECT_EQ(about->owner, WindowHandle(0x40000));
    EXPECT_TRUE(about->ended);
  }
}

// The About entry goes into the system menu when the string table has its
// text; the progress dialog itself has no system menu, so it holds nothing.
struct MenuCase {
  // The row name, which also becomes the test name.
  const char* name;
  bool withText;
  bool hasSystemMenu;
  std::size_t itemsAdded;
};
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }
class LoaderMenuTest : public LoaderTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(LoaderMenuTest, AppendsTheAboutEntryWhenThereIsAText) {
  // Without this string-table entry the About entry is not appended.
  if (GetParam().withText) host.strings[IDS_ABOUTBOX] = "&About RyxVa Hook...";
  if (!GetParam().hasSystemMenu) host.withoutSystemMenu.insert(IDD_LOADER);
  Run();
  const auto& added = Main().systemMenuAdded;
  ASSERT_EQ(added.size(), GetParam().itemsAdded);
  if (added.size() == 2) {
    EXPECT_TRUE(added[0].separator);
    EXPECT_FALSE(added[1].separator);
    // The entry uses id 16, the same command the system-command tests expect to open the About
    // box.
    EXPECT_EQ(added[1].id, 16u);
    EXPECT_EQ(added[1].text, "&About RyxVa Hook...");
  }
}

INSTANTIATE_TEST_SUITE_P(Menus, LoaderMenuTest,
                         ::testing::Values(MenuCase{"TextAndMenu", true, true, 2},
                                           MenuCase{"TheProgressDialogHasNoSystemMenu", true, false, 0},
                                           MenuCase{"NoText", false, true, 0}),
                         [](const ::testing::TestParamInfo<MenuCase>& row) {
                           // Rows are named after their name field instead of an index.
                           return std::string(row.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Commands, LoaderSysCommandTest,
                         ::testing::Values(SysCommandCase{16, true}, SysCommandCase{16 | 0xF, true},
                                           SysCommandCase{0xF060, false}, SysCommandCase{32, false}));

}  // namespace
}  // namespace suite
