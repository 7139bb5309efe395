// Processes port: the process list, ending and starting processes, and the
// shutdown privilege with the Windows restart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/OsResult.h"
#include "platform/ScopedHandle.h"

namespace suite {

// One entry of the system's process list.
struct ProcessEntry {
  std::uint32_t pid;
  std::string exeName;  // the executable's file name, as the list reports it
  // The session the process runs in (a log-on, fast user switching, a
  // remote session; 0 holds the services from Vista on). Not known when
  // the system would not tell: another account's process that this one
  // may not query.
  bool sessionKnown = false;
  std::uint32_t sessionId = 0;
};

class IProcesses {
 public:
  virtual ~IProcesses() = default;

  // CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0) walked with the ANSI
  // Process32First/Process32Next; entries in the order of the walk, each
  // with its session from ProcessIdToSessionId (not known where that
  // fails). Fails (entries empty) when the snapshot cannot be taken. The
  // snapshot is released before returning.
  virtual OsStatus TakeSnapshot(std::vector<ProcessEntry>& entries) = 0;
  // GetCurrentProcessId: this program's own id.
  virtual std::uint32_t GetOwnProcessId() = 0;
  // ProcessIdToSessionId(GetCurrentProcessId()): the session this program
  // runs in, or the system's error.
  virtual OsResult<std::uint32_t> GetOwnSessionId() = 0;
  // OpenProcess(0x1F0FFF, not inheritable, pid), TerminateProcess with exit
  // code 1, CloseHandle. Succeeds when the process no longer runs: it was
  // ended now, or it had ended before (no process has that id any more, or
  // the one opened has its exit code already). Fails, with the reason, when
  // it runs on because it cannot be opened or ended.
  virtual OsStatus TerminateById(std::uint32_t pid) = 0;
  // CreateProcessA with no application name and this command line: the
  // system's search rules find the program. Handles are not inherited,
  // creation flags 0, the caller's environment and current directory. The
  // new process's handles are closed at once. Succeeds when it was created;
  // a program file that is not there fails with os_error::FILE_NOT_FOUND.
  virtual OsStatus StartByCommandLine(const std::string& commandLine) = 0;
  // CreateProcessA with this file as the application name and no command
  // line: the file is taken literally, relative to the current directory,
  // and gets no arguments. Otherwise as StartByCommandLine.
  virtual OsStatus StartByFileName(const std::string& fileName) = 0;

  // OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES |
  // TOKEN_QUERY). The token, or the system's error.
  virtual OsResult<TokenHandle> OpenOwnToken() = 0;
  // LookupPrivilegeValueA(no system, "SeShutdownPrivilege"), then
  // AdjustTokenPrivileges (not disabling all) with that one privilege,
  // enabled or not; no previous state. Succeeds only when the privilege was
  // set: AdjustTokenPrivileges succeeds with ERROR_NOT_ALL_ASSIGNED where the
  // account does not hold it, and that is a failure here.
  virtual OsStatus SetShutdownPrivilege(TokenHandle token, bool enable) = 0;
  virtual void CloseToken(TokenHandle token) = 0;
  // ExitWindowsEx(EWX_REBOOT, 0x10): asks Windows to restart, running
  // programs being asked to close; returns at once.
  virtual void RequestReboot() = 0;
};

inline void CloseOwned(IProcesses& processes, TokenHandle token) { processes.CloseToken(token); }
using ScopedToken = ScopedHandle<IProcesses, TokenHandle>;

}  // namespace suite
