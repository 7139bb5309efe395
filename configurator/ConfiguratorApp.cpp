// The configurator's application object.
#include "configurator/ConfiguratorApp.h"

#include "common/Audience.h"
#include "configurator/ConfiguratorDlg.h"

namespace suite {

CConfiguratorApp::CConfiguratorApp(Platform& platform, IProcesses& processes, IDialogRunner& runner,
                                   IConfiguratorDialogs& dialogs, COsVersion& osVersion)
    : m_platform(platform), m_processes(processes), m_runner(runner), m_dialogs(dialogs), m_osVersion(osVersion) {}

CConfiguratorApp::~CConfiguratorApp() = default;

bool CConfiguratorApp::InitInstance(const std::string& argumentText) {
  // The panel would wait for good for a click, and close by starting the
  // monitor where nobody watches it.
  if (CheckAudience(m_platform.systemInfo, m_processes, m_osVersion.Source()) != Audience::PERSON) {
    m_nExitCode = EXIT_NOBODY_TO_SEE;
    return false;
  }
  CConfiguratorDlg panel(m_platform, m_processes, m_dialogs, m_osVersion);
  panel.SetArgs(argumentText);
  m_runner.RunModal(panel, NO_HANDLE);  // no parent: it is the main window
  return false;
}

}  // namespace suite
