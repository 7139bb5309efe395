// The blocked-beam monitor settings dialog: edits four keys of bbmcfg.txt,
// carries the panel's monitor-enable choice, and keeps lumwatch.exe stopped
// while it is open.
#pragma once

#include "common/MonitorSettings.h"
#include "common/ProcessFinder.h"
#include "configurator/CompanionProgram.h"
#include "configurator/SettingsTable.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"
#include "platform/Processes.h"

namespace suite {

class CMonitorConfigDlg : public CDialog {
 public:
  static constexpr const char* SETTINGS_FILE = CMonitorSettings::FILE_NAME;
  static constexpr const char* POLLING_KEY = "Polling Interval";
  static constexpr const char* CONTIGUOUS_KEY = "Contiguous Beams";
  static constexpr const char* LIVE_UPDATE_KEY = "Live Update";
  static constexpr const char* AUTOMATIC_RESET_KEY = "Automatic beam fail reset";
  // Both lists offer 1 to this many.
  static constexpr int LIST_ENTRIES = 96;

  CMonitorConfigDlg(Platform& platform, IProcesses& processes);

  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  // Close, Escape and the close command: restart a monitor this opening
  // stopped, then end the dialog.
  void OnCancel() override;
  // Enter with the focus off the buttons: the dialog has no OK, so it
  // closes as Close does and a stopped monitor is never left stopped.
  void OnOK() override;

  // The monitor-enable choice: set by the panel before the dialog opens,
  // changed by the Enable check box, read by the panel when it closes.
  bool m_bMonitorEnabled = false;

 private:
  void LoadValues();
  void OnApply();
  void OnEnableClicked();
  void EnableSettings(bool enable);

  CProcessFinder m_processFinder;
  CCompanionProgram m_monitor;
  // The four keys, in the order of SETTINGS (MonitorConfigDlg.cpp).
  CSettingsTable m_settings;
};

}  // namespace suite
