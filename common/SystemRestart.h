// Restarting Windows with the shutdown privilege.
#pragma once

#include "platform/Processes.h"

namespace suite {

class CSystemRestart {
 public:
  explicit CSystemRestart(IProcesses& processes);
  virtual ~CSystemRestart();

  // Enables the shutdown privilege, asks Windows to restart (running
  // programs are asked to close; nothing is forced) and disables the
  // privilege again. False, with Windows left running, when the process
  // token cannot be opened or the account does not hold the privilege.
  bool RestartWindows();

 private:
  IProcesses& m_processes;
};

}  // namespace suite
