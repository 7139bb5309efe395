// Plain-window port on user32 and gdi32: one window procedure for every
// window of the program, the object bound to its window at WM_NCCREATE.
#pragma once

#include <windows.h>

#include "platform/Window.h"

namespace suite {

class Win32WindowHost : public IWindowHost {
 public:
  Win32WindowHost();

  WindowHandle CreateBoundWindow(CWindow& window, const WindowClassSpec& windowClass,
                                 const WindowSpec& shape) override;
  bool ResizeWindow(WindowHandle window, int width, int height) override;
  bool StartTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) override;
  bool StopTimer(WindowHandle window, std::uintptr_t id) override;
  void InvalidateAll(WindowHandle window, bool erase) override;
  void PostCloseMessage(WindowHandle window) override;
  void SendCloseMessage(WindowHandle window) override;
  void DestroyBoundWindow(WindowHandle window) override;
  void DestroyUnbound(WindowHandle window) override;
  void EndMessageLoop(int exitCode) override;

  // GetMessage / TranslateMessage / DispatchMessage until the quit message;
  // returns its exit code.
  int RunMessageLoop();

 private:
  HINSTANCE m_hInstance;
};

}  // namespace suite
