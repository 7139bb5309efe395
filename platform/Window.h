// Plain-window port: a window object of the portable code (CWindow) bound to
// a system window, its timers, painting with line segments, closing and
// destruction. The suite's tiny replacement for a framework's window class.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Handle.h"

namespace suite {

class CWindow;

// Window styles with the values that Windows gives them.
namespace ws {
constexpr std::uint32_t OVERLAPPED = 0x00000000;
constexpr std::uint32_t VISIBLE = 0x10000000;
constexpr std::uint32_t EX_TOPMOST = 0x00000008;
}  // namespace ws

// Window-class styles with the values that Windows gives them.
namespace cs {
constexpr std::uint32_t NO_CLOSE = 0x0200;
}  // namespace cs

// Window messages the window layer deals in.
namespace wm {
constexpr unsigned TIMER = 0x0113;
constexpr unsigned END_SESSION = 0x0016;
}  // namespace wm

struct Point {
  int x;
  int y;
};

struct LineSegment {
  Point from;
  Point to;
};

// The part of MINMAXINFO that windows of the suite set.
struct MinMaxInfo {
  Point maxSize;
  Point maxTrackSize;
};

enum class ClassCursor { NONE, ARROW };
enum class ClassBackground { NONE, WHITE };

// What RegisterClassA is given. A class is registered once per name; a
// second window of the same class reuses it.
struct WindowClassSpec {
  const char* name;
  std::uint32_t style;
  ClassCursor cursor;
  ClassBackground background;
};

// What CreateWindowExA is given (no menu; the owner may be NO_HANDLE).
// Callers set the fields by name; what they leave is 0 or no handle.
struct WindowSpec {
  std::uint32_t exStyle = 0;
  const char* title = nullptr;
  std::uint32_t style = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  WindowHandle owner = NO_HANDLE;
};

// Where OnPaint draws: the window's drawing area, between the system's
// begin and end of painting.
class IPaintSurface {
 public:
  virtual ~IPaintSurface() = default;
  // Draws every segment with one solid pen of this width and colour
  // (0x00BBGGRR); the previous pen is put back and the new one released.
  virtual void DrawLines(const LineSegment* segments, std::size_t count, int penWidth, std::uint32_t color) = 0;
};

// The port. Every window of a program goes through one host; the host
// routes the system's messages to the bound CWindow.
class IWindowHost {
 public:
  virtual ~IWindowHost() = default;

  // Registers the class if needed and creates the window, bound to window
  // from its first message on. NO_HANDLE when either step fails.
  virtual WindowHandle CreateBoundWindow(CWindow& window, const WindowClassSpec& windowClass,
                                         const WindowSpec& shape) = 0;
  // SetWindowPos with the position and the z-order kept.
  virtual bool ResizeWindow(WindowHandle window, int width, int height) = 0;
  // SetTimer / KillTimer with no callback: the window gets the timer message.
  virtual bool StartTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) = 0;
  virtual bool StopTimer(WindowHandle window, std::uintptr_t id) = 0;
  // InvalidateRect of the whole drawing area.
  virtual void InvalidateAll(WindowHandle window, bool erase) = 0;
  // The close message (WM_CLOSE), posted or sent. Its default handling
  // destroys the window.
  virtual void PostCloseMessage(WindowHandle window) = 0;
  virtual void SendCloseMessage(WindowHandle window) = 0;
  // DestroyWindow: owned windows go first; the bound object hears of it in
  // PostNcDestroy.
  virtual void DestroyBoundWindow(WindowHandle window) = 0;
  // Destroys the window without telling the bound object, which is going
  // away itself (owned windows are destroyed and told as usual).
  virtual void DestroyUnbound(WindowHandle window) = 0;
  // PostQuitMessage: the program's message loop ends.
  virtual void EndMessageLoop(int exitCode) = 0;
};

// A window of the portable code. Handlers return true when they handled the
// message; false gives the system's default handling.
class CWindow {
 public:
  explicit CWindow(IWindowHost& host) : m_host(host) {}
  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;
  // A window that still exists is destroyed without calling PostNcDestroy.
  virtual ~CWindow();

  WindowHandle GetSafeHwnd() const { return m_hWnd; }
  IWindowHost& Host() { return m_host; }

  virtual bool OnTimer(std::uintptr_t /*id*/) { return false; }
  virtual bool OnEndSession(bool /*ending*/) { return false; }
  virtual void OnGetMinMaxInfo(MinMaxInfo& /*info*/) {}
  virtual void OnPaint(IPaintSurface& /*surface*/) {}
  virtual bool OnLButtonUp(unsigned /*flags*/, Point /*point*/) { return false; }
  // The system window is gone and this object is no longer bound to it.
  virtual void PostNcDestroy() {}

  // Host side: binding to and release from the system window. While the
  // system is still creating the window, the caller owns the object, so a
  // creation that fails midway must not reach PostNcDestroy.
  void Attach(WindowHandle window) { m_hWnd = window; }
  void Detach() { m_hWnd = NO_HANDLE; }
  void SetCreating(bool creating) { m_bCreating = creating; }
  bool IsCreating() const { return m_bCreating; }

 protected:
  IWindowHost& m_host;

 private:
  WindowHandle m_hWnd = NO_HANDLE;
  bool m_bCreating = false;
};

}  // namespace suite
