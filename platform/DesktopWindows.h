// Desktop-windows port: top-level windows of other programs, and the shell
// opening a file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Handle.h"

namespace suite {

// Window messages the suite sends to other programs' windows.
namespace wm {
constexpr unsigned DESTROY = 0x0002;
constexpr unsigned CLOSE = 0x0010;
}  // namespace wm

class IDesktopWindows {
 public:
  virtual ~IDesktopWindows() = default;

  // FindWindowA with a class name and an exact title ("" finds only windows
  // with an empty title). NO_HANDLE when there is none.
  virtual WindowHandle FindWindowByClass(const std::string& className, const std::string& title) = 0;
  // SendMessageA; returns the window's answer.
  virtual std::intptr_t SendWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                          std::intptr_t lParam) = 0;
  virtual WindowHandle GetDesktopWindow() = 0;
  // ShellExecuteA(owner, verb, file, no parameters, no directory, SW_SHOWNORMAL).
  // True when the system reports success (a result above 32).
  virtual bool ShellExecuteFile(WindowHandle owner, const std::string& verb, const std::string& file) = 0;
};

}  // namespace suite
