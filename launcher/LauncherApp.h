// The launcher's application object: runs the status window as the
// program's main window, or, with no window, ends the whole suite, or
// declines a start where nobody can see it.
#pragma once

#include <string>

#include "platform/Dialog.h"
#include "platform/Platform.h"
#include "platform/Processes.h"
#include "platform/VersionSource.h"

namespace suite {

class CLauncherApp {
 public:
  CLauncherApp(Platform& platform, IProcesses& processes, IDialogRunner& dialogs, IVersionSource& version);
  virtual ~CLauncherApp();

  // Runs the launcher with argumentText (the command line after the
  // program name) until it is done. Returns false: no message loop
  // follows, the program ends with ExitCode().
  //
  // END_SUITE_ARGUMENT ends every program of the suite in every session,
  // with no window and no box. Where nobody can see the launcher, it opens
  // no window and shows no box: a lone mode 4 ends the beeper program and
  // the monitor of its own session; anything else starts nothing and ends
  // with EXIT_NOBODY_TO_SEE. Otherwise the status window runs the mode.
  bool InitInstance(const std::string& argumentText);
  // LAUNCHER_EXIT_DONE, LAUNCHER_EXIT_NOT_ALL_ENDED or EXIT_NOBODY_TO_SEE
  // (common/LauncherMode.h, common/Audience.h).
  int ExitCode() const { return m_nExitCode; }

  // The argument text asks for the end of the suite: it is
  // END_SUITE_ARGUMENT, blanks around it aside, in any case.
  static bool IsEndSuite(const std::string& argumentText);

 private:
  int EndSuite();
  int RunUnseen(const std::string& argumentText);

  Platform& m_platform;
  IProcesses& m_processes;
  IDialogRunner& m_dialogs;
  IVersionSource& m_version;
  int m_nExitCode = 0;
};

}  // namespace suite
