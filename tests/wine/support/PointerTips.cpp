// The pointer moved as a mouse moves it, and the tooltips it brings up.
#include "tests/wine/support/PointerTips.h"

#include <commctrl.h>

#include "tests/wine/support/Polling.h"
#include "tests/wine/support/WindowSearch.h"

namespace suite {
namespace wine {

bool MovePointerTo(int x, int y) { return SetCursorPos(x, y) != FALSE; }

bool MovePointerOver(HWND window) {
  RECT rect;
  if (!GetWindowRect(window, &rect)) return false;
  int x = (rect.left + rect.right) / 2;
  int y = (rect.top + rect.bottom) / 2;
  if (!MovePointerTo(x - 2, y) || !MovePointerTo(x, y)) return false;
  // The display may still report an earlier place for a moment: the
  // pointer is put there again until the system shows it there.
  return WaitUntil(
      [&] {
        POINT at = {};
        if (GetCursorPos(&at) && at.x == x && at.y == y) return true;
        MovePointerTo(x, y);
        return false;
      },
      2000);
}

std::vector<ShownTip> ShownTips(DWORD pid) {
  std::vector<ShownTip> tips;
  for (HWND window : WindowsOf(pid, "tooltips_class32", true)) {
    ShownTip tip;
    tip.window = window;
    // The tooltip answers WM_GETTEXT with the text it shows; sent, since
    // the window of another process keeps no text of its own.
    char text[1024] = {0};
    DWORD_PTR copied = 0;
    if (SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                            &copied)) {
      tip.text.assign(text, copied < sizeof text ? copied : sizeof text - 1);
    }
    tip.balloon = (GetWindowLongPtrA(window, GWL_STYLE) & TTS_BALLOON) != 0;
    tip.topmost = (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    GetWindowRect(window, &tip.rect);
    tips.push_back(tip);
  }
  return tips;
}

bool WaitForShownTip(DWORD pid, const std::string& text, DWORD timeoutMs, std::vector<ShownTip>* seen) {
  std::vector<ShownTip> tips;
  bool shown = WaitUntil(
      [&] {
        tips = ShownTips(pid);
        return tips.size() == 1 && tips[0].text == text;
      },
      timeoutMs);
  if (seen != nullptr) *seen = tips;
  return shown;
}

bool WaitForNoShownTip(DWORD pid, DWORD timeoutMs) {
  return WaitUntil([&] { return ShownTips(pid).empty(); }, timeoutMs);
}

std::string Describe(const std::vector<ShownTip>& tips) {
  if (tips.empty()) return "no tooltip shows";
  std::string lines;
  for (const ShownTip& tip : tips) lines += "tooltip showing \"" + tip.text + "\"\n";
  return lines;
}

}  // namespace wine
}  // namespace suite
