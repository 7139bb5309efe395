// Restarting Windows with the shutdown privilege.
#include "common/SystemRestart.h"

namespace suite {

CSystemRestart::CSystemRestart(IProcesses& processes) : m_processes(processes) {}

CSystemRestart::~CSystemRestart() = default;

bool CSystemRestart::RestartWindows() {
  const ScopedToken token(m_processes, m_processes.OpenOwnToken());
  if (!token) return false;
  if (!m_processes.SetShutdownPrivilege(token.Get(), true)) return false;
  m_processes.RequestReboot();
  // Nothing is left to do when the privilege cannot be given back: the
  // token is closed with the process's end near.
  static_cast<void>(m_processes.SetShutdownPrivilege(token.Get(), false));
  return true;
}

}  // namespace suite
