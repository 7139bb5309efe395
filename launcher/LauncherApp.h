// The launcher's application object: runs the status window as the
// program's main window.
#pragma once

#include <string>

#include "platform/Dialog.h"
#include "platform/Platform.h"
#include "platform/Processes.h"

namespace suite {

class CLauncherApp {
 public:
  CLauncherApp(Platform& platform, IProcesses& processes, IDialogRunner& dialogs);
  virtual ~CLauncherApp();

  // Runs the status window with argumentText (the command line after the
  // program name) until it ends. Returns false: no message loop follows, the
  // program ends. No exit code is set for callers.
  bool InitInstance(const std::string& argumentText);

 private:
  Platform& m_platform;
  IProcesses& m_processes;
  IDialogRunner& m_dialogs;
};

}  // namespace suite
