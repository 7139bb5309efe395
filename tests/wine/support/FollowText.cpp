// Following a status line from outside.
#include "tests/wine/support/FollowText.h"

#include <algorithm>

#include "tests/wine/support/Polling.h"
#include "tests/wine/support/WindowSearch.h"

namespace suite {
namespace wine {

TextLog FollowText(const Child& child, const std::function<HWND()>& window, int id, DWORD timeoutMs,
                   const std::function<void(const std::string&)>& onText, const std::function<bool()>& until) {
  TextLog log;
  std::string last;
  PumpUntil(
      [&] {
        // The end is checked first with a zero timeout, so the poll never blocks and the control
        // is not read once the child is gone.
        if (WaitForEnd(child, 0)) {
          log.ended = true;
          return true;
        }
        // The window once found is kept, so window() is not asked again.
        if (log.window == nullptr) log.window = window();
        if (log.window != nullptr) {
          std::string line = ItemText(log.window, id);
          if (line != last && !line.empty()) {
            log.lines.push_back(line);
            if (onText) onText(line);
          }
          // last also takes empty texts, so a text that blanks and comes back is recorded again:
          // A, empty, A gives lines A, A.
          last = line;
        }
        return until && until();
      },
      timeoutMs, 10);
  return log;
}

bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  auto at = lines.begin();
  for (const std::string& want : expected) {
    // Each search starts after the previous match, so repeats in expected need as many lines:
    // lines a, b, a hold a, a but not b, b.
    at = std::find(at, lines.end(), want);
    if (at == lines.end()) return false;
    ++at;
  }
  return true;
}

}  // namespace wine
}  // namespace suite
