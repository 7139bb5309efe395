// The settings dialogs of the configurator's program.
#include "configurator/ConfiguratorDialogs.h"

namespace suite {

CConfiguratorDialogs::CConfiguratorDialogs(Platform& platform, IProcesses& processes, IRegistry& registry)
    : platform_(platform),
      processes_(processes),
      registry_(registry),
      m_beeperDlg(platform, processes),
      m_monitorDlg(platform, processes) {}

std::unique_ptr<CDialog> CConfiguratorDialogs::NewDualMonitor() {
  return std::make_unique<CDualMonitorDlg>(platform_, registry_, processes_);
}

}  // namespace suite
