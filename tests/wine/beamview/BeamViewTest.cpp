// beamview.exe as a technician and a fleet tool meet it: the real program
// (built the way it ships) against the simulated controller on COM1 and
// behind the kernel-mode test driver. Its report for a clean screen, blocked
// beams, no controller and a path it cannot write, with each exit code; its
// window's cells read back from the screen as pixels; and the real monitor
// beside it, which it never ends: the two take turns on the controller.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "TestDriverService.h"
#include "beamview/BeamViewLayout.h"
#include "tests/common/UserTexts.h"
#include "tests/wine/support/Polling.h"
#include "tests/wine/support/Programs.h"
#include "tests/wine/support/ScratchFolder.h"
#include "tests/wine/support/SimulatedController.h"

namespace suite {
namespace {

using wine::Child;
using wine::TestDriverService;

constexpr DWORD REPORT_END_MS = 60000;
const char* const MONITOR_SETTINGS = "Polling Interval= 2\r\nContiguous Beams= 3\r\nLive Update= 1\r\n";

bool HasLine(const std::string& text, const std::string& line) {
  return text.find("\r\n" + line + "\r\n") != std::string::npos;
}

class BeamViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_sim.Ready()) << "run through with-simulator.sh";
    ASSERT_TRUE(m_sim.Command("reset; type 0x31"));
    TestDriverService::ClearSettings();
    ASSERT_TRUE(TestDriverService::Command("reset"));
    ASSERT_TRUE(m_folder.CopyProgram("beamview.exe"));
    m_folder.Write("bbmcfg.txt", MONITOR_SETTINGS);
  }
  // The touch driver offers no screen: the controller is found on COM1.
  void SerialOnly() { ASSERT_TRUE(TestDriverService::SetSetting("Screens", 0)); }

  // Runs a report; its exit code, or -1 when it did not end in time.
  int Report(const std::string& args, DWORD* tookMs = nullptr) {
    const DWORD start = GetTickCount();
    Child child = m_folder.Start("beamview.exe", args);
    DWORD code = 0;
    const bool ended = wine::WaitForEnd(child, REPORT_END_MS + 10000, &code);
    if (tookMs != nullptr) *tookMs = GetTickCount() - start;
    return ended ? static_cast<int>(code) : -1;
  }

  wine::SimulatedController m_sim;
  wine::ScratchFolder m_folder;
};

TEST_F(BeamViewTest, ReportOfACleanScreenOnCom1) {
  SerialOnly();
  EXPECT_EQ(Report("/report clean.txt /polls 3"), 0);
  const std::string text = m_folder.Read("clean.txt");
  for (const char* line :
       {"connection: COM1", "type: 0x0d", "beams: 32 x 24", "blocked X: none", "blocked Y: none",
        "polls answered: 3", "monitor running: no", "monitor polling interval: 2 s"}) {
    EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
  }
  EXPECT_FALSE(m_folder.Exists("clean.txt.tmp"));
}

TEST_F(BeamViewTest, ReportOfBlockedBeamsOnCom1) {
  SerialOnly();
  ASSERT_TRUE(m_sim.Command("block x 5-7,12; block y 23"));
  EXPECT_EQ(Report("/report \"blocked report.txt\""), 1);
  const std::string text = m_folder.Read("blocked report.txt");
  for (const char* line : {"connection: COM1", "beams: 32 x 24", "blocked X: 5-7,12", "blocked Y: 23",
                           "polls answered: 10", "blocked polls X: 5-7=10,12=10"}) {
    EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
  }
}

TEST_F(BeamViewTest, ReportOfBlockedBeamsThroughTheDriver) {
  ASSERT_TRUE(TestDriverService::Command("beams 40 30; block x 0,39; block y 2-4"));
  EXPECT_EQ(Report("/report driver.txt /polls 4"), 1);
  const std::string text = m_folder.Read("driver.txt");
  for (const char* line :
       {"connection: driver", "beams: 40 x 30", "blocked X: 0,39", "blocked Y: 2-4", "polls answered: 4"}) {
    EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
  }
}

TEST_F(BeamViewTest, NoControllerEndsWithTwoWithinAMinute) {
  SerialOnly();
  struct Case {
    const char* name;
    const char* sim;
  };
  // DSR down ends each probe at once; a line that keeps DSR up and never
  // answers makes every probe wait for its replies.
  for (const Case& c : {Case{"nothing on the line", "dsr off"}, Case{"a silent line", "silent on"}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_sim.Command(std::string("reset; ") + c.sim));
    DWORD took = 0;
    EXPECT_EQ(Report("/report none.txt", &took), 2);
    EXPECT_LT(took, REPORT_END_MS);
    const std::string text = m_folder.Read("none.txt");
    EXPECT_TRUE(HasLine(text, "controller: none found")) << text;
    EXPECT_EQ(text.find("connection:"), std::string::npos) << text;
  }
}

TEST_F(BeamViewTest, UnwritablePathEndsWithThreeAndLeavesNoFile) {
  SerialOnly();
  // A folder that does not exist.
  EXPECT_EQ(Report("/report no-such-folder\\r.txt /polls 1"), 3);
  EXPECT_FALSE(m_folder.Exists("no-such-folder"));

  // A report that another program holds open: it is not replaced, and the
  // temporary file is removed again.
  m_folder.Write("held.txt", "last week's report");
  const std::string held = m_folder.Path() + "\\held.txt";
  HANDLE file = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Report("/report held.txt /polls 1"), 3);
  CloseHandle(file);
  EXPECT_EQ(m_folder.Read("held.txt"), "last week's report");
  EXPECT_FALSE(m_folder.Exists("held.txt.tmp"));

  // A command line a script got wrong: no file, no box, code 3.
  EXPECT_EQ(Report("/report bad.txt /polls many"), 3);
  EXPECT_FALSE(m_folder.Exists("bad.txt"));
}

// The window: every cell read back from the screen.
class BeamViewWindowTest : public BeamViewTest {
 protected:
  void TearDown() override {
    if (m_window != nullptr && IsWindow(m_window)) {
      // The view holds the controller's lock while it polls; once told to
      // close it gives the controller back within 1 s, whatever the window
      // then still takes to go (about 2 s under Wine without a window
      // manager).
      HANDLE lock = OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, "Global\\QuelvarTouchController");
      EXPECT_NE(lock, nullptr);
      const DWORD start = GetTickCount();
      PostMessageA(m_window, WM_CLOSE, 0, 0);
      DWORD freeAfter = 0;
      const bool freed = lock != nullptr && wine::WaitUntil(
                                                [&] {
                                                  const DWORD got = WaitForSingleObject(lock, 0);
                                                  if (got != WAIT_OBJECT_0 && got != WAIT_ABANDONED) return false;
                                                  ReleaseMutex(lock);
                                                  freeAfter = GetTickCount() - start;
                                                  return true;
                                                },
                                                5000, 10);
      EXPECT_TRUE(freed) << "the controller's lock was not given back";
      EXPECT_LT(freeAfter, 1000u);
      DWORD code = 99;
      EXPECT_TRUE(wine::WaitForEnd(m_child, 30000, &code)) << "the window did not close";
      std::printf("closed: the controller given back after %lu ms, the process ended after %lu ms\n",
                  static_cast<unsigned long>(freeAfter), static_cast<unsigned long>(GetTickCount() - start));
      EXPECT_EQ(code, 0u);
      if (lock != nullptr) CloseHandle(lock);
    }
  }
  void Open() {
    m_child = m_folder.Start("beamview.exe");
    ASSERT_TRUE(wine::WaitUntil(
        [this] {
          m_window = FindWindowA("QuelvarBeamView", "Quelvar Beam View");
          return m_window != nullptr && IsWindowVisible(m_window);
        },
        20000, 50));
  }
  static COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF color = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return color;
  }
  static bool Dark(COLORREF c) { return GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90; }
  // A clear beam's light green: neither the white around the cells nor the
  // grey of a beam that was never polled passes, so no check passes before
  // the first poll is drawn.
  static bool Clear(COLORREF c) {
    return GetRValue(c) > 170 && GetGValue(c) > GetRValue(c) + 12 && GetGValue(c) > GetBValue(c) + 12;
  }
  // The colour at the centre of a cell, in screen coordinates.
  COLORREF At(const CellRect& cell) {
    POINT point{cell.CenterX(), cell.CenterY()};
    ClientToScreen(m_window, &point);
    return ScreenPixel(point.x, point.y);
  }
  // Waits until every X and Y cell reads dark for the blocked beams and
  // light for the others; the first mismatch otherwise.
  std::string ExpectCells(int nX, int nY, const std::set<int>& blockedX, const std::set<int>& blockedY) {
    std::string mismatch;
    wine::WaitUntil(
        [&] {
          RECT client;
          GetClientRect(m_window, &client);
          const BeamViewLayout layout = LayOutBeamView(client.right, client.bottom, nX, nY);
          mismatch.clear();
          for (int i = 0; i < nX && mismatch.empty(); ++i) {
            const COLORREF c = At(layout.xCells[static_cast<std::size_t>(i)]);
            if (blockedX.count(i) ? !Dark(c) : !Clear(c)) mismatch = "X cell " + std::to_string(i);
          }
          for (int j = 0; j < nY && mismatch.empty(); ++j) {
            const COLORREF c = At(layout.yCells[static_cast<std::size_t>(j)]);
            if (blockedY.count(j) ? !Dark(c) : !Clear(c)) mismatch = "Y cell " + std::to_string(j);
          }
          return mismatch.empty();
        },
        20000, 100);
    return mismatch;
  }

  Child m_child;
  HWND m_window = nullptr;
};

TEST_F(BeamViewWindowTest, CellsOnCom1) {
  SerialOnly();
  ASSERT_TRUE(m_sim.Command("block x 3,17-19; block y 5"));
  Open();
  EXPECT_EQ(ExpectCells(32, 24, {3, 17, 18, 19}, {5}), "");
  // A change of the beams shows without a restart.
  ASSERT_TRUE(m_sim.Command("clear; block y 0,23"));
  EXPECT_EQ(ExpectCells(32, 24, {}, {0, 23}), "");
}

TEST_F(BeamViewWindowTest, CellsThroughTheDriver) {
  ASSERT_TRUE(TestDriverService::Command("beams 40 30; block x 39; block y 7-8"));
  Open();
  EXPECT_EQ(ExpectCells(40, 30, {39}, {7, 8}), "");
}

// The real monitor (polling every 2 s, alert at 3 adjacent beams) beside
// the report and the live view: it keeps its process, skips its polls while
// beamview holds the controller, and raises its alert as always.
class BeamViewBesideTheMonitorTest : public BeamViewWindowTest {
 protected:
  static constexpr DWORD TICK_MS = 2000;

  void TearDown() override {
    BeamViewWindowTest::TearDown();
    wine::EndAll("lumwatch.exe");
  }
  // Starts the monitor and waits until it has found the controller: its
  // first search looks at every serial port, which takes a while here. Its
  // alert closes by itself once the beams are clear.
  void StartMonitor() {
    m_folder.Write("bbmcfg.txt", std::string(MONITOR_SETTINGS) + "Automatic beam fail reset= 1\r\n");
    ASSERT_TRUE(m_folder.CopyProgram("lumwatch.exe"));
    ASSERT_TRUE(m_sim.Command("block x 0-2"));
    m_monitor = m_folder.Start("lumwatch.exe");
    ASSERT_TRUE(wine::WaitUntil(AlertShown, 60000, 50)) << "the monitor found no controller";
    ASSERT_TRUE(m_sim.Command("clear"));
    ASSERT_TRUE(wine::WaitUntil([] { return !AlertShown(); }, 3 * TICK_MS + 2000, 50));
  }
  static bool AlertShown() {
    HWND alert = FindWindowA(nullptr, texts::ALERT_TITLE.c_str());
    return alert != nullptr && IsWindowVisible(alert);
  }
  // The monitor is the process that was started, and only that one.
  void ExpectTheSameMonitor() {
    EXPECT_EQ(wine::ProcessesNamed("lumwatch.exe"), std::vector<DWORD>{m_monitor.pid});
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(m_monitor.process, &code) && code == STILL_ACTIVE);
  }

  Child m_monitor;
};

TEST_F(BeamViewBesideTheMonitorTest, AReportBesideTheMonitor) {
  SerialOnly();
  StartMonitor();
  ASSERT_TRUE(m_sim.Command("block x 20"));
  DWORD took = 0;
  const int code = Report("/report beside.txt /polls 10", &took);
  const std::string text = m_folder.Read("beside.txt");
  EXPECT_EQ(code, 1) << text;
  EXPECT_LT(took, 10000u) << text;
  EXPECT_NE(text.find("\r\nmonitor running: yes"), std::string::npos) << text;
  EXPECT_NE(text.find("yielded the controller\r\n"), std::string::npos) << text;
  for (const char* line : {"connection: COM1", "beams: 32 x 24", "blocked X: 20", "polls answered: 10"}) {
    EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
  }
  ExpectTheSameMonitor();
  // The monitor polls on after the report: three blocked beams raise its alert.
  ASSERT_TRUE(m_sim.Command("block x 5-7"));
  EXPECT_TRUE(wine::WaitUntil(AlertShown, 3 * TICK_MS + 2000, 100)) << "the monitor polls no more";
  ExpectTheSameMonitor();
}

TEST_F(BeamViewBesideTheMonitorTest, TheViewBesideTheMonitorThenKilledOutright) {
  SerialOnly();
  StartMonitor();
  Open();
  EXPECT_EQ(ExpectCells(32, 24, {}, {}), "");
  // While the view holds the controller, the monitor skips its polls.
  ASSERT_TRUE(m_sim.Command("block x 5-7"));
  EXPECT_EQ(ExpectCells(32, 24, {5, 6, 7}, {}), "");
  Sleep(2 * TICK_MS + 500);
  EXPECT_FALSE(AlertShown());
  ExpectTheSameMonitor();

  // Killed outright, the view gives nothing back itself: the monitor finds
  // the lock abandoned, puts the controller back and polls within two ticks.
  ASSERT_TRUE(TerminateProcess(m_child.process, 9));
  WaitForSingleObject(m_child.process, 5000);
  m_window = nullptr;
  const DWORD killed = GetTickCount();
  EXPECT_TRUE(wine::WaitUntil(AlertShown, 2 * TICK_MS + 1500, 50)) << "the monitor did not poll again";
  std::printf("the monitor's alert came %lu ms after the view was killed\n",
              static_cast<unsigned long>(GetTickCount() - killed));
  ExpectTheSameMonitor();
}

}  // namespace
}  // namespace suite
