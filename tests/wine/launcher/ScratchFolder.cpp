// Test support for the launcher's Windows tests.
#include "ScratchFolder.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace suite {
namespace wine {

namespace {

// Gives each test a fresh temp folder as its current directory, copies programs from beside the
// test executable into it, and starts them as children whose process handles it keeps. On
// destruction it ends every process named in this list, waits on the children, restores the
// previous directory and deletes the folder's top-level files and then the folder. Free functions
// find processes by executable name, poll with timeouts, and find "#32770" dialogs of a given
// process or of this test process to read captions, control texts and tooltips. FollowStatus
// records each change of the launcher's control 1000 until the launcher ends or time runs out.
const char* const kProgramsRun[] = {"launcher.exe", "lumwatch.exe", "6150beep.exe"};
const char* const kCaption = "Quelvar Advanced Touch Screen Configurator";

// Passed to FindDialog through the LPARAM; found stays null until a match.
struct Search {
  DWORD pid;
  int childId;
  HWND found;
};

// Returning FALSE stops EnumWindows at the first match: a visible dialog of pid with caption
// kCaption that holds childId.
BOOL CALLBACK FindDialog(HWND window, LPARAM param) {
  Search* search = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != search->pid || !IsWindowVisible(window)) return TRUE;
  char className[64] = {0};
  GetClassNameA(window, className, sizeof className);
  if (std::strcmp(className, "#32770") != 0 || TextOf(window) != kCaption) return TRUE;
  if (GetDlgItem(window, search->childId) == nullptr) return TRUE;
  search->found = window;
  return FALSE;
}

// The first match in EnumWindows order, or null when there is none.
HWND FindDialogWith(DWORD pid, int childId) {
  Search search{pid, childId, nullptr};
  EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

// Cuts the module path at its last slash or backslash, so "C:\t\tests.exe" gives "C:\t".
std::string ProgramFolder() {
  char path[MAX_PATH] = {0};
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of("\\/"));
}

// GetTempFileNameA with 0 creates a unique empty file; deleting it and creating a directory of the
// same name gives a fresh folder.
ScratchFolder::ScratchFolder() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  char dir[MAX_PATH];
  GetTempFileNameA(temp, "lch", 0, dir);
  DeleteFileA(dir);
  CreateDirectoryA(dir, nullptr);
  path_ = dir;
  char previous[MAX_PATH];
  GetCurrentDirectoryA(sizeof previous, previous);
  previous_ = previous;
  SetCurrentDirectoryA(dir);
}

// Programs are ended before deleting because a running image cannot be deleted, and the old
// current directory is restored first because a current directory cannot be removed. Deletion
// covers one level only; "." and ".." simply fail.
ScratchFolder::~ScratchFolder() {
  for (const char* name : kProgramsRun) EndAll(name);
  for (HANDLE child : children_) {
    WaitForSingleObject(child, 5000);
    CloseHandle(child);
  }
  SetCurrentDirectoryA(previous_.c_str());
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((path_ + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      DeleteFileA((path_ + "\\" + data.cFileName).c_str());
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  RemoveDirectoryA(path_.c_str());
}

// An empty as keeps the name, so CopyProgram("6150beep.exe", "x.exe") writes path_\x.exe; an
// existing target is overwritten.
bool ScratchFolder::CopyProgram(const std::string& name, const std::string& as) {
  std::string target = path_ + "\\" + (as.empty() ? name : as);
  return CopyFileA((ProgramFolder() + "\\" + name).c_str(), target.c_str(), FALSE) != FALSE;
}

void ScratchFolder::Write(const std::string& name, const std::string& content) {
  std::ofstream(path_ + "\\" + name, std::ios::binary) << content;
}

std::string ScratchFolder::Read(const std::string& name) const {
  std::ifstream in(path_ + "\\" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool ScratchFolder::Exists(const std::string& name) const {
  return GetFileAttributesA((path_ + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The quoted program path is the first token, so spaces in the temp path do not split it. On
// failure the Child keeps a null process and pid 0 and nothing is recorded. The process handle is
// shared with children_, which the destructor closes, so callers must not close it.
Child ScratchFolder::Start(const std::string& program, const std::string& args) {
  std::string application = path_ + "\\" + program;
  std::string commandLine = "\"" + application + "\"" + (args.empty() ? "" : " " + args);
  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info;
  std::memset(&info, 0, sizeof info);
  Child child;
  // CreateProcessA may write into the command line, so it gets a writable buffer.
  if (CreateProcessA(application.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, path_.c_str(),
                     &startup, &info)) {
    CloseHandle(info.hThread);
    child.process = info.hProcess;
    child.pid = info.dwProcessId;
    children_.push_back(info.hProcess);
  }
  return child;
}

// Returns an empty list if the snapshot fails; otherwise pids in snapshot order, which tests treat
// as list order.
std::vector<DWORD> ProcessesNamed(const std::string& exeName) {
  std::vector<DWORD> pids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return pids;
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, exeName.c_str()) == 0) pids.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return pids;
}

// Processes that cannot be opened are skipped; each kill waits up to 5 s.
void EndAll(const std::string& exeName) {
  for (DWORD pid : ProcessesNamed(exeName)) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) continue;
    TerminateProcess(process, 9);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
  }
}

// A null process or a timeout returns false and leaves *code untouched.
bool WaitForEnd(const Child& child, DWORD timeoutMs, DWORD* code) {
  if (child.process == nullptr || WaitForSingleObject(child.process, timeoutMs) != WAIT_OBJECT_0) return false;
  if (code != nullptr) GetExitCodeProcess(child.process, code);
  return true;
}

// The check runs first, so a condition that already holds returns at once. The unsigned tick
// difference survives GetTickCount wraparound.
bool WaitUntil(const std::function<bool()>& check, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (check()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
}

HWND FindStatusWindow(DWORD pid) { return FindDialogWith(pid, 1000); }

HWND FindMessageBox(DWORD pid) { return FindDialogWith(pid, 0xFFFF); }

// At most 1023 characters; a zero or negative length gives an empty string.
std::string TextOf(HWND window) {
  char text[1024] = {0};
  int length = GetWindowTextA(window, text, sizeof text);
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item == nullptr ? std::string() : TextOf(item);
}

// Each pass waits 10 ms on the process, then looks for the window until found. last is updated
// even for empty readings, so "A", "", "A" records "A" twice.
StatusLog FollowStatus(const Child& launcher, DWORD timeoutMs,
                       const std::function<void(const std::string&)>& onLine) {
  StatusLog log;
  DWORD start = GetTickCount();
  std::string last;
  while (GetTickCount() - start <= timeoutMs) {
    if (WaitForSingleObject(launcher.process, 10) == WAIT_OBJECT_0) {
      log.ended = true;
      break;
    }
    if (log.window == nullptr) log.window = FindStatusWindow(launcher.pid);
    if (log.window == nullptr) continue;
    std::string line = ItemText(log.window, 1000);
    if (line != last && !line.empty()) {
      log.lines.push_back(line);
      if (onLine) onLine(line);
    }
    last = line;
  }
  return log;
}

// Greedy subsequence match, resuming after each hit: expected {"A","A"} needs two "A" lines. An
// empty expected list is always true.
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  auto at = lines.begin();
  for (const std::string& want : expected) {
    at = std::find(at, lines.end(), want);
    if (at == lines.end()) return false;
    ++at;
  }
  return true;
}

std::string ClassOf(HWND window) {
  char name[64] = {0};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The lambda captures nothing, so it converts to the callback type; all matches are kept.
std::vector<HWND> OwnWindows(const char* className) {
  struct Search {
    const char* className;
    std::vector<HWND> found;
  } search{className, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == GetCurrentProcessId() && ClassOf(window) == s->className) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A dialog holding 0xFFFF counts as a message box and is skipped; visibility is not checked.
HWND FindOwnDialog(const std::string& caption) {
  for (HWND window : OwnWindows("#32770")) {
    if (TextOf(window) == caption && GetDlgItem(window, 0xFFFF) == nullptr) return window;
  }
  return nullptr;
}

// The loop never breaks, so the last visible message box in enumeration order wins.
Box FindOwnBox() {
  Box box;
  for (HWND window : OwnWindows("#32770")) {
    if (GetDlgItem(window, 0xFFFF) == nullptr || !IsWindowVisible(window)) continue;
    box.window = window;
    box.caption = TextOf(window);
    box.text = ItemText(window, 0xFFFF);
    box.owner = GetWindow(window, GW_OWNER);
  }
  return box;
}

// Only tool index 0 of each tip is read. Each WCHAR is cast to char, so only ASCII text survives
// unchanged.
std::vector<OwnTip> OwnTips(HWND dialog) {
  std::vector<OwnTip> tips;
  for (HWND tip : OwnWindows("tooltips_class32")) {
    // The system makes the dialog, the control's top-level window, the owner.
    if (GetWindow(tip, GW_OWNER) != dialog) continue;
    TTTOOLINFOA tool = {};
    char narrow[128] = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.lpszText = narrow;
    if (!SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool))) continue;
    // The ANSI messages copy at most 80 characters; TTM_GETTEXTW copies all.
    WCHAR wide[1024] = {};
    TTTOOLINFOW toolW = {};
    toolW.cbSize = TTTOOLINFOW_V2_SIZE;
    toolW.hwnd = tool.hwnd;
    toolW.uId = tool.uId;
    toolW.lpszText = wide;
    SendMessageW(tip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&toolW));
    OwnTip own;
    for (const WCHAR* c = wide; *c != 0; ++c) own.text += static_cast<char>(*c);
    own.id = GetDlgCtrlID(tool.hwnd);
    own.balloon = (GetWindowLongPtrA(tip, GWL_STYLE) & TTS_BALLOON) != 0;
    own.maxWidth = SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0);
    tips.push_back(own);
  }
  return tips;
}

}  // namespace wine
}  // namespace suite
