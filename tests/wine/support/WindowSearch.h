// The windows of the programs under test and of the test program itself,
// found and read from outside: dialogs by caption and control, message
// boxes and their answers, the tooltips of the test's own dialogs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/wine/support/Programs.h"

namespace suite {
namespace wine {

// The window class of dialogs and message boxes.
extern const char* const DIALOG_CLASS;  // "#32770"
// The control id of the static text that holds a message box's message.
constexpr int MESSAGE_BOX_TEXT = 0xFFFF;

std::string TextOf(HWND window);
// The text of control id of the dialog; "" when there is no such control.
std::string ItemText(HWND dialog, int id);
std::string ClassOf(HWND window);

// Top-level windows of the process with this class: the visible ones, or
// all of them.
std::vector<HWND> WindowsOf(DWORD pid, const std::string& className, bool visibleOnly = true);
// Top-level windows of this test process with this class, visible or not.
std::vector<HWND> OwnWindows(const std::string& className);

// A visible dialog of the process with this caption that holds control
// (any dialog of that caption when control is 0); a dialog has its
// controls once it is complete.
HWND FindDialog(DWORD pid, const std::string& caption, int control = 0);
// FindDialog until it finds one, the child ends or timeoutMs passes; this
// thread's messages are dispatched meanwhile. Null when none was found.
HWND WaitForDialog(const Child& child, const std::string& caption, int control, DWORD timeoutMs);
// A dialog of this test process with this caption that is not a message box.
HWND FindOwnDialog(const std::string& caption);

// A message box: a visible dialog holding the static text MESSAGE_BOX_TEXT.
struct Box {
  HWND window = nullptr;  // null: no box
  std::string caption;
  std::string text;
  HWND owner = nullptr;
};
// A message box of the process, or one with a null window when it shows none.
Box FindBox(DWORD pid);
// A message box of this test process.
Box FindOwnBox();
// FindBox until a box shows, the child ends or timeoutMs passes; this
// thread's messages are dispatched meanwhile.
Box WaitForBox(const Child& child, DWORD timeoutMs);
// FindOwnBox until a box shows or timeoutMs passes (the box's own thread
// runs it).
Box WaitForOwnBox(DWORD timeoutMs);
// Presses a button of the box (IDOK, IDYES, IDNO) as a click would, and
// waits, at most 5 s, until the box is gone. False when the box has no
// such button or stays.
bool Answer(const Box& box, int button);

// The tooltip windows of this test process owned by dialog: each tip's
// control id, full text, whether it is a balloon and its maximum width.
struct OwnTip {
  int id = 0;
  std::string text;
  bool balloon = false;
  LRESULT maxWidth = 0;
};
std::vector<OwnTip> OwnTips(HWND dialog);
// The whole text of a tool of a tooltip of this process: the ANSI messages
// copy at most 80 characters, TTM_GETTEXTW copies all.
std::string WholeToolText(HWND tip, HWND control, UINT_PTR id);

}  // namespace wine
}  // namespace suite
