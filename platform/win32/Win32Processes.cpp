// Processes port on Toolhelp32, the process API, token privileges and
// ExitWindowsEx.
#include "platform/win32/Win32Processes.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstring>
#include <utility>

#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32Result.h"

namespace suite {

namespace {

// All access to a process as Windows 2000 and XP define it. The newer
// PROCESS_ALL_ACCESS is refused by XP.
constexpr DWORD PROCESS_ALL_ACCESS_XP = 0x1F0FFF;
// The reason code given with the restart request.
constexpr DWORD RESTART_REASON = 0x10;

// CreateProcessA may write into its command line, so it gets a copy.
OsStatus Create(const char* application, std::string* commandLine) {
  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info;
  std::memset(&info, 0, sizeof info);
  char* line = commandLine ? &(*commandLine)[0] : nullptr;
  if (!CreateProcessA(application, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return StatusOf(FALSE);
  }
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return OsStatus();
}

}  // namespace

OsStatus Win32Processes::TakeSnapshot(std::vector<ProcessEntry>& entries) {
  entries.clear();
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return StatusOf(FALSE);
  PROCESSENTRY32 entry;
  std::memset(&entry, 0, sizeof entry);
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    // szExeFile is meant to end in NUL; never read past the array if not.
    const void* end = std::memchr(entry.szExeFile, 0, sizeof entry.szExeFile);
    std::size_t length =
        end ? static_cast<std::size_t>(static_cast<const char*>(end) - entry.szExeFile) : sizeof entry.szExeFile;
    ProcessEntry listed{entry.th32ProcessID, std::string(entry.szExeFile, length)};
    // Another account's process may refuse the query: its session stays unknown.
    DWORD session = 0;
    if (ProcessIdToSessionId(entry.th32ProcessID, &session)) {
      listed.sessionKnown = true;
      listed.sessionId = session;
    }
    entries.push_back(std::move(listed));
  }
  CloseHandle(snapshot);
  return OsStatus();
}

std::uint32_t Win32Processes::GetOwnProcessId() { return GetCurrentProcessId(); }

OsResult<std::uint32_t> Win32Processes::GetOwnSessionId() {
  DWORD session = 0;
  if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) return StatusOf(FALSE);
  return static_cast<std::uint32_t>(session);
}

OsStatus Win32Processes::TerminateById(std::uint32_t pid) {
  HANDLE process = OpenProcess(PROCESS_ALL_ACCESS_XP, FALSE, pid);
  if (process == nullptr) {
    // ERROR_INVALID_PARAMETER: no process has this id (any more).
    const DWORD error = GetLastError();
    return error == ERROR_INVALID_PARAMETER ? OsStatus() : OsStatus::Failed(error);
  }
  OsStatus status = StatusOf(TerminateProcess(process, 1));
  if (!status) {
    // A process that has ended already cannot be terminated again.
    DWORD code = STILL_ACTIVE;
    if (GetExitCodeProcess(process, &code) && code != STILL_ACTIVE) status = OsStatus();
  }
  CloseHandle(process);
  return status;
}

OsStatus Win32Processes::StartByCommandLine(const std::string& commandLine) {
  std::string line = commandLine;
  return Create(nullptr, &line);
}

OsStatus Win32Processes::StartByFileName(const std::string& fileName) { return Create(fileName.c_str(), nullptr); }

OsResult<TokenHandle> Win32Processes::OpenOwnToken() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
    return StatusOf(FALSE);
  return OpenedHandle<TokenHandle>(token);
}

OsStatus Win32Processes::SetShutdownPrivilege(TokenHandle token, bool enable) {
  TOKEN_PRIVILEGES privileges;
  std::memset(&privileges, 0, sizeof privileges);
  if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
    DWORD error = GetLastError();
    return OsStatus::Failed(error != ERROR_SUCCESS ? error : ERROR_NO_SUCH_PRIVILEGE);
  }
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
  // Success with ERROR_NOT_ALL_ASSIGNED means the account lacks the privilege.
  if (!AdjustTokenPrivileges(ToWin32(token), FALSE, &privileges, 0, nullptr, nullptr)) {
    DWORD error = GetLastError();
    return OsStatus::Failed(error != ERROR_SUCCESS ? error : ERROR_ACCESS_DENIED);
  }
  const DWORD error = GetLastError();
  return error == ERROR_SUCCESS ? OsStatus() : OsStatus::Failed(error);
}

void Win32Processes::CloseToken(TokenHandle token) { CloseHandle(ToWin32(token)); }

void Win32Processes::RequestReboot() { ExitWindowsEx(EWX_REBOOT, RESTART_REASON); }

}  // namespace suite
