// The configurator's application object: runs the panel as the program's
// main window.
#pragma once

#include <string>

#include "common/OsVersion.h"
#include "configurator/ConfiguratorDialogs.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"
#include "platform/Processes.h"

namespace suite {

class CConfiguratorApp {
 public:
  CConfiguratorApp(Platform& platform, IProcesses& processes, IDialogRunner& runner, IConfiguratorDialogs& dialogs,
                   COsVersion& osVersion);
  virtual ~CConfiguratorApp();

  // Runs the panel with argumentText (the command line after the program
  // name) until it ends. Returns false: no message loop follows, the
  // program ends.
  bool InitInstance(const std::string& argumentText);

 private:
  Platform& m_platform;
  IProcesses& m_processes;
  IDialogRunner& m_runner;
  IConfiguratorDialogs& m_dialogs;
  COsVersion& m_osVersion;
};

}  // namespace suite
