// Fault sweep of the configurator from program start: the panel with the
// install run, the dual-monitor and the beeper dialog its words open, and the
// launcher runs it asks for.
#include <memory>
#include <string>

#include "configurator/ConfiguratorApp.h"
#include "configurator/ConfiguratorDialogs.h"
#include "configurator/ConfiguratorRes.h"
#include "configurator/LauncherWait.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimVersionSource.h"
#include "tests/host/sweep/Sweep.h"
#include "tests/host/support/DialogWorld.h"

namespace suite {
namespace {

const char* const MONITOR_SETTINGS = "Polling Interval= 10\r\nContiguous Beams= 3\r\nLive Update= 1\r\n";
const char* const BEEPER_SETTINGS = "Beep mode= 1\r\nBeep Duration= 20\r\nBeep Frequency= 10\r\n";
const std::string SERIAL = "SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\RYXSERIAL\\s1";

// The panel waits for at most two launcher runs (all stopped, the monitor
// started), each wait giving up after LAUNCHER_WAIT_MS.
constexpr std::uint64_t PANEL_BOUND_MS = 2 * LAUNCHER_WAIT_MS;

class PanelRun : public SweepRun, public hosttest::DialogWorld {
 public:
  PanelRun() {
    for (const char* program : {"launcher.exe", "lumwatch.exe", "6150beep.exe", "ryxcfg.exe"}) {
      files.Put(program, "MZ");
    }
    files.Put("bbmcfg.txt", MONITOR_SETTINGS);
    files.Put("Beepcfg.txt", BEEPER_SETTINGS);
    processes.Add("ryxcfg.exe");
    processes.Add("lumwatch.exe");
    registry.CreateKey(SERIAL + "\\Control");
    registry.PutDword(SERIAL + "\\Device Parameters", "WindowsMonitorNumber", 1);
    processes.onStarted = [this](std::uint32_t pid, const std::string& name) {
      if (name == "launcher.exe") clock.After(2500, [this, pid] { processes.End(pid); });
    };
    // The user closes the dual-monitor dialog, then the beeper dialog.
    for (int i = 0; i < 2; ++i) {
      host.script.push_back([](CDialog& d, SimDialogView& v) { v.ClickButton(d, ID_CANCEL_COMMAND); });
    }
  }
  std::vector<Port> Ports() override {
    return {{"file", &files.Faults(), os_error::SHARING_VIOLATION},
            {"registry", &registry.Faults(), 0},
            {"process", &processes.Faults(), os_error::ACCESS_DENIED},
            {"window", &host.Faults(), 0}};
  }
  void Play() override {
    CConfiguratorDialogs dialogs(platform, processes, registry);
    CConfiguratorApp app(platform, processes, host, dialogs, osVersion);
    EXPECT_FALSE(app.InitInstance("BMINSTALL DUALCONFIG BEEPCONFIG"));
  }
  void CheckEnd() override {
    EXPECT_EQ(files.OpenHandles(), 0u);
    EXPECT_TRUE(registry.OpenHandles().empty());
    EXPECT_EQ(processes.openTokens, 0);
    EXPECT_LE(clock.Elapsed(), PANEL_BOUND_MS);
    for (const auto& run : host.runs) {
      EXPECT_TRUE(run->ended) << "dialog " << run->templateId << " never ended";
      EXPECT_FALSE(run->stopped) << "dialog " << run->templateId << " kept ticking";
    }
    // Nothing was applied: the settings stay as they were.
    EXPECT_EQ(files.Content("bbmcfg.txt"), MONITOR_SETTINGS);
    EXPECT_EQ(files.Content("Beepcfg.txt"), BEEPER_SETTINGS);
  }
  void CheckClean() override {
    ASSERT_EQ(host.runs.size(), 3u);
    EXPECT_EQ(host.runs[1]->templateId, IDD_DUAL_MONITOR);
    EXPECT_EQ(host.runs[2]->templateId, IDD_BEEPER_CONFIG);
    EXPECT_FALSE(processes.starts.empty());
  }

  SimRegistry registry;
  SimVersionSource versions;
  COsVersion osVersion{versions};
};

TEST(PanelSweepTest, EveryCallFromStartToCloseFailing) {
  Sweep("configurator panel", [] { return std::make_unique<PanelRun>(); });
}

}  // namespace
}  // namespace suite
