// Restarting Windows with the shutdown privilege.
#include "common/SystemRestart.h"

namespace suite {

CSystemRestart::CSystemRestart(IProcesses& processes) : processes_(processes) {}

CSystemRestart::~CSystemRestart() = default;

bool CSystemRestart::RestartWindows() {
  OsHandle token = processes_.OpenOwnToken();
  if (token == kNoHandle) return false;
  // The token is closed on every path.
  if (processes_.SetShutdownPrivilege(token, true) != 0) {
    processes_.CloseToken(token);
    return false;
  }
  processes_.RequestReboot();
  processes_.SetShutdownPrivilege(token, false);
  processes_.CloseToken(token);
  return true;
}

}  // namespace suite
