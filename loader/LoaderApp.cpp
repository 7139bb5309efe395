// The loader's application object.
#include "loader/LoaderApp.h"

namespace suite {

CLoaderApp::CLoaderApp(LoaderPorts ports) : ports_(ports) {}

CLoaderApp::~CLoaderApp() = default;

bool CLoaderApp::InitInstance() {
  CLoaderDlg dialog(ports_);
  ports_.dialogs.RunModal(dialog, kNoHandle);  // no parent: it is the main window
  return false;
}

}  // namespace suite
