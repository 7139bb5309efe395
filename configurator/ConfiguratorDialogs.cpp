// The settings dialogs of the configurator's program.
#include "configurator/ConfiguratorDialogs.h"

#include "configurator/ConfiguratorRes.h"

namespace suite {

CConfiguratorDialogs::CConfiguratorDialogs(Platform& platform, IProcesses& processes)
    : m_beeperDlg(platform, processes), m_monitorDlg(platform, processes) {}

std::unique_ptr<CDialog> CConfiguratorDialogs::NewDualMonitor() {
  // The mapping dialog's behaviour is not in this build yet: its bare
  // resource, which Escape closes.
  return std::make_unique<CDialog>(IDD_DUAL_MONITOR);
}

}  // namespace suite
