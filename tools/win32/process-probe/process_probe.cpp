// Looks at every running process of one executable name from outside, as
// Task Manager does, and prints one line of figures per process:
//
//   process-probe.exe EXE [MAIN_CLASS [ALERT_TITLE]]
//
//   processes=<n>
//   pid=<id> threads=<n> handles=<n> system_handles=<n> gdi=<n>
//     gdi_table=<n> user=<n>
//     private=<bytes> working_set=<bytes> windows=<n> all_windows=<n>
//     alerts=<n> visible_alerts=<n> answers=<0|1|-> answer_ms=<ms>
//
// handles: GetProcessHandleCount; system_handles: the entries of the
// system's handle list (NtQuerySystemInformation, SystemHandleInformation)
// owned by the process, the same count seen another way (Wine answers the
// first with 0 and the second from its server's handle tables).
// gdi_table: the entries in use in the process's GDI handle table, read
// from its memory (Wine does not implement GetGuiResources; its table holds
// the stock objects too, so the figure is a trend, not Windows' count).
// windows: its top-level windows, hidden ones included; all_windows: those
// and all their descendants; alerts: top-level windows whose
// title is ALERT_TITLE; answers: whether its window of class MAIN_CLASS
// handled a WM_NULL within 5 s ("-" when it has none). A figure the system
// would not give is printed as "?<error code>" in place of the number.
// Exit status: 0 when at least one process was found, 1 when none, 2 on a
// usage error.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT ANSWER_TIMEOUT_MS = 5000;

struct Target {
  DWORD pid;
  DWORD threads;
};

std::vector<Target> FindProcesses(const char* exe) {
  std::vector<Target> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, exe) == 0) found.push_back({entry.th32ProcessID, entry.cntThreads});
  }
  CloseHandle(snapshot);
  return found;
}

// NtQuerySystemInformation(SystemHandleInformation): a count, then one entry
// per open handle of every process.
constexpr ULONG SYSTEM_HANDLE_INFORMATION_CLASS = 16;
constexpr LONG STATUS_INFO_LENGTH_MISMATCH_CODE = static_cast<LONG>(0xC0000004);
constexpr ULONG HANDLE_LIST_LIMIT = 64u << 20;

struct HandleEntry {
  ULONG ownerPid;
  BYTE objectType;
  BYTE flags;
  USHORT value;
  PVOID object;
  ULONG access;
};

struct HandleList {
  ULONG count;
  HandleEntry entries[1];
};

using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

// Handles the process owns in the system's handle list; false (with the
// status in *error) when the list cannot be had.
bool CountSystemHandles(DWORD pid, unsigned long long* count, DWORD* error) {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  auto query = ntdll == nullptr ? nullptr
                                : reinterpret_cast<QuerySystemInformation>(
                                      reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQuerySystemInformation")));
  if (query == nullptr) {
    *error = ERROR_PROC_NOT_FOUND;
    return false;
  }
  std::vector<unsigned char> buffer(1u << 16);
  for (;;) {
    ULONG needed = 0;
    LONG status =
        query(SYSTEM_HANDLE_INFORMATION_CLASS, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status == STATUS_INFO_LENGTH_MISMATCH_CODE && buffer.size() < HANDLE_LIST_LIMIT) {
      std::size_t next = buffer.size() * 2;
      if (needed > next) next = needed + 4096;
      buffer.assign(next, 0);
      continue;
    }
    if (status < 0) {
      *error = static_cast<DWORD>(status);
      return false;
    }
    const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
    std::size_t room = (buffer.size() - offsetof(HandleList, entries)) / sizeof(HandleEntry);
    std::size_t entries = list->count < room ? list->count : room;
    unsigned long long owned = 0;
    for (std::size_t i = 0; i < entries; ++i) {
      if (list->entries[i].ownerPid == pid) ++owned;
    }
    *count = owned;
    return true;
  }
}

// The GDI handle table of a process, as its PEB points to it: one 24-byte
// entry per handle, an entry in use has a nonzero type. Read from outside
// (ReadProcessMemory), nothing runs in the process.
constexpr std::size_t GDI_TABLE_ENTRIES = 0x10000;
constexpr std::size_t GDI_ENTRY_SIZE = 24;
constexpr std::size_t GDI_ENTRY_TYPE = 14;
// Where the PEB keeps GdiSharedHandleTable.
#ifdef _WIN64
constexpr std::size_t PEB_GDI_TABLE = 0xF8;
#else
constexpr std::size_t PEB_GDI_TABLE = 0x94;
#endif
constexpr ULONG PROCESS_BASIC_INFORMATION_CLASS = 0;

struct BasicInformation {
  LONG exitStatus;
  PVOID peb;
  ULONG_PTR affinity;
  LONG priority;
  ULONG_PTR pid;
  ULONG_PTR parentPid;
};

using QueryProcessInformation = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);

bool CountGdiTable(HANDLE process, unsigned long long* count, DWORD* error) {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  auto query = ntdll == nullptr ? nullptr
                                : reinterpret_cast<QueryProcessInformation>(
                                      reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationProcess")));
  BasicInformation basic{};
  if (query == nullptr || query(process, PROCESS_BASIC_INFORMATION_CLASS, &basic, sizeof basic, nullptr) < 0 ||
      basic.peb == nullptr) {
    *error = ERROR_INVALID_DATA;
    return false;
  }
  ULONG_PTR table = 0;
  SIZE_T got = 0;
  if (!ReadProcessMemory(process, static_cast<const char*>(basic.peb) + PEB_GDI_TABLE, &table, sizeof table,
                         &got) ||
      got != sizeof table || table == 0) {
    *error = table == 0 ? ERROR_NOT_FOUND : GetLastError();
    return false;
  }
  std::vector<unsigned char> entries(GDI_TABLE_ENTRIES * GDI_ENTRY_SIZE);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(), entries.size(), &got) ||
      got != entries.size()) {
    *error = GetLastError();
    return false;
  }
  unsigned long long used = 0;
  for (std::size_t i = 0; i < GDI_TABLE_ENTRIES; ++i) {
    if (entries[i * GDI_ENTRY_SIZE + GDI_ENTRY_TYPE] != 0) ++used;
  }
  *count = used;
  return true;
}

BOOL CALLBACK CountChild(HWND, LPARAM parameter) {
  ++*reinterpret_cast<unsigned*>(parameter);
  return TRUE;
}

struct WindowCount {
  DWORD pid;
  const char* alertTitle;
  const char* mainClass;
  unsigned windows;
  unsigned allWindows;
  unsigned alerts;
  unsigned visibleAlerts;
  HWND main;
};

BOOL CALLBACK CountWindow(HWND window, LPARAM parameter) {
  auto* count = reinterpret_cast<WindowCount*>(parameter);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != count->pid) return TRUE;
  ++count->windows;
  ++count->allWindows;
  // EnumChildWindows walks every descendant, not only the children.
  EnumChildWindows(window, CountChild, reinterpret_cast<LPARAM>(&count->allWindows));
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  if (count->alertTitle != nullptr && std::strcmp(text, count->alertTitle) == 0) {
    ++count->alerts;
    if (IsWindowVisible(window)) ++count->visibleAlerts;
  }
  char className[256] = "";
  GetClassNameA(window, className, sizeof className);
  if (count->mainClass != nullptr && count->main == nullptr && std::strcmp(className, count->mainClass) == 0) {
    count->main = window;
  }
  return TRUE;
}

std::string Figure(bool ok, unsigned long long value, DWORD error) {
  char text[32];
  if (ok) {
    std::snprintf(text, sizeof text, "%llu", value);
  } else {
    std::snprintf(text, sizeof text, "?%lu", static_cast<unsigned long>(error));
  }
  return text;
}

void Probe(const Target& target, const char* mainClass, const char* alertTitle) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, target.pid);
  DWORD openError = process == nullptr ? GetLastError() : 0;

  DWORD handles = 0;
  bool handlesOk = process != nullptr && GetProcessHandleCount(process, &handles);
  DWORD handlesError = handlesOk ? 0 : (process == nullptr ? openError : GetLastError());

  // GetGuiResources gives 0 both for none and on failure; the error code
  // tells them apart.
  auto gui = [&](DWORD which, std::string& out) {
    if (process == nullptr) {
      out = Figure(false, 0, openError);
      return;
    }
    SetLastError(0);
    DWORD n = GetGuiResources(process, which);
    DWORD error = GetLastError();
    out = Figure(n != 0 || error == 0, n, error);
  };
  std::string gdi;
  std::string user;
  gui(GR_GDIOBJECTS, gdi);
  gui(GR_USEROBJECTS, user);

  unsigned long long gdiTable = 0;
  DWORD gdiTableError = process == nullptr ? openError : 0;
  bool gdiTableOk = process != nullptr && CountGdiTable(process, &gdiTable, &gdiTableError);

  PROCESS_MEMORY_COUNTERS_EX memory;
  std::memset(&memory, 0, sizeof memory);
  memory.cb = sizeof memory;
  bool memoryOk =
      process != nullptr &&
      GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
  DWORD memoryError = memoryOk ? 0 : (process == nullptr ? openError : GetLastError());
  if (process != nullptr) CloseHandle(process);

  unsigned long long systemHandles = 0;
  DWORD systemHandlesError = 0;
  bool systemHandlesOk = CountSystemHandles(target.pid, &systemHandles, &systemHandlesError);

  WindowCount count{target.pid, alertTitle, mainClass, 0, 0, 0, 0, nullptr};
  EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&count));
  std::string answers = "-";
  DWORD answerMs = 0;
  if (count.main != nullptr) {
    DWORD_PTR result = 0;
    DWORD start = GetTickCount();
    LRESULT ok =
        SendMessageTimeoutA(count.main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL, ANSWER_TIMEOUT_MS, &result);
    answerMs = GetTickCount() - start;
    answers = ok != 0 ? "1" : "0";
  }

  std::printf(
      "pid=%lu threads=%lu handles=%s system_handles=%s gdi=%s gdi_table=%s user=%s private=%s working_set=%s "
      "windows=%u "
      "all_windows=%u alerts=%u visible_alerts=%u answers=%s answer_ms=%lu\n",
      static_cast<unsigned long>(target.pid), static_cast<unsigned long>(target.threads),
      Figure(handlesOk, handles, handlesError).c_str(),
      Figure(systemHandlesOk, systemHandles, systemHandlesError).c_str(), gdi.c_str(),
      Figure(gdiTableOk, gdiTable, gdiTableError).c_str(), user.c_str(),
      Figure(memoryOk, memory.PrivateUsage, memoryError).c_str(),
      Figure(memoryOk, memory.WorkingSetSize, memoryError).c_str(), count.windows, count.allWindows, count.alerts,
      count.visibleAlerts, answers.c_str(), static_cast<unsigned long>(answerMs));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: process-probe.exe EXE [MAIN_CLASS [ALERT_TITLE]]\n");
    return 2;
  }
  const char* mainClass = argc > 2 ? argv[2] : nullptr;
  const char* alertTitle = argc > 3 ? argv[3] : nullptr;
  std::vector<Target> targets = FindProcesses(argv[1]);
  std::printf("processes=%u\n", static_cast<unsigned>(targets.size()));
  for (const Target& target : targets) Probe(target, mainClass, alertTitle);
  std::fflush(stdout);
  return targets.empty() ? 1 : 0;
}
