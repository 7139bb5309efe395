// The settings dialogs of the configurator's program.
#include "configurator/ConfiguratorDialogs.h"

namespace suite {

// The beeper and monitor dialogs are built once here; the registry is kept only for the
// dual-monitor dialogs that NewDualMonitor builds later.
CConfiguratorDialogs::CConfiguratorDialogs(Platform& platform, IProcesses& processes, IRegistry& registry)
    : m_platform(platform),
      m_processes(processes),
      m_registry(registry),
      m_beeperDlg(platform, processes),
      m_monitorDlg(platform, processes) {}

std::unique_ptr<CDialog> CConfiguratorDialogs::NewDualMonitor() {
  // The caller owns the returned dialog and decides when it ends.
  return std::make_unique<CDualMonitorDlg>(m_platform, m_registry, m_processes);
}

}  // namespace suite
