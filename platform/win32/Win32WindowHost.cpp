// Plain-window port on user32 and gdi32.
#include "platform/win32/Win32WindowHost.h"

#include <windows.h>
#include <windowsx.h>

#include <climits>
#include <optional>

#include "platform/win32/ScopedGdi.h"
#include "platform/win32/Win32Handle.h"

namespace suite {

// The portable constants must equal the Windows ones, because style and format values given
// through the portable interface reach CreateWindowExA and DrawTextA unchanged.
static_assert(ws::OVERLAPPED == WS_OVERLAPPED && ws::OVERLAPPED_WINDOW == WS_OVERLAPPEDWINDOW &&
                  ws::CLIP_CHILDREN == WS_CLIPCHILDREN && ws::VISIBLE == WS_VISIBLE &&
                  ws::EX_TOPMOST == WS_EX_TOPMOST,
              "window styles");
static_assert(USE_DEFAULT_POSITION == CW_USEDEFAULT, "default position");
static_assert(cs::NO_CLOSE == CS_NOCLOSE, "class style");
static_assert(wm::TIMER == WM_TIMER && wm::END_SESSION == WM_ENDSESSION, "messages");
static_assert(dt::LEFT == DT_LEFT && dt::CENTER == DT_CENTER && dt::RIGHT == DT_RIGHT && dt::VCENTER == DT_VCENTER &&
                  dt::WORD_BREAK == DT_WORDBREAK && dt::SINGLE_LINE == DT_SINGLELINE &&
                  dt::END_ELLIPSIS == DT_END_ELLIPSIS,
              "text formats");

namespace {

// The codes of PostAppEvent: WM_APP .. 0xBFFF.
constexpr unsigned LAST_APP_CODE = 0xBFFF - WM_APP;

// Copies edge for edge: Rect holds right and bottom edges, not a width and a height.
RECT ToRect(const Rect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

// Font::GUI picks DEFAULT_GUI_FONT and any other value picks SYSTEM_FONT. Stock objects belong to
// the system and are never deleted here.
HFONT StockFont(Font font) {
  return static_cast<HFONT>(::GetStockObject(font == Font::GUI ? DEFAULT_GUI_FONT : SYSTEM_FONT));
}

// Draws on a device context that it does not own. The transparent background mode set once in the
// constructor keeps text from filling a box behind its glyphs.
class GdiSurface : public IPaintSurface {
 public:
  explicit GdiSurface(HDC dc) : m_hDc(dc) { ::SetBkMode(dc, TRANSPARENT); }

  // One pen serves all segments. A failed CreatePen draws nothing.
  void DrawLines(const LineSegment* segments, std::size_t count, int penWidth, std::uint32_t color) override {
    // The colour goes in as a COLORREF, so its low byte is red: 0x0000FF draws red and 0xFF0000
    // draws blue.
    ScopedGdiObject<HPEN> pen(::CreatePen(PS_SOLID, penWidth, static_cast<COLORREF>(color)));
    if (!pen) return;
    // Declared after the pen, so it is destroyed first and the pen leaves the context before the
    // pen itself is deleted.
    ScopedSelection selected(m_hDc, pen.Get());
    // Each segment starts with its own MoveToEx, so the segments need not join. GDI's LineTo
    // leaves out the end pixel.
    for (std::size_t i = 0; i < count; ++i) {
      ::MoveToEx(m_hDc, segments[i].from.x, segments[i].from.y, nullptr);
      ::LineTo(m_hDc, segments[i].to.x, segments[i].to.y);
    }
  }

  // A brush is made and freed on each call. GDI's FillRect paints the left and top edges but not
  // the right and bottom ones.
  void FillRect(const Rect& rect, std::uint32_t color) override {
    ScopedGdiObject<HBRUSH> brush(::CreateSolidBrush(static_cast<COLORREF>(color)));
    const RECT area = ToRect(rect);
    if (brush) ::FillRect(m_hDc, &area, brush.Get());
  }

  // Draws a one-pixel border with a brush that is made and freed on each call.
  void FrameRect(const Rect& rect, std::uint32_t color) override {
    ScopedGdiObject<HBRUSH> brush(::CreateSolidBrush(static_cast<COLORREF>(color)));
    const RECT area = ToRect(rect);
    if (brush) ::FrameRect(m_hDc, &area, brush.Get());
  }

  void SetFont(Font font) override {
    // The first selection keeps the font the paint began with, which goes
    // back when the surface does.
    if (m_fontSelection) {
      ::SelectObject(m_hDc, StockFont(font));
    } else {
      // The held selection remembers the font that was in the context before, and later calls
      // change the font with plain SelectObject, so what goes back at the end is still that first
      // font.
      m_fontSelection.emplace(m_hDc, StockFont(font));
    }
  }

  // DT_NOPREFIX is always added, so an '&' is drawn as itself and does not underline the next
  // character.
  void DrawBoxText(const Rect& box, const std::string& text, unsigned format, std::uint32_t color) override {
    RECT area = ToRect(box);
    // DrawTextA takes an int length, so a longer string is cut to INT_MAX bytes.
    const int length = text.size() < static_cast<std::size_t>(INT_MAX) ? static_cast<int>(text.size()) : INT_MAX;
    ::SetTextColor(m_hDc, static_cast<COLORREF>(color));
    ::DrawTextA(m_hDc, text.c_str(), length, &area, format | DT_NOPREFIX);
  }

 private:
  // Borrowed from the paint. The surface never releases it.
  HDC m_hDc;
  // Stays empty until the first SetFont; once filled, it restores the earlier font when the
  // surface is destroyed.
  std::optional<ScopedSelection> m_fontSelection;
};

// WM_PAINT. A buffered window draws into a memory bitmap of the drawing
// area's size that is then copied at once; should the bitmap not be had,
// it draws straight into the window rather than not at all.
void Paint(CWindow& window, HWND hwnd) {
  ScopedPaint paint(hwnd);
  // Without a device context nothing is drawn.
  if (paint.Dc() == nullptr) return;
  if (window.IsBufferedPaint()) {
    RECT client;
    // A failed query counts as an empty area.
    if (!::GetClientRect(hwnd, &client)) client = RECT{0, 0, 0, 0};
    // Each side is at least 1, so a minimised window with a 0×0 client area still gets a 1×1
    // bitmap.
    const int width = client.right > 0 ? client.right : 1;
    const int height = client.bottom > 0 ? client.bottom : 1;
    ScopedGdiObject<HBITMAP> bitmap(::CreateCompatibleBitmap(paint.Dc(), width, height));
    ScopedMemoryDc memory(paint.Dc());
    if (bitmap && memory) {
      // The bitmap is selected into the memory context so the drawing lands in it.
      ScopedSelection selected(memory.Get(), bitmap.Get());
      {
        // Kept in an inner block so the surface, and the font selection it holds, is gone before
        // the bitmap is copied to the window.
        GdiSurface surface(memory.Get());
        window.OnPaint(surface);
      }
      ::BitBlt(paint.Dc(), 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
      // The direct drawing below is only the fallback.
      return;
    }
  }
  GdiSurface surface(paint.Dc());
  window.OnPaint(surface);
}

// The pointer is stored at WM_NCCREATE and cleared at WM_NCDESTROY or by DestroyUnbound, so
// outside that span this returns nullptr.
CWindow* BoundObject(HWND hwnd) { return reinterpret_cast<CWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// Returns true with *result set when the object handled the message.
bool Dispatch(CWindow& window, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  // A false return sends the message on to DefWindowProcA.
  switch (message) {
    case WM_TIMER:
      // wParam is the timer id given to StartTimer.
      return window.OnTimer(static_cast<std::uintptr_t>(wParam));
    case WM_ENDSESSION:
      // A nonzero wParam means the session is really ending.
      return window.OnEndSession(wParam != FALSE);
    case WM_CLOSE:
      // Told first; the default handling then destroys the window.
      window.OnClose();
      return false;
    // The object sees the system's proposed sizes and may change them. All three are written back,
    // and the maximised position is left as it is.
    case WM_GETMINMAXINFO: {
      auto* system = reinterpret_cast<MINMAXINFO*>(lParam);
      MinMaxInfo info{{system->ptMaxSize.x, system->ptMaxSize.y},
                      {system->ptMaxTrackSize.x, system->ptMaxTrackSize.y},
                      {system->ptMinTrackSize.x, system->ptMinTrackSize.y}};
      window.OnGetMinMaxInfo(info);
      system->ptMaxSize.x = info.maxSize.x;
      system->ptMaxSize.y = info.maxSize.y;
      system->ptMaxTrackSize.x = info.maxTrackSize.x;
      system->ptMaxTrackSize.y = info.maxTrackSize.y;
      system->ptMinTrackSize.x = info.minTrackSize.x;
      system->ptMinTrackSize.y = info.minTrackSize.y;
      return true;
    }
    case WM_ERASEBKGND:
      // A buffered paint covers every pixel: no erase, no flicker.
      if (!window.IsBufferedPaint()) return false;
      *result = 1;
      return true;
    case WM_PAINT:
      Paint(window, hwnd);
      return true;
    case WM_SIZE:
      // The client width and height sit in the low and high words: lParam 0x01E00280 gives
      // 640×480.
      return window.OnSize(Point{LOWORD(lParam), HIWORD(lParam)});
    case WM_COMMAND:
      // Only a control's notification carries the control's window.
      if (lParam == 0 || HIWORD(wParam) != BN_CLICKED) return false;
      // The low word of wParam is the id given to CreateButton.
      return window.OnButtonClicked(LOWORD(wParam));
    case WM_LBUTTONUP:
      // GET_X_LPARAM and GET_Y_LPARAM sign-extend, so positions left of or above the client area
      // come through as negative. wParam holds the key and button flags.
      return window.OnLButtonUp(static_cast<unsigned>(wParam), Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    default:
      // The code is the offset from WM_APP, matching PostAppEvent: WM_APP + 5 reaches
      // OnAppEvent(5).
      if (message >= WM_APP && message - WM_APP <= LAST_APP_CODE) return window.OnAppEvent(message - WM_APP);
      return false;
  }
}

// Every class registered by CreateBoundWindow uses this procedure. A message that arrives before
// WM_NCCREATE finds no object and gets the default handling.
LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE carries the last argument of CreateWindowExA. Binding here lets the object receive
  // the rest of the creation messages.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* window = static_cast<CWindow*>(create->lpCreateParams);
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    if (window) window->Attach(FromHwnd(hwnd));
  }
  CWindow* window = BoundObject(hwnd);
  if (!window) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  // WM_NCDESTROY is the last message. The default handling runs first, then the unbinding, so
  // nothing more reaches the object.
  if (message == WM_NCDESTROY) {
    LRESULT result = ::DefWindowProcA(hwnd, message, wParam, lParam);
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    window->Detach();
    // While CreateBoundWindow is still inside CreateWindowExA, a failed creation destroys the
    // window without calling PostNcDestroy.
    if (!window->IsCreating()) {
      // No exception may leave a window procedure, so a throw from PostNcDestroy is swallowed.
      try {
        window->PostNcDestroy();
      } catch (...) {
      }
    }
    return result;
  }
  try {
    LRESULT result;
    if (Dispatch(*window, hwnd, message, wParam, lParam, &result)) return result;
  } catch (...) {
    // Nothing is thrown past the window procedure; the message gets the
    // default handling.
  }
  return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// The program's own module: classes are registered under it and icons are loaded from it.
Win32WindowHost::Win32WindowHost() : m_hInstance(::GetModuleHandleA(nullptr)) {}

// A class is registered only on the first call with its name. Later calls find it with
// GetClassInfoExA and reuse it, so the style, icon, cursor and background of that first call stay
// in force.
WindowHandle Win32WindowHost::CreateBoundWindow(CWindow& window, const WindowClassSpec& windowClass,
                                                const WindowSpec& shape) {
  HINSTANCE instance = m_hInstance;
  WNDCLASSEXA known;
  // GetClassInfoExA needs the size filled in before the call.
  known.cbSize = sizeof known;
  if (!::GetClassInfoExA(instance, windowClass.name, &known)) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = windowClass.style;
    wc.lpfnWndProc = WindowProcedure;
    wc.hInstance = instance;
    // An icon id of 0 means the class has no icon.
    if (windowClass.icon != 0) {
      // Shared icons: the system owns them, nothing to release.
      wc.hIcon = ::LoadIconA(instance, MAKEINTRESOURCEA(windowClass.icon));
      // The small icon is loaded at the system's small-icon size, such as 16×16.
      wc.hIconSm = static_cast<HICON>(::LoadImageA(instance, MAKEINTRESOURCEA(windowClass.icon), IMAGE_ICON,
                                                   ::GetSystemMetrics(SM_CXSMICON),
                                                   ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    }
    // Any cursor choice other than ARROW leaves the class without a cursor.
    wc.hCursor = windowClass.cursor == ClassCursor::ARROW ? ::LoadCursor(nullptr, IDC_ARROW) : nullptr;
    // Only WHITE gets a background brush. A buffered or any other background gets none, so the
    // default erase paints nothing.
    wc.hbrBackground = windowClass.background == ClassBackground::WHITE
                           ? static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))
                           : nullptr;
    wc.lpszClassName = windowClass.name;
    // If registration fails, no window is made and the object is left untouched.
    if (!::RegisterClassExA(&wc)) return NO_HANDLE;
  }
  // Set before creation, so the first WM_ERASEBKGND and WM_PAINT already see it.
  window.SetBufferedPaint(windowClass.background == ClassBackground::BUFFERED);
  // Holds IsCreating true during CreateWindowExA, which makes WM_NCDESTROY skip PostNcDestroy if
  // creation fails.
  window.SetCreating(true);
  HWND hwnd = ::CreateWindowExA(shape.exStyle, windowClass.name, shape.title, shape.style, shape.x, shape.y,
                                shape.width, shape.height, ToHwnd(shape.owner), nullptr, instance, &window);
  window.SetCreating(false);
  // A failed creation may already have attached the object at WM_NCCREATE, so it is detached
  // again.
  if (!hwnd) window.Detach();
  return FromHwnd(hwnd);
}

// Sets the outer size, frame included. The position and z-order stay as they are.
bool Win32WindowHost::ResizeWindow(WindowHandle window, int width, int height) {
  return ::SetWindowPos(ToHwnd(window), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER) != FALSE;
}

// UpdateWindow paints at once if any part of the window is invalid, rather than waiting for the
// message loop.
void Win32WindowHost::ShowWindow(WindowHandle window, int showCommand) {
  HWND hwnd = ToHwnd(window);
  ::ShowWindow(hwnd, showCommand);
  ::UpdateWindow(hwnd);
}

Point Win32WindowHost::GetClientSize(WindowHandle window) {
  RECT client;
  // The client rectangle starts at 0,0, so right and bottom are the width and height. A failed
  // query gives 0,0.
  if (!::GetClientRect(ToHwnd(window), &client)) return Point{0, 0};
  return Point{client.right - client.left, client.bottom - client.top};
}

// The id travels in the menu-handle slot of CreateWindowExA, which is where WM_COMMAND's low word
// gets it. Edges become a size: left 10 and right 90 give a button 80 wide.
WindowHandle Win32WindowHost::CreateButton(WindowHandle parent, int id, const char* text, const Rect& place) {
  HWND button = ::CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, place.left,
                                  place.top, place.right - place.left, place.bottom - place.top, ToHwnd(parent),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_hInstance, nullptr);
  // The button gets the GUI stock font and redraws with it at once.
  if (button != nullptr) ::SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(StockFont(Font::GUI)), TRUE);
  return FromHwnd(button);
}

// SWP_NOACTIVATE keeps the move from taking the focus.
bool Win32WindowHost::MoveChild(WindowHandle child, const Rect& place) {
  return ::SetWindowPos(ToHwnd(child), nullptr, place.left, place.top, place.right - place.left,
                        place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

// With no callback, the timer arrives as WM_TIMER and is handed to OnTimer. Starting the same id
// on the same window again replaces that timer.
bool Win32WindowHost::StartTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) {
  return ::SetTimer(ToHwnd(window), static_cast<UINT_PTR>(id), milliseconds, nullptr) != 0;
}

bool Win32WindowHost::StopTimer(WindowHandle window, std::uintptr_t id) {
  return ::KillTimer(ToHwnd(window), static_cast<UINT_PTR>(id)) != FALSE;
}

// With erase set, WM_ERASEBKGND comes before the next WM_PAINT.
void Win32WindowHost::InvalidateAll(WindowHandle window, bool erase) {
  ::InvalidateRect(ToHwnd(window), nullptr, erase ? TRUE : FALSE);
}

// Returns at once; the close is handled later in the message loop.
void Win32WindowHost::PostCloseMessage(WindowHandle window) { ::PostMessageA(ToHwnd(window), WM_CLOSE, 0, 0); }

// Handled before this returns. With the default handling, the window is already destroyed by then.
void Win32WindowHost::SendCloseMessage(WindowHandle window) { ::SendMessageA(ToHwnd(window), WM_CLOSE, 0, 0); }

// The object is told at WM_NCDESTROY: it is detached, and PostNcDestroy runs.
void Win32WindowHost::DestroyBoundWindow(WindowHandle window) { ::DestroyWindow(ToHwnd(window)); }

// Unbinding comes first, so every destruction message, WM_NCDESTROY included, goes to the default
// handling. The object is only detached, and PostNcDestroy never runs.
void Win32WindowHost::DestroyUnbound(WindowHandle window) {
  HWND hwnd = ToHwnd(window);
  CWindow* bound = BoundObject(hwnd);
  ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  if (bound) bound->Detach();
  ::DestroyWindow(hwnd);
}

// RunMessageLoop returns exitCode once it gets the quit message.
void Win32WindowHost::EndMessageLoop(int exitCode) { ::PostQuitMessage(exitCode); }

bool Win32WindowHost::PostAppEvent(WindowHandle window, unsigned code) {
  // No window would post to the thread's queue, where no window hears it.
  if (window == NO_HANDLE || code > LAST_APP_CODE) return false;
  // Code 5 is posted as WM_APP + 5.
  return ::PostMessageA(ToHwnd(window), WM_APP + code, 0, 0) != FALSE;
}

int Win32WindowHost::RunMessageLoop() {
  MSG message;
  for (;;) {
    BOOL got = ::GetMessageA(&message, nullptr, 0, 0);
    // GetMessageA returns 0 only for WM_QUIT, whose wParam carries the code given to
    // PostQuitMessage.
    if (got == 0) return static_cast<int>(message.wParam);
    // -1 means GetMessageA failed.
    if (got == -1) return -1;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
}

}  // namespace suite
