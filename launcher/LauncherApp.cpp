// The launcher's application object.
#include "launcher/LauncherApp.h"

#include "launcher/LauncherDlg.h"

namespace suite {

CLauncherApp::CLauncherApp(Platform& platform, IProcesses& processes, IDialogRunner& dialogs)
    : platform_(platform), processes_(processes), dialogs_(dialogs) {}

CLauncherApp::~CLauncherApp() = default;

bool CLauncherApp::InitInstance(const std::string& argumentText) {
  CLauncherDlg dialog(platform_, processes_);
  dialog.SetArgs(argumentText);
  dialogs_.RunModal(dialog, kNoHandle);  // no parent: it is the main window
  return false;
}

}  // namespace suite
