// The programs a Wine test runs.
#include "tests/wine/support/Programs.h"

#include <tlhelp32.h>

namespace suite {
namespace wine {

std::string ProgramFolder() {
  char path[MAX_PATH] = {0};
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // A path cut short by the buffer gives an empty folder rather than a truncated one, and substr
  // up to npos keeps it empty.
  std::string folder(path, length < sizeof path ? length : 0);
  return folder.substr(0, folder.find_last_of("\\/"));
}

std::string ShippedProgramFolder() {
  // Wine shows the Linux file system as drive Z:.
  std::string folder = std::string("Z:") + SUITE_PROGRAMS_DIR;
  for (char& c : folder) {
    if (c == '/') c = '\\';
  }
  return folder;
}

std::string ProgramPath(const std::string& exeName) {
  std::string shipped = ShippedProgramFolder() + "\\" + exeName;
  // A shipped file of that name wins even when one also lies beside the test program.
  if (GetFileAttributesA(shipped.c_str()) != INVALID_FILE_ATTRIBUTES) return shipped;
  return ProgramFolder() + "\\" + exeName;
}

std::vector<DWORD> ProcessesNamed(const std::string& exeName) {
  std::vector<DWORD> pids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return pids;
  PROCESSENTRY32 entry;
  // dwSize must be set before Process32First, or the enumeration fails.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    // Only the file name is compared, so processes of that name from any folder match.
    if (lstrcmpiA(entry.szExeFile, exeName.c_str()) == 0) pids.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return pids;
}

void EndAll(const std::string& exeName) {
  for (DWORD pid : ProcessesNamed(exeName)) {
    // SYNCHRONIZE is asked for the wait below; a process that cannot be opened is skipped.
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) continue;
    TerminateProcess(process, 9);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
  }
}

bool WaitForEnd(const Child& child, DWORD timeoutMs, DWORD* code) {
  // A null handle counts as not ended; a timeout of 0 only looks without waiting, and *code is
  // left as it was while the child still runs.
  if (child.process == nullptr || WaitForSingleObject(child.process, timeoutMs) != WAIT_OBJECT_0) return false;
  if (code != nullptr) GetExitCodeProcess(child.process, code);
  return true;
}

}  // namespace wine
}  // namespace suite
