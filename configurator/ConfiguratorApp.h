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
  // program ends with ExitCode(). Where nobody can see it, the panel is not
  // opened: no box, no dialog, no program started, and EXIT_NOBODY_TO_SEE
  // (common/Audience.h).
  bool InitInstance(const std::string& argumentText);
  // 0 once the panel has run.
  int ExitCode() const { return m_nExitCode; }

 private:
  Platform& m_platform;
  IProcesses& m_processes;
  IDialogRunner& m_runner;
  IConfiguratorDialogs& m_dialogs;
  COsVersion& m_osVersion;
  int m_nExitCode = 0;
};

}  // namespace suite
