// The launcher's application object.
#include "launcher/LauncherApp.h"

#include "launcher/LauncherDlg.h"

namespace suite {

CLauncherApp::CLauncherApp(Platform& platform, IProcesses& processes, IDialogRunner& dialogs)
    : m_platform(platform), m_processes(processes), m_dialogs(dialogs) {}

CLauncherApp::~CLauncherApp() = default;

bool CLauncherApp::InitInstance(const std::string& argumentText) {
  CLauncherDlg dialog(m_platform, m_processes);
  dialog.SetArgs(argumentText);
  m_dialogs.RunModal(dialog, NO_HANDLE);  // no parent: it is the main window
  return false;
}

}  // namespace suite
