// The program a settings dialog keeps stopped while it is open.
#pragma once

#include "common/ProcessFinder.h"

namespace suite {

// lumwatch.exe and 6150beep.exe read their settings files only when they
// start, so each stays stopped while its settings are edited: ended when
// the dialog opens, and started again by its file name when the dialog
// closes, if that opening ended it and it does not run again by then.
class CCompanionProgram {
 public:
  CCompanionProgram(CProcessFinder& finder, const char* exeName);

  // When the dialog opens: ends the first running process of the program.
  void StopOnOpen();
  // When the dialog closes: starts the program again if StopOnOpen ended
  // it and none runs now. A start that fails says so in its own box.
  void RestartOnClose();

 private:
  CProcessFinder& m_finder;
  const char* m_szExeName;
  bool m_bStopped = false;
};

}  // namespace suite
