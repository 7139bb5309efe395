// Fault sweep of the dual-monitor mapping dialog: opened on two screens,
// swapped, applied, the restart declined or accepted, closed.
#include <memory>
#include <string>

#include "configurator/ConfiguratorRes.h"
#include "configurator/DualMonitorDlg.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimRegistry.h"
#include "tests/host/sweep/Sweep.h"
#include "tests/host/support/DialogWorld.h"

namespace suite {
namespace {

const std::string SERIAL = "SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\RYXSERIAL\\s1";
const std::string USB = "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a41\\u1";
const char* const VALUE = "WindowsMonitorNumber";

class DualMonitorRun : public SweepRun, public hosttest::DialogWorld {
 public:
  // Two monitors are set up, and each screen gets a Control key and a monitor number: 1 for the
  // serial screen, 2 for the USB one (chosen by comparing addresses with &SERIAL). One message-box
  // answer is queued for the restart question.
  explicit DualMonitorRun(bool restart) : m_bRestart(restart) {
    desktop.monitors = 2;
    for (const std::string* path : {&SERIAL, &USB}) {
      registry.CreateKey(*path + "\\Control");
      registry.PutDword(*path + "\\Device Parameters", VALUE, path == &SERIAL ? 1 : 2);
    }
    desktop.boxAnswers = {restart ? mb::ID_YES : mb::ID_NO};  // the restart question
  }
  // Registry and window calls fail with code 0, process calls with access denied; the sweep fails
  // each call of each port in turn.
  std::vector<Port> Ports() override {
    return {{"registry", &registry.Faults(), 0},
            {"process", &processes.Faults(), os_error::ACCESS_DENIED},
            {"window", &host.Faults(), 0}};
  }
  void Play() override {
    CDualMonitorDlg dialog(platform, registry, processes);
    // Order matters: the swap must come before Apply so that the swapped numbers are written, and
    // Cancel then closes the dialog.
    host.script.push_back([](CDialog& d, SimDialogView& v) { v.ClickButton(d, IDC_SWAP_BUTTON); });
    host.script.push_back([](CDialog& d, SimDialogView& v) { v.ClickButton(d, IDC_APPLY_BUTTON); });
    host.script.push_back([](CDialog& d, SimDialogView& v) { v.ClickButton(d, ID_CANCEL_COMMAND); });
    host.RunModal(dialog, NO_HANDLE);
  }
  // Only a 4-byte value counts, read through its first byte; a missing or differently sized value
  // gives 0, which fails the 1-or-2 check below.
  std::uint32_t Number(const std::string& path) const {
    auto value = registry.GetValue(path + "\\Device Parameters", VALUE);
    return value && value->data.size() == 4 ? value->data[0] : 0;
  }
  void CheckEnd() override {
    EXPECT_TRUE(registry.OpenHandles().empty());
    EXPECT_EQ(processes.openTokens, 0);
    // Under a fault the restart may not happen, so this bounds the reboots rather than requiring
    // one.
    EXPECT_LE(processes.reboots, m_bRestart ? 1 : 0);
    for (const auto& run : host.runs) {
      EXPECT_TRUE(run->ended) << "dialog " << run->templateId << " never ended";
      EXPECT_FALSE(run->stopped) << "dialog " << run->templateId << " kept ticking";
    }
    // Each number is one the dialog offers, never a torn value.
    for (const std::string* path : {&SERIAL, &USB}) {
      std::uint32_t n = Number(*path);
      EXPECT_TRUE(n == 1 || n == 2) << *path << ": " << n;
    }
  }
  // In the clean run the swap exchanged the numbers, serial 1→2 and USB 2→1, and an accepted
  // restart rebooted once with the privilege enabled.
  void CheckClean() override {
    EXPECT_EQ(Number(SERIAL), 2u);
    EXPECT_EQ(Number(USB), 1u);
    EXPECT_EQ(processes.rebootsWithPrivilegeEnabled, m_bRestart ? 1 : 0);
  }

  SimRegistry registry;

 private:
  bool m_bRestart;
};

// Swept twice: once with the restart declined, once with it accepted.
TEST(DualMonitorSweepTest, EveryCallOfSwapAndApplyFailing) {
  Sweep("dual-monitor dialog", [] { return std::make_unique<DualMonitorRun>(false); });
}

TEST(DualMonitorSweepTest, EveryCallOfSwapApplyAndRestartFailing) {
  Sweep("dual-monitor dialog with restart", [] { return std::make_unique<DualMonitorRun>(true); });
}

}  // namespace
}  // namespace suite
