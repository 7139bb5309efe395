// The hidden main window and its poll cycle: discovery, requests, unpacking,
// run detection and the alert decision, with doubles for the controller.
#include "monitor/MainWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimWindowHost.h"
#include "tests/common/UserTexts.h"
#include "tests/host/monitor/Geometry.h"
#include "tests/host/support/MainWndBuilder.h"
#include "tests/host/support/MonitorDoubles.h"

namespace suite {
namespace {

using hosttest::BuildMainWnd;
using hosttest::FakeFinder;
using hosttest::FakeLink;
using hosttest::MainWndOverDoubles;

// Builds bbmcfg.txt content with one "Name= value" line per setting, each ending in CR LF. polling
// is in seconds: 7 becomes a 7000 ms timer.
std::string Settings(int contiguous, bool live, bool automatic, int polling = 1) {
  return "Polling Interval= " + std::to_string(polling) + "\r\nContiguous Beams= " + std::to_string(contiguous) +
         "\r\nLive Update= " + (live ? "1" : "0") + "\r\nAutomatic beam fail reset= " + (automatic ? "1" : "0") +
         "\r\n";
}

class MainWndTest : public ::testing::Test {
 protected:
  // Builds the main window over bbmcfg.txt with this content (none: no file).
  void Start(const char* settings) {
    // finder and link point at the doubles BuildMainWnd wired into main. Tests steer discovery and
    // the controller's answers through them while main lives.
    if (settings) files.Put("bbmcfg.txt", settings);
    MainWndOverDoubles built = BuildMainWnd(host, desktop, files);
    finder = built.finder;
    link = built.link;
    main = std::move(built.main);
    ASSERT_TRUE(main->Create());
  }
  void Start(const std::string& settings) { Start(settings.c_str()); }
  // Fires the poll timer on the main window and returns whether the window handled it.
  bool Tick() { return host.FireTimer(main->GetSafeHwnd(), CMainWnd::POLL_TIMER_ID); }
  WindowHandle Alert() const { return host.FindByTitle(texts::ALERT_TITLE); }
  int Invalidations(WindowHandle window) const { return host.Find(window)->invalidations; }
  // The beam lines of the open alert (its close box left out).
  std::vector<LineSegment> BeamLines() {
    RecordingPaintSurface surface = host.Paint(Alert());
    if (surface.calls.empty()) return {};
    std::vector<LineSegment> lines = surface.calls[0].segments;
    lines.resize(lines.size() - 6);
    return lines;
  }
  // Taps the box centre, 25 pixels in on each axis, and delivers the one posted close message.
  // After that the alert window is gone.
  void TapCloseBox() {
    Point box = main->GetBlockedBeams()->GetCloseBox();
    ASSERT_TRUE(host.LButtonUp(Alert(), Point{box.x + 25, box.y + 25}));
    ASSERT_EQ(host.DeliverPosted(), 1);
  }

  SimWindowHost host;
  SimDesktop desktop;
  SimFileSystem files;
  FakeFinder* finder = nullptr;
  FakeLink* link = nullptr;
  std::unique_ptr<CMainWnd> main;
};

// The poll timer is id 999 and runs 1000 ms per polling second. The window is created with no
// style, no size and no owner.
TEST_F(MainWndTest, CreatesAHiddenWindowAndPollsAtTheSetInterval) {
  Start(Settings(3, false, false, 7));
  const SimWindowHost::Window* w = host.Find(main->GetSafeHwnd());
  EXPECT_EQ(w->title, texts::MONITOR_TITLE);
  EXPECT_EQ(w->shape.style, 0u);  // not even WS_VISIBLE: never shown
  EXPECT_EQ(w->shape.exStyle, 0u);
  EXPECT_EQ(w->width, 0);
  EXPECT_EQ(w->height, 0);
  EXPECT_EQ(w->shape.owner, NO_HANDLE);
  EXPECT_EQ(w->classStyle, 0u);
  EXPECT_EQ(w->cursor, ClassCursor::NONE);
  EXPECT_EQ(w->background, ClassBackground::NONE);
  ASSERT_EQ(w->timers.count(999), 1u);
  EXPECT_EQ(w->timers.at(999), 7000u);
  EXPECT_EQ(main->GetSettings().GetContiguousBeams(), 3);
  // The settings are read once, at Create, never at a tick.
  Tick();
  Tick();
  EXPECT_EQ(files.Calls(FileOp::OPEN_READ), 1);
}

// Without the file, polling is every 1000 ms with a threshold of 1, so a single blocked beam, X
// beam 9 of 16, already opens the alert.
TEST_F(MainWndTest, WithoutASettingsFileItPollsEverySecondWithThresholdOne) {
  Start(nullptr);
  EXPECT_EQ(host.Find(main->GetSafeHwnd())->timers.at(999), 1000u);
  link->SetBeams(16, {9}, 12, {});
  Tick();
  EXPECT_NE(Alert(), NO_HANDLE);
}

// Window creation fails before the settings file is opened, and no window is left alive.
TEST(MainWndCreateTest, AWindowThatCannotBeCreatedLeavesNothingRunning) {
  SimWindowHost host;
  SimDesktop desktop;
  SimFileSystem files;
  files.Put("bbmcfg.txt", Settings(1, false, false));
  MainWndOverDoubles built = BuildMainWnd(host, desktop, files);
  host.failCreates = 1;
  EXPECT_FALSE(built.main->Create());
  EXPECT_EQ(files.Calls(FileOp::OPEN_READ), 0);
  EXPECT_EQ(host.LiveWindows(), 0);
}

// Only POLL_TIMER_ID starts a cycle. Timer 5 goes to the default handling, returns false and
// triggers no search.
TEST_F(MainWndTest, OtherTimersGetTheDefaultHandling) {
  Start(Settings(1, false, false));
  host.StartTimer(main->GetSafeHwnd(), 5, 100);
  EXPECT_FALSE(host.FireTimer(main->GetSafeHwnd(), 5));
  EXPECT_EQ(finder->findCalls, 0);
  EXPECT_TRUE(Tick());
  EXPECT_EQ(finder->findCalls, 1);
}

// --- Alert decision table ------------------------------------------------

struct DecisionCase {
  const char* name;
  bool open;       // an alert is open when the tick comes
  bool found;      // this cycle finds a run
  bool automatic;  // automatic reset
  bool openAfter;
  bool refreshed;  // the open window received this cycle's beams
};
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

class AlertDecisionTest : public MainWndTest, public ::testing::WithParamInterface<DecisionCase> {};

// Threshold 2, live update on. An alert opened beforehand comes from X beams 4 and 5. In this
// cycle, X beams 10 and 11 reach the threshold, while beam 10 alone is too short.
TEST_P(AlertDecisionTest, OpensRefreshesOrClosesTheAlert) {
  const DecisionCase& c = GetParam();
  Start(Settings(2, /*live=*/true, c.automatic));
  WindowHandle before = NO_HANDLE;
  if (c.open) {
    link->SetBeams(16, {4, 5}, 12, {});
    Tick();
    before = Alert();
    ASSERT_NE(before, NO_HANDLE);
  }
  // This cycle: a run of two (X beams 10, 11) or a single beam that is too short.
  if (c.found) {
    link->SetBeams(16, {10, 11}, 12, {});
  } else {
    link->SetBeams(16, {10}, 12, {});
  }
  const int invalidationsBefore = c.open ? Invalidations(before) : 0;
  Tick();
  WindowHandle after = Alert();
  EXPECT_EQ(after != NO_HANDLE, c.openAfter);
  EXPECT_EQ(main->GetBlockedBeams() != nullptr, c.openAfter);
  if (c.open && c.openAfter) {
    EXPECT_EQ(after, before) << "an open alert is refreshed, never created again";
  }
  if (c.openAfter) {
    if (c.open) {
      EXPECT_EQ(Invalidations(after), invalidationsBefore + (c.refreshed ? 1 : 0));
    }
    // The window shows this cycle's beams: X beam 10 (and 11 when found).
    std::vector<LineSegment> lines = BeamLines();
    ASSERT_EQ(lines.size(), c.found ? 10u : 5u);
    // X beam 10 of 16 lies at 10 x 1018 / 15 = 678.67, truncated to 678.
    EXPECT_EQ(lines[0].from.x, static_cast<int>(10 * (1018.0 / 15)));
  }
  if (c.open && !c.openAfter) {
    EXPECT_FALSE(host.Find(before)->alive);
  }
  EXPECT_EQ(host.callsOnDeadWindows, 0);
}

// A found run opens an alert or refreshes the open one. When no run is found, an open alert closes
// only under automatic reset; otherwise it is refreshed with the shorter set. With nothing open
// and no run, nothing opens.
INSTANTIATE_TEST_SUITE_P(
    Table, AlertDecisionTest,
    ::testing::Values(DecisionCase{"ClosedNotFoundManual", false, false, false, false, false},
                      DecisionCase{"ClosedNotFoundAutomatic", false, false, true, false, false},
                      DecisionCase{"ClosedFoundManualOpens", false, true, false, true, true},
                      DecisionCase{"ClosedFoundAutomaticOpens", false, true, true, true, true},
                      DecisionCase{"OpenFoundManualRefreshes", true, true, false, true, true},
                      DecisionCase{"OpenFoundAutomaticRefreshes", true, true, true, true, true},
                      DecisionCase{"OpenNotFoundAutomaticResets", true, false, true, false, false},
                      DecisionCase{"OpenNotFoundManualShowsFewerBeams", true, false, false, true, true}));

// With threshold 1 and every beam clear again, the alert stays open, draws no beam lines and is
// the same window, until the user taps it.
TEST_F(MainWndTest, LiveUpdateOnWithoutResetKeepsAnEmptyAlertUntilTapped) {
  Start(Settings(1, true, false));
  link->SetBeams(16, {3}, 12, {});
  Tick();
  WindowHandle alert = Alert();
  link->SetBeams(16, {}, 12, {});
  Tick();
  Tick();
  EXPECT_EQ(Alert(), alert);
  EXPECT_TRUE(BeamLines().empty());
  TapCloseBox();
  EXPECT_EQ(Alert(), NO_HANDLE);
  EXPECT_EQ(main->GetBlockedBeams(), nullptr);
}

// With live update off, each tick while an alert is open skips the whole cycle (no search, no
// open, no request) and still returns true. The window keeps the single invalidation from its
// opening. Polling resumes once the alert is closed.
TEST_F(MainWndTest, LiveUpdateOffWithAnOpenAlertLeavesTheControllerAlone) {
  Start(Settings(1, /*live=*/false, /*automatic=*/true));
  link->SetBeams(16, {3}, 12, {});
  Tick();
  WindowHandle alert = Alert();
  ASSERT_NE(alert, NO_HANDLE);
  const int opens = link->opens, requests = link->requests, finds = finder->findCalls;
  link->SetBeams(16, {}, 12, {});  // the blockage is gone, automatic reset is on
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Tick());
  EXPECT_EQ(link->opens, opens);
  EXPECT_EQ(link->requests, requests);
  EXPECT_EQ(finder->findCalls, finds);
  EXPECT_EQ(Alert(), alert);
  EXPECT_EQ(Invalidations(alert), 1);
  // Once the user has closed it, the ticks poll again.
  TapCloseBox();
  Tick();
  EXPECT_EQ(link->opens, opens + 1);
}

// Automatic reset destroys the first window. A later blockage, Y beam 7, creates a new window with
// another handle, and no call reaches the dead one.
TEST_F(MainWndTest, AutomaticResetClosesAndANewBlockageOpensANewWindow) {
  Start(Settings(1, true, true));
  link->SetBeams(16, {3}, 12, {});
  Tick();
  WindowHandle first = Alert();
  link->SetBeams(16, {}, 12, {});
  Tick();
  EXPECT_EQ(Alert(), NO_HANDLE);
  EXPECT_FALSE(host.Find(first)->alive);
  link->SetBeams(16, {}, 12, {7});
  Tick();
  WindowHandle second = Alert();
  EXPECT_NE(second, NO_HANDLE);
  EXPECT_NE(second, first);
  EXPECT_EQ(host.callsOnDeadWindows, 0);
}

// The tap closes the window, but the blocked beam remains, so the next tick creates a fresh
// window.
TEST_F(MainWndTest, ClosedByTheUserWhileTheBlockageStaysItOpensAgainAtTheNextTick) {
  Start(Settings(1, false, false));
  link->SetBeams(16, {3}, 12, {});
  Tick();
  WindowHandle first = Alert();
  TapCloseBox();
  EXPECT_FALSE(host.Find(first)->alive);
  EXPECT_EQ(main->GetBlockedBeams(), nullptr);
  Tick();
  EXPECT_NE(Alert(), NO_HANDLE);
  EXPECT_NE(Alert(), first);
}

// The failed creation leaves GetBlockedBeams null. Because no alert counts as open, the next tick
// polls the controller even with live update off.
TEST_F(MainWndTest, AnAlertThatCannotBeCreatedIsTriedAgainAtTheNextTick) {
  Start(Settings(1, false, false));
  link->SetBeams(16, {3}, 12, {});
  host.failCreates = 1;
  Tick();
  EXPECT_EQ(main->GetBlockedBeams(), nullptr);
  EXPECT_EQ(Alert(), NO_HANDLE);
  const int opens = link->opens;
  Tick();  // live update is off, yet the controller is asked: no alert is open
  EXPECT_EQ(link->opens, opens + 1);
  EXPECT_NE(Alert(), NO_HANDLE);
  EXPECT_EQ(main->GetBlockedBeams()->GetSafeHwnd(), Alert());
}

// --- Run detection through a whole cycle ----------------------------------

struct RunCase {
  const char* name;
  int threshold;
  int nX;
  std::vector<int> blockedX;
  int nY;
  std::vector<int> blockedY;
  bool alert;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RunDetectionTest : public MainWndTest, public ::testing::WithParamInterface<RunCase> {};

// The bits are unpacked into one sequence, X beams then Y beams, and runs are counted across it. X
// 14 and 15 followed by Y 0 and 1 make four in a row, but a clear X 15 breaks the run.
TEST_P(RunDetectionTest, OpensTheAlertExactlyWhenARunReachesTheThreshold) {
  const RunCase& c = GetParam();
  Start(Settings(c.threshold, false, false));
  link->SetBeams(c.nX, c.blockedX, c.nY, c.blockedY);
  Tick();
  EXPECT_EQ(Alert() != NO_HANDLE, c.alert);
}

// 16 + 12 = 28 beams, so a threshold of 28 is reached only with all of them blocked, and 29 never
// is. An axis with zero beams adds nothing, and the other axis forms runs alone. In the largest
// case, bit 255 + 254 = 509 lies in record 509 / 32 = 15.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunDetectionTest,
    ::testing::Values(RunCase{"CarriedFromLastXIntoFirstY", 4, 16, {14, 15}, 12, {0, 1}, true},
                      RunCase{"BrokenAcrossTheAxes", 4, 16, {14}, 12, {0, 1}, false},
                      RunCase{"OneShortBrokenByAClearBeam", 4, 16, {2, 3, 4, 6, 7, 8}, 12, {}, false},
                      RunCase{"ExactlyTheThreshold", 4, 16, {2, 3, 4, 5}, 12, {}, true},
                      RunCase{"ThresholdOneAnySingleBeam", 1, 16, {}, 12, {11}, true},
                      RunCase{"ThresholdOneNothingBlocked", 1, 16, {}, 12, {}, false},
                      RunCase{"ThresholdAboveAllBeams",
                              29,
                              16,
                              {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                              12,
                              {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                              false},
                      RunCase{"ThresholdEqualToAllBeams",
                              28,
                              16,
                              {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                              12,
                              {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                              true},
                      RunCase{"NoXBeams", 2, 0, {}, 12, {4, 5}, true},
                      RunCase{"NoYBeams", 2, 16, {4, 5}, 0, {}, true},
                      RunCase{"NoBeamsAtAll", 1, 0, {}, 0, {}, false},
                      // 255 + 255 beams: the last Y beam is bit 509, in record 15.
                      RunCase{"LastOfTheLargestController", 1, 255, {}, 255, {254}, true},
                      RunCase{"FirstYAfterARecordBoundary", 2, 31, {30}, 5, {0}, true}));

TEST_F(MainWndTest, UnpacksTheBitsXBeamsFirstThenYBeams) {
  // 32 X and 24 Y beams: X beam 31 is the last bit of record 0, Y beam 0 the
  // first bit of record 1.
  Start(Settings(1, false, false));
  // Y beam 0 lands on the top edge and Y beam 23 on the bottom edge because the Y spacing is 762 /
  // 23.
  link->SetBeams(32, {31}, 24, {0, 23});
  Tick();
  std::vector<LineSegment> lines = BeamLines();
  ASSERT_EQ(lines.size(), 15u);
  // X beam 31 at 31 x 1018 / 31, which in doubles is just under 1018.
  EXPECT_EQ(lines[0], (LineSegment{{1017, 0}, {1017, 762}}));
  EXPECT_EQ(lines[5], (LineSegment{{0, 0}, {1018, 0}}));       // Y beam 0 on the top edge
  EXPECT_EQ(lines[10], (LineSegment{{0, 762}, {1018, 762}}));  // Y beam 23 on the bottom edge
}

// --- Discovery and the link -------------------------------------------------

struct DiscoveryCase {
  const char* name;
  std::int32_t found;
  bool give;
  const char* controllerName;
  std::int32_t type;
  bool usable;
};
void PrintTo(const DiscoveryCase& c, std::ostream* os) { *os << c.name; }

class DiscoveryTest : public MainWndTest, public ::testing::WithParamInterface<DiscoveryCase> {};

// Every search passes flags 7. A controller is usable only with a positive count, an entry given
// back, a non-empty name and a type from 10 to 13. Once usable, later ticks open the link without
// searching again.
TEST_P(DiscoveryTest, UsesOnlyAFoundControllerOfType10To13) {
  const DiscoveryCase& c = GetParam();
  Start(Settings(1, false, false));
  finder->found = c.found;
  finder->give = c.give;
  finder->controller.SetName(c.controllerName);
  finder->controller.SetType(c.type);
  link->SetBeams(16, {}, 12, {});
  Tick();
  Tick();
  Tick();
  EXPECT_EQ(finder->lastFlags, 7u);
  EXPECT_EQ(main->IsControllerReady(), c.usable);
  // A usable controller is searched for once; any other searches again at every tick.
  EXPECT_EQ(finder->findCalls, c.usable ? 1 : 3);
  EXPECT_EQ(link->opens, c.usable ? 3 : 0);
  if (c.usable) {
    EXPECT_EQ(link->lastOpened.GetName(), c.controllerName);
  }
}

INSTANTIATE_TEST_SUITE_P(Controllers, DiscoveryTest,
                         ::testing::Values(DiscoveryCase{"NothingFound", 0, true, "COM1", 13, false},
                                           DiscoveryCase{"NegativeCount", -1, true, "COM1", 13, false},
                                           DiscoveryCase{"EntryNotGiven", 1, false, "COM1", 13, false},
                                           DiscoveryCase{"EmptyDescriptor", 1, true, "", 13, false},
                                           DiscoveryCase{"Type9", 1, true, "COM2", 9, false},
                                           DiscoveryCase{"Type14", 1, true, "COM2", 14, false},
                                           DiscoveryCase{"TypeUnknown", 1, true, "COM2", 9999, false},
                                           DiscoveryCase{"Type10", 1, true, "Driver", 10, true},
                                           DiscoveryCase{"Type11", 2, true, "COM3", 11, true},
                                           DiscoveryCase{"Type12", 1, true, "Driver", 12, true},
                                           DiscoveryCase{"Type13", 1, true, "COM8", 13, true}));

// A ready controller is kept even when opening fails: two ticks give one search and two opens. A
// failed open is neither closed nor followed by a request.
TEST_F(MainWndTest, OnceReadyItKeepsTheControllerEvenWhenOpeningFails) {
  Start(Settings(1, false, false));
  link->openResult = false;
  Tick();
  Tick();
  EXPECT_EQ(finder->findCalls, 1);
  EXPECT_EQ(link->opens, 2);
  EXPECT_EQ(link->closes, 0);  // a failed open is not closed
  EXPECT_EQ(link->requests, 0);
}

// Each cycle asks for the counts first, then the states. The first tick fails at the counts (1
// request). The second gets the counts and fails at the states (requests 2 and 3). Each failure
// closes the link and opens no alert.
TEST_F(MainWndTest, AFailedRequestClosesTheLinkAndEndsTheCycle) {
  Start(Settings(1, false, false));
  link->SetBeams(16, {1}, 12, {});
  link->failCounts = true;
  Tick();
  EXPECT_EQ(link->requests, 1);
  EXPECT_EQ(link->closes, 1);
  EXPECT_EQ(Alert(), NO_HANDLE);
  link->failCounts = false;
  link->failStates = true;
  Tick();
  EXPECT_EQ(link->requests, 3);
  EXPECT_EQ(link->closes, 2);
  EXPECT_EQ(Alert(), NO_HANDLE);
  link->failStates = false;
  Tick();
  EXPECT_EQ(link->closes, 3);  // opened and closed in every cycle
  EXPECT_NE(Alert(), NO_HANDLE);
}

// onOpen fires a nested tick while the cycle is inside the link's open. That tick does not start a
// second cycle, so there is one open, one close and the alert still appears.
TEST_F(MainWndTest, ATickDuringACycleDoesNotStartASecondOne) {
  // A message box shown from inside the cycle dispatches timer messages.
  Start(Settings(1, true, false));
  link->SetBeams(16, {3}, 12, {});
  link->onOpen = [&] { Tick(); };
  Tick();
  EXPECT_EQ(link->opens, 1);
  EXPECT_EQ(link->closes, 1);
  EXPECT_NE(Alert(), NO_HANDLE);
}

// An exception thrown inside a cycle (an allocation that fails, say) goes to
// the window procedure, which swallows it; the next tick must poll again.
struct ThrowCase {
  const char* name;
  bool inDiscovery;  // else when the link opens
};
void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

class ThrowingCycleTest : public MainWndTest, public ::testing::WithParamInterface<ThrowCase> {};

// failOnce throws only on its first call. After the exception leaves Tick, the next tick runs a
// whole cycle. When discovery threw, the search is repeated; when the open threw, the controller
// already found is kept and only the open is repeated.
TEST_P(ThrowingCycleTest, TheNextTickPollsAgain) {
  Start(Settings(1, true, false));
  link->SetBeams(16, {3}, 12, {});
  bool throwNow = true;
  auto failOnce = [&] {
    if (!throwNow) return;
    throwNow = false;
    throw std::bad_alloc();
  };
  (GetParam().inDiscovery ? finder->onFind : link->onOpen) = failOnce;
  EXPECT_THROW(Tick(), std::bad_alloc);
  EXPECT_EQ(Alert(), NO_HANDLE);
  const int finds = finder->findCalls;
  const int opens = link->opens;
  Tick();
  EXPECT_EQ(finder->findCalls, GetParam().inDiscovery ? finds + 1 : finds);
  EXPECT_EQ(link->opens, opens + 1);
  EXPECT_NE(Alert(), NO_HANDLE);
}

INSTANTIATE_TEST_SUITE_P(Where, ThrowingCycleTest,
                         ::testing::Values(ThrowCase{"InDiscovery", true}, ThrowCase{"WhenTheLinkOpens", false}),
                         [](const ::testing::TestParamInfo<ThrowCase>& row) {
                           return std::string(row.param.name);
                         });

// --- End of session ---------------------------------------------------------

struct EndSessionCase {
  const char* name;
  bool ending;
};
void PrintTo(const EndSessionCase& c, std::ostream* os) { *os << c.name; }

class EndSessionTest : public MainWndTest, public ::testing::WithParamInterface<EndSessionCase> {};

// EndSession with either flag sends one close message. The alert is destroyed first and clears the
// main window's pointer, then the main window goes and the loop quits with code 0. Resetting main
// afterwards makes no call on a dead window.
TEST_P(EndSessionTest, ClosesTheProgramWhateverTheFlagSays) {
  Start(Settings(1, false, false));
  link->SetBeams(16, {3}, 12, {});
  Tick();
  WindowHandle alert = Alert();
  WindowHandle window = main->GetSafeHwnd();
  EXPECT_TRUE(host.EndSession(window, GetParam().ending));
  EXPECT_EQ(host.closeMessagesSent, 1);
  // The alert goes first and tells the main window; then the loop ends.
  EXPECT_FALSE(host.Find(alert)->alive);
  EXPECT_EQ(main->GetBlockedBeams(), nullptr);
  EXPECT_FALSE(host.Find(window)->alive);
  EXPECT_EQ(host.quitCode, 0);
  main.reset();
  EXPECT_EQ(host.callsOnDeadWindows, 0);
}

INSTANTIATE_TEST_SUITE_P(Flags, EndSessionTest,
                         ::testing::Values(EndSessionCase{"SessionEnds", true},
                                           EndSessionCase{"SessionGoesOn", false}));

// Destroying the CMainWnd object destroys its own window and the open alert, and makes no call on
// either after it is gone.
TEST_F(MainWndTest, DestroyingTheObjectTakesAnOpenAlertAlong) {
  Start(Settings(1, false, false));
  link->SetBeams(16, {3}, 12, {});
  Tick();
  WindowHandle alert = Alert();
  WindowHandle window = main->GetSafeHwnd();
  main.reset();
  EXPECT_FALSE(host.Find(alert)->alive);
  EXPECT_FALSE(host.Find(window)->alive);
  EXPECT_EQ(host.callsOnDeadWindows, 0);
}

}  // namespace
}  // namespace suite
