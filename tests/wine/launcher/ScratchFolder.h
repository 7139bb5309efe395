// Test support for the launcher's Windows tests: a scratch working folder
// per test holding copies of the programs, real child processes in it, and
// the windows they show.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace suite {
namespace wine {

// A process started by the test; the handle is kept to wait for its end.
struct Child {
  HANDLE process = nullptr;
  DWORD pid = 0;
};

class ScratchFolder {
 public:
  // Creates an empty folder and makes it the current directory.
  ScratchFolder();
  // Ends every program the tests run (by name), then removes the folder.
  ~ScratchFolder();

  const std::string& Path() const { return path_; }
  // Copies a program that lies beside the test program into the folder.
  bool CopyProgram(const std::string& name, const std::string& as = std::string());
  void Write(const std::string& name, const std::string& content);
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

  // Starts a program of the folder with this argument text, in the folder.
  Child Start(const std::string& program, const std::string& args = std::string());

 private:
  std::string path_;
  std::string previous_;
  std::vector<HANDLE> children_;
};

// The folder of the running test program.
std::string ProgramFolder();
// Running processes of this executable name (ignoring case).
std::vector<DWORD> ProcessesNamed(const std::string& exeName);
// Ends every running process of this name and waits for each to be gone.
void EndAll(const std::string& exeName);
// True when the child ended within timeoutMs; its exit code then in *code.
bool WaitForEnd(const Child& child, DWORD timeoutMs, DWORD* code = nullptr);
// Polls until check() holds or timeoutMs has passed.
bool WaitUntil(const std::function<bool()>& check, DWORD timeoutMs);

// A top-level dialog ("#32770") of the process with this caption: the
// launcher's status window (which holds control 1000) or one of its message
// boxes (which hold the static text 0xFFFF).
HWND FindStatusWindow(DWORD pid);
HWND FindMessageBox(DWORD pid);
std::string TextOf(HWND window);
std::string ItemText(HWND dialog, int id);

// The window class of a window.
std::string ClassOf(HWND window);
// Top-level windows of this test process with this class.
std::vector<HWND> OwnWindows(const char* className);
// A dialog of this test process with this caption that is not a message box.
HWND FindOwnDialog(const std::string& caption);
// A visible message box of this test process (a dialog holding the static
// text 0xFFFF), or one with a null window when there is none.
struct Box {
  HWND window = nullptr;
  std::string caption;
  std::string text;
  HWND owner = nullptr;
};
Box FindOwnBox();

// The tooltip windows of this test process owned by dialog: each tip's
// control id, full text, whether it is a balloon and its maximum width.
struct OwnTip {
  int id = 0;
  std::string text;
  bool balloon = false;
  LRESULT maxWidth = 0;
};
std::vector<OwnTip> OwnTips(HWND dialog);

// Follows the launcher's status line (control 1000, read without waiting
// for the launcher) until the launcher ends or timeoutMs passes. Every new
// text is recorded and handed to onLine, which may act on it.
struct StatusLog {
  std::vector<std::string> lines;
  bool ended = false;
  HWND window = nullptr;
};
StatusLog FollowStatus(const Child& launcher, DWORD timeoutMs,
                       const std::function<void(const std::string&)>& onLine = nullptr);

// True when the lines hold expected in this order (others may lie between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected);

}  // namespace wine
}  // namespace suite
