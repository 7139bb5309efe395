// Plain-window port on user32 and gdi32: one window procedure for every
// window of the program, the object bound to its window at WM_NCCREATE,
// buffered painting with every GDI object in a scoped owner.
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
  void ShowWindow(WindowHandle window, int showCommand) override;
  Point GetClientSize(WindowHandle window) override;
  WindowHandle CreateButton(WindowHandle parent, int id, const char* text, const Rect& place) override;
  bool MoveChild(WindowHandle child, const Rect& place) override;
  bool StartTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) override;
  bool StopTimer(WindowHandle window, std::uintptr_t id) override;
  void InvalidateAll(WindowHandle window, bool erase) override;
  void PostCloseMessage(WindowHandle window) override;
  void SendCloseMessage(WindowHandle window) override;
  void DestroyBoundWindow(WindowHandle window) override;
  void DestroyUnbound(WindowHandle window) override;
  void EndMessageLoop(int exitCode) override;
  bool PostAppEvent(WindowHandle window, unsigned code) override;

  // GetMessage / TranslateMessage / DispatchMessage until the quit message;
  // returns its exit code.
  int RunMessageLoop();

 private:
  HINSTANCE m_hInstance;
};

}  // namespace suite
