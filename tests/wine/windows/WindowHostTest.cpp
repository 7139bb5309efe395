// The Win32 window host on the real window system: a buffered paint that
// reaches the screen whole, a child button and its click, the size
// messages and the smallest size, application messages posted from another
// thread, and exceptions that stay inside the window procedure.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32WindowHost.h"
#include "tests/wine/support/Polling.h"

namespace suite {
namespace {

constexpr int BUTTON_ID = 1234;
constexpr std::uint32_t RED = 0x000000FF;
constexpr std::uint32_t BLUE = 0x00FF0000;

// A window that records what it hears and paints a red area with a blue
// square; each handler can be made to throw.
class ProbeWindow : public CWindow {
 public:
  using CWindow::CWindow;

  bool OnButtonClicked(int id) override {
    clicks.push_back(id);
    if (throwing) throw std::runtime_error("click");
    return true;
  }
  bool OnSize(Point clientSize) override {
    sizes.push_back(clientSize);
    return true;
  }
  void OnGetMinMaxInfo(MinMaxInfo& info) override { info.minTrackSize = Point{400, 300}; }
  bool OnAppEvent(unsigned code) override {
    codes.push_back(code);
    threads.push_back(GetCurrentThreadId());
    return true;
  }
  void OnPaint(IPaintSurface& surface) override {
    ++paints;
    const Point size = m_host.GetClientSize(GetSafeHwnd());
    surface.FillRect({0, 0, size.x, size.y}, RED);
    surface.FillRect({10, 10, 40, 40}, BLUE);
    surface.FrameRect({50, 10, 80, 40}, BLUE);
    surface.SetFont(Font::GUI);
    surface.DrawBoxText({100, 10, 300, 40}, "A & B", dt::LEFT | dt::SINGLE_LINE, BLUE);
    if (throwing) throw std::runtime_error("paint");
  }

  std::vector<int> clicks;
  std::vector<Point> sizes;
  std::vector<unsigned> codes;
  std::vector<DWORD> threads;
  int paints = 0;
  bool throwing = false;
};

COLORREF ScreenPixel(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  HDC screen = GetDC(nullptr);
  COLORREF color = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return color;
}

class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowSpec shape;
    shape.title = "Window host probe";
    shape.style = ws::OVERLAPPED_WINDOW | ws::CLIP_CHILDREN;
    shape.x = USE_DEFAULT_POSITION;
    shape.y = USE_DEFAULT_POSITION;
    shape.width = 500;
    shape.height = 400;
    ASSERT_NE(host.CreateBoundWindow(window, {"SuiteWindowHostProbe", 0, ClassCursor::ARROW, ClassBackground::BUFFERED},
                                     shape),
              NO_HANDLE);
    hwnd = ToHwnd(window.GetSafeHwnd());
    host.ShowWindow(window.GetSafeHwnd(), SW_SHOWNORMAL);
  }

  Win32WindowHost host;
  ProbeWindow window{host};
  HWND hwnd = nullptr;
};

TEST_F(WindowHostTest, TheBufferedPaintReachesTheScreenWithoutAnErase) {
  EXPECT_TRUE(window.IsBufferedPaint());
  // UpdateWindow in ShowWindow painted before it returned.
  EXPECT_GE(window.paints, 1);
  HDC dc = GetDC(hwnd);
  EXPECT_EQ(SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  ReleaseDC(hwnd, dc);
  RECT client;
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  const Point size = host.GetClientSize(window.GetSafeHwnd());
  EXPECT_EQ(size.x, client.right);
  EXPECT_EQ(size.y, client.bottom);
  ASSERT_TRUE(wine::PumpUntil(
      [&] {
        return ScreenPixel(hwnd, 25, 25) == BLUE && ScreenPixel(hwnd, 200, 200) == RED &&
               ScreenPixel(hwnd, 50, 25) == BLUE && ScreenPixel(hwnd, 65, 25) == RED;
      },
      5000));
  // The text was drawn in blue on the red, with no background of its own.
  int blue = 0;
  int other = 0;
  for (int x = 100; x < 160; ++x) {
    for (int y = 10; y < 40; ++y) {
      const COLORREF c = ScreenPixel(hwnd, x, y);
      if (GetBValue(c) > 150 && GetRValue(c) < 100) {
        ++blue;
      } else if (GetGValue(c) > 60) {
        ++other;  // neither the text, the red, nor a blend of the two (a white box)
      }
    }
  }
  EXPECT_GT(blue, 10);
  EXPECT_EQ(other, 0);
}

TEST_F(WindowHostTest, TheButtonsClickReachesItsParentInTheGuiFont) {
  const WindowHandle button = host.CreateButton(window.GetSafeHwnd(), BUTTON_ID, "Press", {20, 60, 140, 86});
  ASSERT_NE(button, NO_HANDLE);
  HWND buttonWnd = ToHwnd(button);
  EXPECT_EQ(GetParent(buttonWnd), hwnd);
  EXPECT_EQ(GetDlgCtrlID(buttonWnd), BUTTON_ID);
  EXPECT_TRUE(IsWindowVisible(buttonWnd));
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(buttonWnd, WM_GETFONT, 0, 0)),
            static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  char text[16] = {};
  GetWindowTextA(buttonWnd, text, sizeof text);
  EXPECT_STREQ(text, "Press");

  SendMessageA(buttonWnd, BM_CLICK, 0, 0);
  EXPECT_EQ(window.clicks, std::vector<int>{BUTTON_ID});

  ASSERT_TRUE(host.MoveChild(button, {200, 150, 300, 180}));
  RECT place;
  GetWindowRect(buttonWnd, &place);
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&place), 2);
  EXPECT_EQ(place.left, 200);
  EXPECT_EQ(place.top, 150);
  EXPECT_EQ(place.right, 300);
  EXPECT_EQ(place.bottom, 180);
  // A menu command with the same number is not a click.
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(BUTTON_ID, 0), 0);
  EXPECT_EQ(window.clicks.size(), 1u);
}

TEST_F(WindowHostTest, ResizingTellsTheNewSizeAndKeepsTheSmallest) {
  window.sizes.clear();
  ASSERT_TRUE(host.ResizeWindow(window.GetSafeHwnd(), 600, 450));
  ASSERT_FALSE(window.sizes.empty());
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(window.sizes.back().x, client.right);
  EXPECT_EQ(window.sizes.back().y, client.bottom);
  RECT outer;
  GetWindowRect(hwnd, &outer);
  EXPECT_EQ(outer.right - outer.left, 600);
  EXPECT_EQ(outer.bottom - outer.top, 450);

  // A size asked below the window's smallest is held to it.
  MINMAXINFO info = {};
  SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 400);
  EXPECT_EQ(info.ptMinTrackSize.y, 300);
  ASSERT_TRUE(host.ResizeWindow(window.GetSafeHwnd(), 100, 80));
  GetWindowRect(hwnd, &outer);
  EXPECT_EQ(outer.right - outer.left, 400);
  EXPECT_EQ(outer.bottom - outer.top, 300);
}

TEST_F(WindowHostTest, AppMessagesFromAnotherThreadArriveOnTheWindowsThread) {
  bool posted = false;
  std::thread poster([&] { posted = host.PostAppEvent(window.GetSafeHwnd(), 7); });
  poster.join();
  ASSERT_TRUE(posted);
  ASSERT_TRUE(wine::PumpUntil([&] { return !window.codes.empty(); }, 5000));
  EXPECT_EQ(window.codes, std::vector<unsigned>{7});
  EXPECT_EQ(window.threads, std::vector<DWORD>{GetCurrentThreadId()});
  // No window: nothing lands in the thread's own queue.
  EXPECT_FALSE(host.PostAppEvent(NO_HANDLE, 7));
  MSG stray;
  EXPECT_FALSE(PeekMessageA(&stray, nullptr, WM_APP + 7, WM_APP + 7, PM_NOREMOVE));
}

TEST_F(WindowHostTest, ExceptionsStayInsideTheWindowProcedure) {
  const WindowHandle button = host.CreateButton(window.GetSafeHwnd(), BUTTON_ID, "Press", {20, 60, 140, 86});
  ASSERT_NE(button, NO_HANDLE);
  window.throwing = true;
  SendMessageA(ToHwnd(button), BM_CLICK, 0, 0);
  EXPECT_EQ(window.clicks.size(), 1u);
  const int paints = window.paints;
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  EXPECT_EQ(window.paints, paints + 1);
  // The paint that threw was still ended: nothing is left to paint.
  RECT update;
  EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
  window.throwing = false;
  SendMessageA(ToHwnd(button), BM_CLICK, 0, 0);
  EXPECT_EQ(window.clicks.size(), 2u);
  EXPECT_TRUE(IsWindow(hwnd));
}

}  // namespace
}  // namespace suite
