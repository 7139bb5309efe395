// Plain-window port on user32 and gdi32: one window procedure for every
// window of the program, the object bound to its window at WM_NCCREATE.
#pragma once

#include "platform/Window.h"

namespace suite {

class Win32WindowHost : public IWindowHost {
 public:
  Win32WindowHost();

  OsHandle CreateBoundWindow(CWindow& window, const WindowClassSpec& windowClass,
                             const WindowSpec& shape) override;
  bool ResizeWindow(OsHandle window, int width, int height) override;
  bool StartTimer(OsHandle window, std::uintptr_t id, std::uint32_t milliseconds) override;
  bool StopTimer(OsHandle window, std::uintptr_t id) override;
  void InvalidateAll(OsHandle window, bool erase) override;
  void PostCloseMessage(OsHandle window) override;
  void SendCloseMessage(OsHandle window) override;
  void DestroyBoundWindow(OsHandle window) override;
  void DestroyUnbound(OsHandle window) override;
  void EndMessageLoop(int exitCode) override;

  // GetMessage / TranslateMessage / DispatchMessage until the quit message;
  // returns its exit code.
  int RunMessageLoop();

 private:
  OsHandle m_hInstance;
};

}  // namespace suite
