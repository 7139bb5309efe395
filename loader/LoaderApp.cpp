// The loader's application object.
#include "loader/LoaderApp.h"

namespace suite {

CLoaderApp::CLoaderApp(LoaderPorts ports) : m_ports(ports) {}

CLoaderApp::~CLoaderApp() = default;

bool CLoaderApp::InitInstance() {
  CLoaderDlg dialog(m_ports);
  m_ports.dialogs.RunModal(dialog, NO_HANDLE);  // no parent: it is the main window
  return false;
}

}  // namespace suite
