// Plain-window port: a window object of the portable code (CWindow) bound to
// a system window, its timers, child push buttons, painting (lines, filled
// and framed rectangles, text), closing and destruction. The suite's tiny
// replacement for a framework's window class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Handle.h"

namespace suite {

class CWindow;

// Window styles with the values that Windows gives them.
namespace ws {
constexpr std::uint32_t OVERLAPPED = 0x00000000;
// Caption, system menu, sizing frame, minimize and maximize boxes.
constexpr std::uint32_t OVERLAPPED_WINDOW = 0x00CF0000;
constexpr std::uint32_t CLIP_CHILDREN = 0x02000000;
constexpr std::uint32_t VISIBLE = 0x10000000;
constexpr std::uint32_t EX_TOPMOST = 0x00000008;
}  // namespace ws

// CW_USEDEFAULT: as x (and y), the system picks the window's position.
constexpr int USE_DEFAULT_POSITION = -2147483647 - 1;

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

// A rectangle as RECT holds it: right and bottom lie just outside.
struct Rect {
  int left;
  int top;
  int right;
  int bottom;
};

inline bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

// The part of MINMAXINFO that windows of the suite set.
struct MinMaxInfo {
  Point maxSize;
  Point maxTrackSize;
  Point minTrackSize;
};

enum class ClassCursor { NONE, ARROW };
enum class ClassBackground {
  NONE,   // no brush: nothing erases the drawing area
  WHITE,  // the white stock brush erases it before each paint
  // No brush and no erase: OnPaint draws every pixel into a memory bitmap
  // of the drawing area's size, which then reaches the window in one copy,
  // so a window repainted often does not flicker.
  BUFFERED,
};

// What RegisterClassExA is given. A class is registered once per name; a
// second window of the same class reuses it.
struct WindowClassSpec {
  const char* name;
  std::uint32_t style;
  ClassCursor cursor;
  ClassBackground background;
  // Resource id of the program's icon, in both sizes; 0 for none.
  int icon = 0;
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

// DrawTextA's format flags, with the values that Windows gives them.
namespace dt {
constexpr unsigned LEFT = 0x0000;
constexpr unsigned CENTER = 0x0001;
constexpr unsigned RIGHT = 0x0002;
constexpr unsigned VCENTER = 0x0004;  // with SINGLE_LINE only
constexpr unsigned WORD_BREAK = 0x0010;
constexpr unsigned SINGLE_LINE = 0x0020;
constexpr unsigned END_ELLIPSIS = 0x8000;  // a line cut at the box ends in "..."
}  // namespace dt

// Fonts the system has ready (stock fonts): nothing to create or release.
enum class Font {
  SYSTEM,  // what a drawing area starts with
  GUI,     // the font of dialogs and their controls (DEFAULT_GUI_FONT)
};

// Where OnPaint draws: the window's drawing area, between the system's
// begin and end of painting. Colours are 0x00BBGGRR. Every pen and brush a
// call needs is released before it returns; the font selected is put back
// at the end of the paint.
class IPaintSurface {
 public:
  virtual ~IPaintSurface() = default;
  // Draws every segment with one solid pen of this width and colour.
  virtual void DrawLines(const LineSegment* segments, std::size_t count, int penWidth, std::uint32_t color) = 0;
  // FillRect with a solid brush.
  virtual void FillRect(const Rect& rect, std::uint32_t color) = 0;
  // FrameRect: a one-pixel border just inside rect.
  virtual void FrameRect(const Rect& rect, std::uint32_t color) = 0;
  // The font of the text drawn from now on.
  virtual void SetFont(Font font) = 0;
  // DrawTextA of text inside box with dt:: flags, in this colour on a
  // transparent background; '&' shows as itself.
  virtual void DrawBoxText(const Rect& box, const std::string& text, unsigned format, std::uint32_t color) = 0;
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
  // ShowWindow with the program's show command (WinMain's nCmdShow), then
  // UpdateWindow: the first paint happens before this returns.
  virtual void ShowWindow(WindowHandle window, int showCommand) = 0;
  // The drawing area's width (x) and height (y); 0 x 0 for no window.
  virtual Point GetClientSize(WindowHandle window) = 0;
  // A visible child push button in the GUI font at place (drawing-area
  // coordinates of parent). Its clicks reach the parent's OnButtonClicked
  // with id; it goes with its parent. NO_HANDLE when it cannot be made.
  virtual WindowHandle CreateButton(WindowHandle parent, int id, const char* text, const Rect& place) = 0;
  // Moves a child window to place in its parent's drawing area.
  virtual bool MoveChild(WindowHandle child, const Rect& place) = 0;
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
  // Posts the application message WM_APP + code (code 0 .. 0x3FFF); the
  // window hears it in OnAppEvent on its own thread. The one call that
  // any thread may make. False when it could not be posted (no such window,
  // a full queue).
  virtual bool PostAppEvent(WindowHandle window, unsigned code) = 0;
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
  // The drawing area has a new size (WM_SIZE), also once while the window
  // is created.
  virtual bool OnSize(Point /*clientSize*/) { return false; }
  // A child push button of this window was clicked.
  virtual bool OnButtonClicked(int /*id*/) { return false; }
  // A message of PostAppEvent.
  virtual bool OnAppEvent(unsigned /*code*/) { return false; }
  // The close message came (the close box, Alt+F4, PostCloseMessage): the
  // window is destroyed right after this returns.
  virtual void OnClose() {}
  // The system window is gone and this object is no longer bound to it.
  virtual void PostNcDestroy() {}

  // Host side: binding to and release from the system window. While the
  // system is still creating the window, the caller owns the object, so a
  // creation that fails midway must not reach PostNcDestroy.
  void Attach(WindowHandle window) { m_hWnd = window; }
  void Detach() { m_hWnd = NO_HANDLE; }
  void SetCreating(bool creating) { m_bCreating = creating; }
  bool IsCreating() const { return m_bCreating; }
  // Set from the class's ClassBackground::BUFFERED at creation.
  void SetBufferedPaint(bool buffered) { m_bBufferedPaint = buffered; }
  bool IsBufferedPaint() const { return m_bBufferedPaint; }

 protected:
  IWindowHost& m_host;

 private:
  WindowHandle m_hWnd = NO_HANDLE;
  bool m_bCreating = false;
  bool m_bBufferedPaint = false;
};

}  // namespace suite
