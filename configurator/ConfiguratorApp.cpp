// The configurator's application object.
#include "configurator/ConfiguratorApp.h"

#include "configurator/ConfiguratorDlg.h"

namespace suite {

CConfiguratorApp::CConfiguratorApp(Platform& platform, IProcesses& processes, IDialogRunner& runner,
                                   IConfiguratorDialogs& dialogs, COsVersion& osVersion)
    : m_platform(platform), m_processes(processes), m_runner(runner), m_dialogs(dialogs), m_osVersion(osVersion) {}

CConfiguratorApp::~CConfiguratorApp() = default;

bool CConfiguratorApp::InitInstance(const std::string& argumentText) {
  CConfiguratorDlg panel(m_platform, m_processes, m_dialogs, m_osVersion);
  panel.SetArgs(argumentText);
  m_runner.RunModal(panel, NO_HANDLE);  // no parent: it is the main window
  return false;
}

}  // namespace suite
