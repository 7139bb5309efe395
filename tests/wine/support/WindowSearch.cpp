// Finding and reading windows from outside in the Wine tests.
#include "tests/wine/support/WindowSearch.h"

#include <commctrl.h>

#include "tests/wine/support/Polling.h"

namespace suite {
namespace wine {

const char* const DIALOG_CLASS = "#32770";

std::string TextOf(HWND window) {
  char text[1024] = {0};
  // Titles longer than the 1023 characters the buffer holds are cut. A return of 0, for an empty
  // title or a failure, gives "".
  int length = GetWindowTextA(window, text, sizeof text);
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item == nullptr ? std::string() : TextOf(item);
}

std::string ClassOf(HWND window) {
  char name[64] = {0};
  // On failure the zeroed buffer gives ""; class names over 63 characters are cut.
  GetClassNameA(window, name, sizeof name);
  return name;
}

// EnumWindows visits top-level windows only. The Search block passed through the LPARAM carries
// the filters and collects the matches, and the callback always returns TRUE so every window is
// visited. Holding className by reference is enough because the enumeration finishes before this
// function returns.
std::vector<HWND> WindowsOf(DWORD pid, const std::string& className, bool visibleOnly) {
  struct Search {
    DWORD pid;
    const std::string& className;
    bool visibleOnly;
    std::vector<HWND> found;
  } search{pid, className, visibleOnly, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->pid && (!s->visibleOnly || IsWindowVisible(window)) && ClassOf(window) == s->className) {
          s->found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> OwnWindows(const std::string& className) {
  return WindowsOf(GetCurrentProcessId(), className, false);
}

HWND FindDialog(DWORD pid, const std::string& caption, int control) {
  // This uses the default visibleOnly, so hidden dialogs are skipped. The first match in
  // enumeration order wins.
  for (HWND window : WindowsOf(pid, DIALOG_CLASS)) {
    if (TextOf(window) == caption && (control == 0 || GetDlgItem(window, control) != nullptr)) return window;
  }
  return nullptr;
}

HWND WaitForDialog(const Child& child, const std::string& caption, int control, DWORD timeoutMs) {
  HWND found = nullptr;
  // The predicate stores each lookup in found. It also stops the wait once WaitForEnd(child, 0)
  // holds, so an ended child does not cost the whole timeout; found then stays null.
  PumpUntil([&] { return (found = FindDialog(child.pid, caption, control)) != nullptr || WaitForEnd(child, 0); },
            timeoutMs);
  return found;
}

HWND FindOwnDialog(const std::string& caption) {
  // OwnWindows includes hidden dialogs. Message boxes are told apart by their MESSAGE_BOX_TEXT
  // control.
  for (HWND window : OwnWindows(DIALOG_CLASS)) {
    if (TextOf(window) == caption && GetDlgItem(window, MESSAGE_BOX_TEXT) == nullptr) return window;
  }
  return nullptr;
}

Box FindBox(DWORD pid) {
  Box box;
  for (HWND window : WindowsOf(pid, DIALOG_CLASS)) {
    // A dialog without the 0xFFFF static is not a box. Only the first box found is reported.
    if (GetDlgItem(window, MESSAGE_BOX_TEXT) == nullptr) continue;
    box.window = window;
    box.caption = TextOf(window);
    box.text = ItemText(window, MESSAGE_BOX_TEXT);
    // This is null when the box has no owner window.
    box.owner = GetWindow(window, GW_OWNER);
    break;
  }
  return box;
}

Box FindOwnBox() { return FindBox(GetCurrentProcessId()); }

Box WaitForBox(const Child& child, DWORD timeoutMs) {
  Box box;
  PumpUntil([&] { return (box = FindBox(child.pid)).window != nullptr || WaitForEnd(child, 0); }, timeoutMs);
  return box;
}

Box WaitForOwnBox(DWORD timeoutMs) {
  Box box;
  // Unlike WaitForBox, this polls with WaitUntil and does not dispatch this thread's messages.
  WaitUntil([&] { return (box = FindOwnBox()).window != nullptr; }, timeoutMs);
  return box;
}

bool Answer(const Box& box, int button) {
  HWND item = box.window != nullptr ? GetDlgItem(box.window, button) : nullptr;
  if (item == nullptr) return false;
  // The click is posted, so this call does not wait for the box's thread to handle it. The
  // IsWindow poll below then tells whether the box closed.
  PostMessageA(item, BM_CLICK, 0, 0);
  return WaitUntil([&] { return !IsWindow(box.window); }, 5000);
}

std::vector<OwnTip> OwnTips(HWND dialog) {
  std::vector<OwnTip> tips;
  // The tooltip class is searched with hidden windows included, since a tip is hidden while it is
  // not showing.
  for (HWND tip : OwnWindows("tooltips_class32")) {
    // The system makes the dialog, the control's top-level window, the owner.
    if (GetWindow(tip, GW_OWNER) != dialog) continue;
    TTTOOLINFOA tool = {};
    char narrow[128] = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.lpszText = narrow;
    // TTM_ENUMTOOLSA with index 0 fills in only the first tool of the tip. Its control and id
    // select the text fetched next.
    if (!SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool))) continue;
    OwnTip own;
    own.text = WholeToolText(tip, tool.hwnd, tool.uId);
    own.id = GetDlgCtrlID(tool.hwnd);
    own.balloon = (GetWindowLongPtrA(tip, GWL_STYLE) & TTS_BALLOON) != 0;
    own.maxWidth = SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0);
    tips.push_back(own);
  }
  return tips;
}

std::string WholeToolText(HWND tip, HWND control, UINT_PTR id) {
  const std::size_t chars = 1024;
  // One spare zeroed character keeps the string terminated even when all 1024 characters are
  // copied. wParam passes the buffer size in characters.
  WCHAR wide[chars + 1] = {};
  TTTOOLINFOW tool = {};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = control;
  tool.uId = id;
  tool.lpszText = wide;
  SendMessageW(tip, TTM_GETTEXTW, chars, reinterpret_cast<LPARAM>(&tool));
  std::string text;
  // Each UTF-16 unit is narrowed to its low byte, so ASCII text comes through unchanged.
  for (const WCHAR* c = wide; *c != 0; ++c) text += static_cast<char>(*c);
  return text;
}

}  // namespace wine
}  // namespace suite
