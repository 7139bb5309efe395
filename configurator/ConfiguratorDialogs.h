// The settings dialogs that the configurator's panel opens: the program's
// real ones, or the doubles of host tests.
#pragma once

#include <memory>

#include "configurator/BeeperConfigDlg.h"
#include "configurator/DualMonitorDlg.h"
#include "configurator/MonitorConfigDlg.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"
#include "platform/Processes.h"
#include "platform/Registry.h"

namespace suite {

class IConfiguratorDialogs {
 public:
  virtual ~IConfiguratorDialogs() = default;

  // The onboard beeper and blocked-beam monitor dialogs: one object each for
  // the panel's whole life, opened again and again.
  virtual CDialog& BeeperConfig() = 0;
  virtual CDialog& MonitorConfig() = 0;
  // The monitor dialog's monitor-enable choice (m_bMonitorEnabled): set by
  // the panel at start, changed by the dialog, read when the panel closes.
  virtual bool IsMonitorEnabled() = 0;
  virtual void SetMonitorEnabled(bool enabled) = 0;
  // A new dual-monitor mapping dialog for one opening.
  virtual std::unique_ptr<CDialog> NewDualMonitor() = 0;
};

// The program's dialogs: the beeper and monitor dialogs as members, a new
// dual-monitor dialog for each opening.
class CConfiguratorDialogs : public IConfiguratorDialogs {
 public:
  CConfiguratorDialogs(Platform& platform, IProcesses& processes, IRegistry& registry);

  CDialog& BeeperConfig() override { return m_beeperDlg; }
  CDialog& MonitorConfig() override { return m_monitorDlg; }
  bool IsMonitorEnabled() override { return m_monitorDlg.m_bMonitorEnabled; }
  void SetMonitorEnabled(bool enabled) override { m_monitorDlg.m_bMonitorEnabled = enabled; }
  std::unique_ptr<CDialog> NewDualMonitor() override;

 private:
  Platform& m_platform;
  IProcesses& m_processes;
  IRegistry& m_registry;
  CBeeperConfigDlg m_beeperDlg;
  CMonitorConfigDlg m_monitorDlg;
};

}  // namespace suite
