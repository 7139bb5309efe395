// The loader's application object.
#include "loader/LoaderApp.h"

#include "common/Audience.h"

namespace suite {

CLoaderApp::CLoaderApp(LoaderPorts ports) : m_ports(ports) {}

CLoaderApp::~CLoaderApp() = default;

bool CLoaderApp::InitInstance() {
  if (CheckAudience(m_ports.platform.systemInfo, m_ports.processes, m_ports.version) != Audience::PERSON) {
    m_nExitCode = EXIT_NOBODY_TO_SEE;
    return false;
  }
  CLoaderDlg dialog(m_ports);
  m_ports.dialogs.RunModal(dialog, NO_HANDLE);  // no parent: it is the main window
  return false;
}

}  // namespace suite
