// The configurator's main panel: one button per feature, the start-up
// checks (one configurator only, Windows 2000 or XP; a refused start changes
// nothing), the argument words, a running monitor stopped while it is open
// and started again when it closes.
#pragma once

#include <string>

#include "common/ProcessFinder.h"
#include "common/OsVersion.h"
#include "configurator/ConfiguratorDialogs.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"
#include "platform/Processes.h"

namespace suite {

class CConfiguratorDlg : public CDialog {
 public:
  static constexpr std::size_t MAX_ARGS = 255;  // characters of the argument text kept
  // The argument words.
  static constexpr const char* DUAL_CONFIG_WORD = "DUALCONFIG";
  static constexpr const char* BEEP_CONFIG_WORD = "BEEPCONFIG";
  static constexpr const char* INSTALL_WORD = "BMINSTALL";

  CConfiguratorDlg(Platform& platform, IProcesses& processes, IConfiguratorDialogs& dialogs,
                   COsVersion& osVersion);

  // The command line after the program name. The panel keeps its first
  // MAX_ARGS characters, but the words count wherever they stand in the
  // whole text: an installer that puts a long path before "BMINSTALL"
  // still gets its install run.
  void SetArgs(const std::string& text);
  const std::string& Args() const { return m_strArgs; }

  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  bool OnSysCommand(unsigned command) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void StopRunningMonitor();
  void DisableMissingFeatures();
  // Disables the dual-monitor button on a desktop with fewer than two
  // monitors; returns whether it has two or more.
  bool SetUpDualMonitorButton();
  void AddAboutItem();
  // True, after its box, when another configurator runs.
  bool CheckSingleInstance();
  // True, after its box, on anything but Windows 2000 or XP.
  bool CheckOperatingSystem();
  // The buttons' balloon tips; the dual-monitor one says why it is disabled.
  void AddTips(bool twoMonitors);
  // The closing steps: the monitor started again when it is wanted.
  void ClosePanel(int result);

  Platform& m_platform;
  IConfiguratorDialogs& m_dialogs;
  COsVersion& m_osVersion;
  std::string m_strArgs;
  bool m_bDualConfig = false;
  bool m_bBeepConfig = false;
  bool m_bInstallRun = false;
  // m_nInstance 0: the monitor and the launcher.
  CProcessFinder m_processFinder;
  // m_nInstance 1: a second configurator.
  CProcessFinder m_instanceFinder;
};

}  // namespace suite
