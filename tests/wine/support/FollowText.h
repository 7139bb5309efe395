// Following a status line of a program under test from outside: every text
// it shows, in order, while the program runs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/wine/support/Programs.h"

namespace suite {
namespace wine {

struct TextLog {
  std::vector<std::string> lines;  // every new text, in the order shown
  bool ended = false;              // the program ended while followed
  HWND window = nullptr;           // the window whose control was read
};

// Follows control id of a window of the child. window() is asked until it
// gives one; then the control is read (without waiting for the program)
// until the child ends, until() holds or timeoutMs passes. A non-empty
// text that differs from the one read before is recorded and handed to
// onText, which may act on it. This thread's messages are dispatched
// meanwhile.
TextLog FollowText(const Child& child, const std::function<HWND()>& window, int id, DWORD timeoutMs,
                   const std::function<void(const std::string&)>& onText = nullptr,
                   const std::function<bool()>& until = nullptr);

// True when the lines hold expected in this order (others may lie between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected);

}  // namespace wine
}  // namespace suite
