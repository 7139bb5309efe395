// Restarting Windows with the shutdown privilege.
#include "common/SystemRestart.h"

namespace suite {

CSystemRestart::CSystemRestart(IProcesses& processes) : m_processes(processes) {}

CSystemRestart::~CSystemRestart() = default;

bool CSystemRestart::RestartWindows() {
  TokenHandle token = m_processes.OpenOwnToken();
  if (token == NO_HANDLE) return false;
  // The token is closed on every path.
  if (m_processes.SetShutdownPrivilege(token, true) != 0) {
    m_processes.CloseToken(token);
    return false;
  }
  m_processes.RequestReboot();
  m_processes.SetShutdownPrivilege(token, false);
  m_processes.CloseToken(token);
  return true;
}

}  // namespace suite
