// Balloon tips as a person meets them: the system's pointer moved over a
// control (SetCursorPos, so the window under it gets the mouse messages
// that a mouse would give it), and the tooltip window that then shows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace suite {
namespace wine {

// Moves the pointer to the middle of the window, in two steps, so that the
// window under that point sees a move even when the pointer was there.
bool MovePointerOver(HWND window);
// Moves the pointer to a point of the screen (screen coordinates).
bool MovePointerTo(int x, int y);

// A tooltip window that is on the screen, with the text it shows.
struct ShownTip {
  HWND window = nullptr;  // null: none shows
  std::string text;       // WM_GETTEXT: the text of the tool it shows
  bool balloon = false;
  bool topmost = false;
  RECT rect = {};  // screen coordinates
};
// The visible "tooltips_class32" windows of the process.
std::vector<ShownTip> ShownTips(DWORD pid);
// Polls ShownTips until exactly one shows, with this text, or timeoutMs
// has passed; the last tips seen go to *seen. True when it showed.
bool WaitForShownTip(DWORD pid, const std::string& text, DWORD timeoutMs, std::vector<ShownTip>* seen = nullptr);
// Polls until no tooltip of the process shows.
bool WaitForNoShownTip(DWORD pid, DWORD timeoutMs);
// The tips, one a line, for a failure message.
std::string Describe(const std::vector<ShownTip>& tips);

}  // namespace wine
}  // namespace suite
