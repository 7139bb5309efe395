// Plain-window port on user32 and gdi32.
#include "platform/win32/Win32WindowHost.h"

#include <windows.h>
#include <windowsx.h>

#include "platform/win32/Win32Handle.h"

namespace suite {

static_assert(ws::OVERLAPPED == WS_OVERLAPPED && ws::VISIBLE == WS_VISIBLE && ws::EX_TOPMOST == WS_EX_TOPMOST,
              "window styles");
static_assert(cs::NO_CLOSE == CS_NOCLOSE, "class style");
static_assert(wm::TIMER == WM_TIMER && wm::END_SESSION == WM_ENDSESSION, "messages");

namespace {

class GdiSurface : public IPaintSurface {
 public:
  explicit GdiSurface(HDC dc) : m_hDc(dc) {}
  void DrawLines(const LineSegment* segments, std::size_t count, int penWidth, std::uint32_t color) override {
    HPEN pen = ::CreatePen(PS_SOLID, penWidth, static_cast<COLORREF>(color));
    if (!pen) return;
    HGDIOBJ previous = ::SelectObject(m_hDc, pen);
    for (std::size_t i = 0; i < count; ++i) {
      ::MoveToEx(m_hDc, segments[i].from.x, segments[i].from.y, nullptr);
      ::LineTo(m_hDc, segments[i].to.x, segments[i].to.y);
    }
    ::SelectObject(m_hDc, previous);
    ::DeleteObject(pen);
  }

 private:
  HDC m_hDc;
};

CWindow* BoundObject(HWND hwnd) { return reinterpret_cast<CWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// Returns true with *result set when the object handled the message.
bool Dispatch(CWindow& window, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_TIMER:
      return window.OnTimer(static_cast<std::uintptr_t>(wParam));
    case WM_ENDSESSION:
      return window.OnEndSession(wParam != FALSE);
    case WM_GETMINMAXINFO: {
      auto* system = reinterpret_cast<MINMAXINFO*>(lParam);
      MinMaxInfo info{{system->ptMaxSize.x, system->ptMaxSize.y},
                      {system->ptMaxTrackSize.x, system->ptMaxTrackSize.y}};
      window.OnGetMinMaxInfo(info);
      system->ptMaxSize.x = info.maxSize.x;
      system->ptMaxSize.y = info.maxSize.y;
      system->ptMaxTrackSize.x = info.maxTrackSize.x;
      system->ptMaxTrackSize.y = info.maxTrackSize.y;
      return true;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd, &paint);
      if (dc) {
        GdiSurface surface(dc);
        window.OnPaint(surface);
      }
      ::EndPaint(hwnd, &paint);
      return true;
    }
    case WM_LBUTTONUP:
      return window.OnLButtonUp(static_cast<unsigned>(wParam), Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    default:
      return false;
  }
}

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* window = static_cast<CWindow*>(create->lpCreateParams);
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    if (window) window->Attach(FromHwnd(hwnd));
  }
  CWindow* window = BoundObject(hwnd);
  if (!window) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    LRESULT result = ::DefWindowProcA(hwnd, message, wParam, lParam);
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    window->Detach();
    if (!window->IsCreating()) {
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

Win32WindowHost::Win32WindowHost() : m_hInstance(::GetModuleHandleA(nullptr)) {}

WindowHandle Win32WindowHost::CreateBoundWindow(CWindow& window, const WindowClassSpec& windowClass,
                                                const WindowSpec& shape) {
  HINSTANCE instance = m_hInstance;
  WNDCLASSA known;
  if (!::GetClassInfoA(instance, windowClass.name, &known)) {
    WNDCLASSA wc = {};
    wc.style = windowClass.style;
    wc.lpfnWndProc = WindowProcedure;
    wc.hInstance = instance;
    wc.hCursor = windowClass.cursor == ClassCursor::ARROW ? ::LoadCursor(nullptr, IDC_ARROW) : nullptr;
    wc.hbrBackground = windowClass.background == ClassBackground::WHITE
                           ? static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))
                           : nullptr;
    wc.lpszClassName = windowClass.name;
    if (!::RegisterClassA(&wc)) return NO_HANDLE;
  }
  window.SetCreating(true);
  HWND hwnd = ::CreateWindowExA(shape.exStyle, windowClass.name, shape.title, shape.style, shape.x, shape.y,
                                shape.width, shape.height, ToHwnd(shape.owner), nullptr, instance, &window);
  window.SetCreating(false);
  if (!hwnd) window.Detach();
  return FromHwnd(hwnd);
}

bool Win32WindowHost::ResizeWindow(WindowHandle window, int width, int height) {
  return ::SetWindowPos(ToHwnd(window), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER) != FALSE;
}

bool Win32WindowHost::StartTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) {
  return ::SetTimer(ToHwnd(window), static_cast<UINT_PTR>(id), milliseconds, nullptr) != 0;
}

bool Win32WindowHost::StopTimer(WindowHandle window, std::uintptr_t id) {
  return ::KillTimer(ToHwnd(window), static_cast<UINT_PTR>(id)) != FALSE;
}

void Win32WindowHost::InvalidateAll(WindowHandle window, bool erase) {
  ::InvalidateRect(ToHwnd(window), nullptr, erase ? TRUE : FALSE);
}

void Win32WindowHost::PostCloseMessage(WindowHandle window) { ::PostMessageA(ToHwnd(window), WM_CLOSE, 0, 0); }

void Win32WindowHost::SendCloseMessage(WindowHandle window) { ::SendMessageA(ToHwnd(window), WM_CLOSE, 0, 0); }

void Win32WindowHost::DestroyBoundWindow(WindowHandle window) { ::DestroyWindow(ToHwnd(window)); }

void Win32WindowHost::DestroyUnbound(WindowHandle window) {
  HWND hwnd = ToHwnd(window);
  CWindow* bound = BoundObject(hwnd);
  ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  if (bound) bound->Detach();
  ::DestroyWindow(hwnd);
}

void Win32WindowHost::EndMessageLoop(int exitCode) { ::PostQuitMessage(exitCode); }

int Win32WindowHost::RunMessageLoop() {
  MSG message;
  for (;;) {
    BOOL got = ::GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return -1;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
}

}  // namespace suite
