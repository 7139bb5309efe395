// The status window's timer over a whole run of each mode, in virtual time
// with the sim dialog host.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "launcher/LauncherDlg.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "tests/host/support/DialogWorld.h"

namespace suite {
namespace {

// The clock the window sees: onSleep runs at the start of each of its pauses.
class WatchedClock : public IClock {
 public:
  explicit WatchedClock(SimClock& clock) : m_clock(clock) {}
  std::uint32_t GetTickCount() override { return m_clock.GetTickCount(); }
  void Sleep(std::uint32_t milliseconds) override {
    if (onSleep) onSleep();
    m_clock.Sleep(milliseconds);
  }
  std::function<void()> onSleep;

 private:
  SimClock& m_clock;
};

// The status window, with afterHandler run after its opening and after each
// of its ticks.
class WatchedLauncherDlg : public CLauncherDlg {
 public:
  using CLauncherDlg::CLauncherDlg;
  bool OnInitDialog() override {
    bool focus = CLauncherDlg::OnInitDialog();
    afterHandler();
    return focus;
  }
  void OnTimer(unsigned id) override {
    CLauncherDlg::OnTimer(id);
    afterHandler();
  }
  std::function<void()> afterHandler;
};

const std::vector<std::string> NO_PROGRAMS = {};
const std::vector<std::string> BOTH = {"lumwatch.exe", "6150beep.exe"};
const std::vector<std::string> MONITOR = {"lumwatch.exe"};
const std::vector<std::string> BEEPER = {"6150beep.exe"};
constexpr int NEVER = -1;         // a started beeper program runs until it is ended
constexpr int CANNOT_START = -2;  // the beeper program's file is there but does not start

enum class Pauses { NONE, SOME };  // pauses of a second within the run's ticks
enum class Ending { CLOSES_ITSELF, USER_PRESSES_ESCAPE };

// One run of a mode: the program files in the folder, the processes running
// before the launcher starts, and how long a started beeper program runs.
struct TimerStateCase {
  const char* name;
  std::string args;
  std::vector<std::string> files;
  std::vector<std::string> running;
  int beeperRunsMs;
  Pauses pauses;
  Ending ending;
};
void PrintTo(const TimerStateCase& c, std::ostream* os) { *os << c.name; }

class LauncherTimerStateTest : public ::testing::TestWithParam<TimerStateCase>, public hosttest::DialogWorld {};

// After the opening and after every tick, timer 0 runs with its interval,
// due one interval after the tick's end, unless a close has been asked
// for, when it is off; the idle window's timer runs on for the blink. It is
// off whenever a tick pauses or shows a box, and when the window has ended.
TEST_P(LauncherTimerStateTest, RunsExactlyWhenATickIsDue) {
  const TimerStateCase& c = GetParam();
  for (const std::string& name : c.files) files.Put(name, "MZ");
  for (const std::string& name : c.running) processes.Add(name);
  if (c.beeperRunsMs == CANNOT_START) processes.unstartable.insert("6150beep.exe");
  processes.onStarted = [&](std::uint32_t pid, const std::string& name) {
    if (name == "6150beep.exe" && c.beeperRunsMs >= 0) {
      clock.After(static_cast<std::uint32_t>(c.beeperRunsMs), [this, pid] { processes.End(pid); });
    }
  };
  WatchedClock watchedClock(clock);
  Platform watched{files, watchedClock, desktop, desktop};
  WatchedLauncherDlg dialog(watched, processes);
  dialog.SetArgs(c.args);
  auto main = [this]() -> SimDialogView& { return *host.runs.at(0); };

  int armed = 0;
  int closing = 0;
  int pauses = 0;
  dialog.afterHandler = [&] {
    SimDialogView& view = main();
    if (view.closePending) {
      ++closing;
      EXPECT_TRUE(view.timers.empty()) << "a close was asked for at " << clock.Elapsed() << " ms";
      return;
    }
    ++armed;
    ASSERT_EQ(view.timers.size(), 1u) << "at " << clock.Elapsed() << " ms";
    const auto& timer = *view.timers.begin();
    EXPECT_EQ(timer.first, CLauncherDlg::TIMER_ID);
    EXPECT_EQ(timer.second.milliseconds, CLauncherDlg::TIMER_INTERVAL_MS);
    EXPECT_EQ(timer.second.due, clock.Elapsed() + CLauncherDlg::TIMER_INTERVAL_MS)
        << "at " << clock.Elapsed() << " ms";
  };
  watchedClock.onSleep = [&] {
    ++pauses;
    EXPECT_TRUE(main().timers.empty()) << "a pause at " << clock.Elapsed() << " ms";
  };
  desktop.onBox = [&](const SimDesktop::Box& box) {
    EXPECT_TRUE(main().timers.empty()) << "the box " << box.text;
  };
  int ticks = 0;
  host.beforeTick = [&](CDialog& shown, SimDialogView&) {
    if (c.ending == Ending::USER_PRESSES_ESCAPE && ++ticks == 5)
      shown.OnCommand(ID_CANCEL_COMMAND, 0);  // the user presses Escape
  };

  host.RunModal(dialog, NO_HANDLE);

  EXPECT_TRUE(main().ended);
  EXPECT_FALSE(main().stopped);
  EXPECT_GT(armed, 0);
  EXPECT_EQ(closing, c.ending == Ending::CLOSES_ITSELF ? 1 : 0);
  EXPECT_EQ(pauses > 0, c.pauses == Pauses::SOME);
  EXPECT_TRUE(main().timers.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LauncherTimerStateTest,
    ::testing::Values(
        TimerStateCase{"Mode1EndsBothThenCountsDown", "1", BOTH, BOTH, 1500, Pauses::SOME, Ending::CLOSES_ITSELF},
        TimerStateCase{"Mode2RestartsTheMonitor", "2", BOTH, MONITOR, 2500, Pauses::SOME, Ending::CLOSES_ITSELF},
        TimerStateCase{"Mode2BeeperNeverEnds", "2", BOTH, NO_PROGRAMS, NEVER, Pauses::SOME, Ending::CLOSES_ITSELF},
        TimerStateCase{"Mode2BeeperCannotBeStarted", "2", BOTH, MONITOR, CANNOT_START, Pauses::SOME,
                       Ending::CLOSES_ITSELF},
        TimerStateCase{"Mode3HandsOverToTheMonitor", "3", BOTH, MONITOR, 1500, Pauses::SOME,
                       Ending::CLOSES_ITSELF},
        TimerStateCase{"Mode3BeeperCannotBeStartedNoMonitor", "3", BOTH, NO_PROGRAMS, CANNOT_START, Pauses::NONE,
                       Ending::CLOSES_ITSELF},
        TimerStateCase{"Mode4EndsBoth", "4", BOTH, BOTH, 1500, Pauses::SOME, Ending::CLOSES_ITSELF},
        TimerStateCase{"Mode1WithoutMonitorFile", "1", BEEPER, NO_PROGRAMS, 1500, Pauses::NONE,
                       Ending::CLOSES_ITSELF},
        TimerStateCase{"Args12ShowHelp", "12", BOTH, NO_PROGRAMS, 1500, Pauses::NONE, Ending::CLOSES_ITSELF},
        TimerStateCase{"Mode3WithNeitherFileIdles", "3", NO_PROGRAMS, NO_PROGRAMS, 1500, Pauses::NONE,
                       Ending::USER_PRESSES_ESCAPE}),
    [](const ::testing::TestParamInfo<TimerStateCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace suite
