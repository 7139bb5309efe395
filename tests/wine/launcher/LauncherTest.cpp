// launcher.exe under Wine with the real programs: each test runs it in a
// scratch folder and follows its status line from outside, ending the
// count-downs early with "enumcomp.dat".
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShippedPrograms.h"
#include "common/LauncherMode.h"
#include "common/ProcessFinder.h"
#include "launcher/LauncherRes.h"
#include "tests/common/UserTexts.h"
#include "tests/wine/support/FollowText.h"
#include "tests/wine/support/Polling.h"
#include "tests/wine/support/ScratchFolder.h"
#include "tests/wine/support/WindowSearch.h"

namespace suite {
namespace {

using wine::Child;
using wine::TextLog;

const std::string CAPTION = texts::STATUS_WINDOW_CAPTION;
using texts::CONFIGURING;
using texts::RESTARTING;
using texts::STARTING;

// The launcher's status window: a dialog of the process with its caption
// and the status line.
HWND FindStatusWindow(const Child& launcher) { return wine::FindDialog(launcher.pid, CAPTION, IDC_STATUS_LINE); }

// Follows the status line, read without waiting for the launcher, until the
// launcher ends or timeoutMs passes; every new text goes to onLine, which
// may act on it.
TextLog FollowStatus(const Child& launcher, DWORD timeoutMs,
                     const std::function<void(const std::string&)>& onLine = nullptr) {
  return wine::FollowText(
      launcher, [&] { return FindStatusWindow(launcher); }, IDC_STATUS_LINE, timeoutMs, onLine);
}

class LauncherWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.CopyProgram("launcher.exe"));
    ASSERT_TRUE(scratch.CopyProgram("6150beep.exe"));
    scratch.Write("Beepcfg.txt", "Beep mode= 1\r\nBeep Duration= 20\r\nBeep Frequency= 5\r\n");
  }
  void RunMonitor() {
    monitor = scratch.Start("lumwatch.exe");
    ASSERT_NE(monitor.process, nullptr);
    // The monitor runs until it is ended.
    ASSERT_FALSE(wine::WaitForEnd(monitor, 500)) << "lumwatch.exe ended by itself";
  }
  // Ends the running count-down as soon as it shows.
  std::function<void(const std::string&)> SignalAt(const std::string& line) {
    return [this, line](const std::string& seen) {
      if (seen == line) scratch.Write("enumcomp.dat", "");
    };
  }

  wine::ScratchFolder scratch;
  Child monitor;
};

TEST_F(LauncherWineTest, Mode4EndsARunningBeeperAndMonitor) {
  ASSERT_TRUE(scratch.CopyProgram("lumwatch.exe"));
  scratch.Write("6150beep.run", "Run ms= -1\r\n");
  Child beeper = scratch.Start("6150beep.exe");
  ASSERT_NE(beeper.process, nullptr);
  RunMonitor();

  Child launcher = scratch.Start("launcher.exe", "4");
  TextLog log = FollowStatus(launcher, 15000);
  ASSERT_TRUE(log.ended);
  EXPECT_TRUE(wine::InOrder(log.lines, {texts::BEEPER_CONFIGURATOR_STOPPED, texts::MONITOR_STOPPED}));
  DWORD code = 0;
  ASSERT_TRUE(wine::WaitForEnd(beeper, 1000, &code));
  EXPECT_EQ(code, 1u);
  ASSERT_TRUE(wine::WaitForEnd(monitor, 1000, &code));
  EXPECT_EQ(code, 1u);
}

TEST_F(LauncherWineTest, Mode4WithNothingRunningSaysSoFromACentredTopmostWindow) {
  Child launcher = scratch.Start("launcher.exe", "4");
  HWND window = nullptr;
  ASSERT_TRUE(wine::WaitUntil([&] { return (window = FindStatusWindow(launcher)) != nullptr; }, 10000));
  EXPECT_EQ(wine::TextOf(window), CAPTION);
  EXPECT_EQ(wine::ItemText(window, IDC_WAIT_LINE), texts::PLEASE_WAIT);
  LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(GetWindowLongPtrA(window, GWL_STYLE) & WS_SYSMENU);
  RECT rect;
  ASSERT_TRUE(GetWindowRect(window, &rect));
  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_NEAR(rect.left, screenWidth - rect.right, 1);
  EXPECT_NEAR(rect.top, screenHeight - rect.bottom, 1);

  TextLog log = FollowStatus(launcher, 10000);
  ASSERT_TRUE(log.ended);
  EXPECT_EQ(log.lines, (std::vector<std::string>{texts::NONE_RUNNING}));
}

// Wine cannot send WM_GETICON to another process, so the icon is checked
// in the program file: the window sets its icon from there.
TEST_F(LauncherWineTest, ProgramCarriesItsIconAndDialogs) {
  HMODULE program = LoadLibraryExA((scratch.Path() + "\\launcher.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  EXPECT_NE(FindResourceA(program, MAKEINTRESOURCEA(IDD_LAUNCHER), RT_DIALOG), nullptr);
  EXPECT_NE(FindResourceA(program, MAKEINTRESOURCEA(IDD_LAUNCHER_HELP), RT_DIALOG), nullptr);
  HICON icon = static_cast<HICON>(LoadImageA(program, MAKEINTRESOURCEA(IDI_LAUNCHER), IMAGE_ICON, 32, 32, 0));
  ASSERT_NE(icon, nullptr);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bitmap;
  ASSERT_NE(GetObjectA(info.hbmColor, sizeof bitmap, &bitmap), 0);
  EXPECT_EQ(bitmap.bmWidth, 32);
  EXPECT_EQ(bitmap.bmHeight, 32);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
  FreeLibrary(program);
}

TEST_F(LauncherWineTest, WithoutAModeDigitTheHelpShowsOwnedByTheStatusWindow) {
  Child launcher = scratch.Start("launcher.exe", "5");
  // Shown once it has all its controls.
  HWND help = wine::WaitForDialog(launcher, CAPTION + " Process Manager Help", IDCANCEL, 10000);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(GetWindow(help, GW_OWNER), FindStatusWindow(launcher));
  EXPECT_EQ(wine::ItemText(help, IDCANCEL), "Close");
  EXPECT_FALSE(wine::WaitForEnd(launcher, 300)) << "the help must wait for the user";
  ASSERT_TRUE(PostMessageA(GetDlgItem(help, IDCANCEL), BM_CLICK, 0, 0));
  EXPECT_TRUE(wine::WaitForEnd(launcher, 5000));
}

TEST_F(LauncherWineTest, Mode1StartsTheMonitorAndEndsWhenTheSignalFileAppears) {
  ASSERT_TRUE(scratch.CopyProgram("lumwatch.exe"));
  bool monitorSeen = false;
  Child launcher = scratch.Start("launcher.exe", "1");
  TextLog log = FollowStatus(launcher, 20000, [&](const std::string& line) {
    if (line == STARTING + "[ 28 ]") {
      monitorSeen = wine::ProcessesNamed("lumwatch.exe").size() == 1;
      scratch.Write("enumcomp.dat", "");
    }
  });
  ASSERT_TRUE(log.ended);
  EXPECT_TRUE(monitorSeen);
  EXPECT_EQ(log.lines, (std::vector<std::string>{STARTING + "[ 29 ]", STARTING + "[ 28 ]", STARTING + "[ OK ]"}));
  EXPECT_FALSE(scratch.Exists("enumcomp.dat"));
  // The monitor goes on running after the launcher has ended.
  EXPECT_EQ(wine::ProcessesNamed("lumwatch.exe").size(), 1u);
}

TEST_F(LauncherWineTest, Mode2StopsTheMonitorRunsTheBeeperAndStartsTheMonitorAgain) {
  ASSERT_TRUE(scratch.CopyProgram("lumwatch.exe"));
  scratch.Write("6150beep.run", "Run ms= 1500\r\n");
  RunMonitor();

  Child launcher = scratch.Start("launcher.exe", "2");
  TextLog log = FollowStatus(launcher, 30000, SignalAt(RESTARTING + "[ 29 ]"));
  ASSERT_TRUE(log.ended);
  EXPECT_TRUE(
      wine::InOrder(log.lines, {texts::MONITOR_FOUND, texts::MONITOR_STOPPED, CONFIGURING + "[ Timeout in 59 ] ",
                                CONFIGURING + "[ OK ]", RESTARTING, RESTARTING + "[ 29 ]", RESTARTING + "[ OK ]"}))
      << ::testing::PrintToString(log.lines);
  DWORD code = 0;
  ASSERT_TRUE(wine::WaitForEnd(monitor, 0, &code));
  EXPECT_EQ(code, 1u);
  // The beeper program read its settings, started with no arguments.
  std::string beeperLog = scratch.Read("6150beep.log");
  EXPECT_NE(beeperLog.find("Beep mode=1\r\nBeep Duration=20\r\nBeep Frequency=5\r\n"), std::string::npos)
      << beeperLog;
  EXPECT_EQ(wine::ProcessesNamed("6150beep.exe").size(), 0u);
  // A new monitor runs.
  std::vector<DWORD> monitors = wine::ProcessesNamed("lumwatch.exe");
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_NE(monitors[0], monitor.pid);
  EXPECT_FALSE(scratch.Exists("enumcomp.dat"));
}

TEST_F(LauncherWineTest, Mode1WithoutTheMonitorShowsItsBoxAndEnds) {
  Child launcher = scratch.Start("launcher.exe", "1");
  wine::Box box = wine::WaitForBox(launcher, 10000);
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.caption, CAPTION);
  EXPECT_EQ(box.text, texts::MONITOR_MISSING);
  HWND status = FindStatusWindow(launcher);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(box.owner, status);
  EXPECT_FALSE(wine::WaitForEnd(launcher, 500)) << "the box must wait for the user";
  ASSERT_TRUE(PostMessageA(GetDlgItem(box.window, IDOK), BM_CLICK, 0, 0));
  EXPECT_TRUE(wine::WaitForEnd(launcher, 5000));
  EXPECT_EQ(wine::ProcessesNamed("lumwatch.exe").size(), 0u);
}

// The package's removal: every program of the suite that runs is ended,
// whatever it is busy with, by a launcher that shows nothing and says by
// its exit code that nothing is left.
TEST_F(LauncherWineTest, EndSuiteEndsEveryProgramOfTheSuiteWithNoWindow) {
  ASSERT_TRUE(scratch.CopyProgram("lumwatch.exe"));
  ASSERT_TRUE(scratch.CopyProgram("ryxcfg.exe"));
  scratch.Write("6150beep.run", "Run ms= -1\r\n");
  // A configurator waiting for its user (its panel, or a box), a launcher
  // showing its help, a beeper program and a monitor.
  Child configurator = scratch.Start("ryxcfg.exe");
  ASSERT_FALSE(wine::WaitForEnd(configurator, 1000)) << "ryxcfg.exe ended by itself";
  Child helpShown = scratch.Start("launcher.exe", "5");
  ASSERT_NE(wine::WaitForDialog(helpShown, CAPTION + " Process Manager Help", IDCANCEL, 10000), nullptr);
  Child beeper = scratch.Start("6150beep.exe");
  RunMonitor();
  const std::vector<Child> suite = {configurator, helpShown, beeper, monitor};

  Child stop = scratch.Start("launcher.exe", END_SUITE_ARGUMENT);
  DWORD stopCode = 0xFFFF;
  bool windowSeen = false;
  ASSERT_TRUE(wine::WaitUntil(
      [&] {
        windowSeen = windowSeen || FindStatusWindow(stop) != nullptr;
        return wine::WaitForEnd(stop, 0, &stopCode);
      },
      15000));
  EXPECT_EQ(stopCode, static_cast<DWORD>(LAUNCHER_EXIT_DONE));
  EXPECT_FALSE(windowSeen);
  for (const Child& program : suite) {
    DWORD code = 0;
    EXPECT_TRUE(wine::WaitForEnd(program, 0, &code)) << program.pid;
    EXPECT_EQ(code, 1u) << program.pid;  // ended, not closed
  }
  for (const char* name : {"lumwatch.exe", "ryxcfg.exe", "6150beep.exe", "launcher.exe"}) {
    EXPECT_EQ(wine::ProcessesNamed(name).size(), 0u) << name;
  }
}

// A program added to the package is one the removal must end too.
TEST(EndSuiteProgramsTest, EveryShippedProgramIsEnded) {
  for (const char* shipped : SHIPPED_PROGRAMS) {
    bool ended = false;
    for (const char* name : SUITE_EXES) ended = ended || SameExeName(shipped, name);
    EXPECT_TRUE(ended) << shipped;
  }
}

TEST_F(LauncherWineTest, EndSuiteWithNothingRunningEndsAtOnceWithSuccess) {
  Child stop = scratch.Start("launcher.exe", "/ENDSUITE");
  DWORD code = 0xFFFF;
  ASSERT_TRUE(wine::WaitForEnd(stop, 5000, &code));
  EXPECT_EQ(code, static_cast<DWORD>(LAUNCHER_EXIT_DONE));
}

}  // namespace
}  // namespace suite
