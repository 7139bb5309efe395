// The configurator's two settings dialogs as the host tests and the fault
// sweep open them, and the world of a settings dialog test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "configurator/BeeperConfigDlg.h"
#include "configurator/MonitorConfigDlg.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"
#include "platform/Processes.h"
#include "tests/host/support/DialogSteps.h"
#include "tests/host/support/DialogWorld.h"

namespace suite {
namespace hosttest {

// The monitor dialog's settings as the tests install them: Apply with the
// monitor's defaults would change them.
inline const std::string MONITOR_INSTALLED =
    "; Blocked Beam Monitor settings, read when the monitor starts\r\n"
    "Polling Interval= 10\r\n"
    "Contiguous Beams= 3\r\n"
    "Live Update= 1\r\n"
    "Automatic beam fail reset= 0\r\n";

// Beepcfg.txt with these value texts (after the "=").
inline std::string BeepFile(const std::string& mode, const std::string& duration, const std::string& frequency) {
  return "Beep mode=" + mode + "\r\nBeep Duration=" + duration + "\r\nBeep Frequency=" + frequency + "\r\n";
}

struct SettingsDialog {
  const char* name;
  const char* settingsFile;
  std::string installed;     // the file a test installs unless it says otherwise
  const char* companionExe;  // the program it keeps stopped while it is open
  const char* applyCommand;  // what Apply starts; nullptr for nothing
  // A new dialog on these ports. The monitor dialog comes with the monitor
  // enabled, as the panel opens it when the monitor ran: its settings can
  // be changed.
  std::unique_ptr<CDialog> (*make)(Platform& platform, IProcesses& processes);
};

inline std::unique_ptr<CDialog> NewMonitorDialog(Platform& platform, IProcesses& processes) {
  auto dialog = std::make_unique<CMonitorConfigDlg>(platform, processes);
  dialog->m_bMonitorEnabled = true;
  return dialog;
}
inline std::unique_ptr<CDialog> NewBeeperDialog(Platform& platform, IProcesses& processes) {
  return std::make_unique<CBeeperConfigDlg>(platform, processes);
}

inline const SettingsDialog MONITOR_DIALOG{"Monitor",      "bbmcfg.txt", MONITOR_INSTALLED,
                                           "lumwatch.exe", nullptr,      NewMonitorDialog};
inline const SettingsDialog BEEPER_DIALOG{"Beeper",       "Beepcfg.txt",    BeepFile(" 2", " 20", " 10"),
                                          "6150beep.exe", "launcher.exe 2", NewBeeperDialog};

// The installation folder with the three programs the dialogs find and
// start; a launcher that is started ends launcherRunsMs later.
class SettingsDialogTest : public ::testing::Test, public DialogWorld {
 protected:
  static constexpr int NEVER = -1;

  SettingsDialogTest() {
    for (const char* program : {"launcher.exe", "lumwatch.exe", "6150beep.exe"}) files.Put(program, "MZ");
    processes.onStarted = [this](std::uint32_t pid, const std::string& name) {
      if (name == "launcher.exe" && launcherRunsMs != NEVER) {
        clock.After(static_cast<std::uint32_t>(launcherRunsMs), [this, pid] { processes.End(pid); });
      }
    };
  }

  // One opening of dialog: the user's steps, then the close command.
  SimDialogView& Open(CDialog& dialog, std::vector<Step> steps = {}, int close = ID_CANCEL_COMMAND) {
    for (Step& step : steps) host.script.push_back(std::move(step));
    host.script.push_back(Click(close));
    EXPECT_EQ(host.RunModal(dialog, NO_HANDLE), ID_CANCEL_COMMAND);
    SimDialogView& view = *host.runs.back();
    EXPECT_TRUE(view.ended);
    EXPECT_FALSE(view.stopped);
    EXPECT_TRUE(host.script.empty()) << "the dialog ended before every step was taken";
    return view;
  }

  int launcherRunsMs = 3000;
};

}  // namespace hosttest
}  // namespace suite
