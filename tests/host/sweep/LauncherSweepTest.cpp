// Fault sweep of the launcher's modes, with the monitor and the beeper
// program running when it starts.
#include <memory>
#include <string>

#include "launcher/LauncherApp.h"
#include "launcher/LauncherDlg.h"
#include "launcher/LauncherRes.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "tests/host/sweep/Sweep.h"
#include "tests/host/support/DialogWorld.h"

namespace suite {
namespace {

// The longest a mode may run: the beeper program's wait runs out after 60
// ticks, the monitor's start count-down takes 30, plus the steps between.
constexpr std::uint64_t LAUNCHER_BOUND_MS = (60 + 30 + 15) * CLauncherDlg::TIMER_INTERVAL_MS;

class LauncherRun : public SweepRun, public hosttest::DialogWorld {
 public:
  explicit LauncherRun(std::string mode) : m_strMode(std::move(mode)) {
    files.Put("lumwatch.exe", "MZ");
    files.Put("6150beep.exe", "MZ");
    processes.Add("lumwatch.exe");
    processes.Add("6150beep.exe");
    // A started beeper program ends by itself after a while.
    processes.onStarted = [this](std::uint32_t pid, const std::string& name) {
      if (name == "6150beep.exe") clock.After(1500, [this, pid] { processes.End(pid); });
    };
  }
  std::vector<Port> Ports() override {
    return {{"file", &files.Faults(), os_error::SHARING_VIOLATION},
            {"process", &processes.Faults(), os_error::ACCESS_DENIED},
            {"window", &host.Faults(), 0}};
  }
  void Play() override {
    CLauncherApp app(platform, processes, host, version);
    EXPECT_FALSE(app.InitInstance(m_strMode));
  }
  void CheckEnd() override {
    EXPECT_EQ(files.OpenHandles(), 0u);
    EXPECT_EQ(processes.openTokens, 0);
    EXPECT_LE(clock.Elapsed(), LAUNCHER_BOUND_MS);
    for (const auto& run : host.runs) {
      EXPECT_TRUE(run->ended) << "dialog " << run->templateId << " never ended";
      EXPECT_FALSE(run->stopped) << "dialog " << run->templateId << " kept ticking";
      EXPECT_FALSE(run->idled) << "dialog " << run->templateId << " sat waiting for a user";
    }
    // Never a second monitor, whatever failed; and a stop is "[ OK ]" only
    // when the process was ended.
    EXPECT_LE(processes.CountRunning("lumwatch.exe"), 1);
    EXPECT_LE(processes.CountRunning("6150beep.exe"), 1);
    std::size_t stopsOk = 0;
    for (const auto& run : host.runs) {
      for (const std::string& line : run->history[IDC_STATUS_LINE]) {
        if (line.rfind("Stopping", 0) == 0 && line.find("[ OK ]") != std::string::npos) ++stopsOk;
      }
    }
    EXPECT_EQ(stopsOk, processes.terminated.size() - processes.Faults().Fired(ProcessOp::TERMINATE));
    // A timer that cannot be started costs the mode nothing of its work.
    if (host.Faults().Fired(DialogOp::START_TIMER) != 0) CheckWorkDone();
  }
  void CheckClean() override {
    EXPECT_FALSE(host.runs.empty());
    CheckWorkDone();
  }
  // Every mode stops what runs; all but 4 start something too, and leave
  // one monitor running.
  void CheckWorkDone() {
    EXPECT_EQ(processes.terminated.size(), 2u);
    EXPECT_EQ(processes.starts.empty(), m_strMode == "4");
    EXPECT_EQ(processes.CountRunning("lumwatch.exe"), m_strMode == "4" ? 0 : 1);
  }

 private:
  std::string m_strMode;
};

class LauncherSweepTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LauncherSweepTest, EveryCallOfTheModeFailing) {
  std::string mode = GetParam();
  Sweep("launcher mode " + mode, [mode] { return std::make_unique<LauncherRun>(mode); });
}

INSTANTIATE_TEST_SUITE_P(Modes, LauncherSweepTest, ::testing::Values("1", "2", "3", "4"));

}  // namespace
}  // namespace suite
