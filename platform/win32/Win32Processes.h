// Processes port on Toolhelp32, the process API, token privileges and
// ExitWindowsEx.
#pragma once

#include "platform/Processes.h"

namespace suite {

// Wraps Win32 calls directly and holds no state. A token from OpenOwnToken goes to
// SetShutdownPrivilege and must then be given back to CloseToken. RequestReboot reports no
// failure.
class Win32Processes : public IProcesses {
 public:
  OsStatus TakeSnapshot(std::vector<ProcessEntry>& entries) override;
  std::uint32_t GetOwnProcessId() override;
  OsResult<std::uint32_t> GetOwnSessionId() override;
  // Also succeeds when no process has this id, or when the process has already ended.
  OsStatus TerminateById(std::uint32_t pid) override;
  OsStatus StartByCommandLine(const std::string& commandLine) override;
  OsStatus StartByFileName(const std::string& fileName) override;
  OsResult<TokenHandle> OpenOwnToken() override;
  OsStatus SetShutdownPrivilege(TokenHandle token, bool enable) override;
  void CloseToken(TokenHandle token) override;
  void RequestReboot() override;
};

}  // namespace suite
