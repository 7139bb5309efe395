// The monitor's windows on the real window system: the hidden main window
// with its timer and end of session, and the alert window's placement,
// drawing and close box, through the Win32 window host.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "monitor/BlockedBeams.h"
#include "monitor/MainWnd.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32WindowHost.h"
#include "tests/common/UserTexts.h"
#include "tests/host/support/MonitorDoubles.h"
#include "tests/wine/support/Polling.h"

namespace suite {
namespace {

// Dispatches this thread's messages for up to this long or until done()
// says so.
bool PumpUntil(DWORD milliseconds, const std::function<bool()>& done) {
  return wine::PumpUntil(done, milliseconds, 5);
}

// Dispatches every message posted to this thread before the call: a marker
// posted now comes out after them. False if it did not within 5 s.
bool DispatchPosted() {
  const UINT marker = WM_APP + 0x77;
  if (!PostThreadMessageA(GetCurrentThreadId(), marker, 0, 0)) return false;
  bool seen = false;
  return wine::WaitUntil(
      [&] {
        MSG message;
        while (!seen && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
          if (message.hwnd == nullptr && message.message == marker) {
            seen = true;
          } else {
            TranslateMessage(&message);
            DispatchMessageA(&message);
          }
        }
        return seen;
      },
      5000, 1);
}

// The colour of a screen pixel.
COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return color;
}

class Owner : public CWindow, public IBlockedBeamsParent {
 public:
  using CWindow::CWindow;
  WindowHandle GetOwnerWindow() const override { return GetSafeHwnd(); }
  void OnBlockedBeamsClosed() override { ++closed; }
  int closed = 0;
};

class AlertWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(host.CreateBoundWindow(owner, {"MonitorTestOwner", 0, ClassCursor::NONE, ClassBackground::NONE},
                                     {0, "Owner", 0, 0, 0, 0, 0, NO_HANDLE}),
              NO_HANDLE);
    alert = new CBlockedBeams(host, desktop);
    ASSERT_TRUE(alert->Create(&owner));
    hwnd = ToHwnd(alert->GetSafeHwnd());
    // The window's first messages.
    PumpUntil(100, [] { return false; });
  }
  void TearDown() override {
    if (IsWindow(hwnd)) delete alert;
  }

  Win32WindowHost host;
  Win32Desktop desktop;
  Owner owner{host};
  CBlockedBeams* alert = nullptr;
  HWND hwnd = nullptr;
};

TEST_F(AlertWindowTest, ItsDrawingAreaFillsTheScreenInsideTheFrame) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(FindWindowA(nullptr, texts::ALERT_TITLE.c_str()), hwnd);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), ToHwnd(owner.GetSafeHwnd()));
  EXPECT_NE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_NE(GetClassLongA(hwnd, GCL_STYLE) & CS_NOCLOSE, 0u);
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(hwnd, GCLP_HCURSOR)), LoadCursor(nullptr, IDC_ARROW));
  RECT outer;
  ASSERT_TRUE(GetWindowRect(hwnd, &outer));
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, -caption);
  EXPECT_EQ(outer.right, screenWidth);
  EXPECT_EQ(outer.bottom, screenHeight);  // the resize was held to caption + screen height
  RECT client;
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  EXPECT_EQ(client.right, alert->GetWidth());
  EXPECT_EQ(client.bottom, alert->GetHeight());
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  EXPECT_EQ(origin.x, GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_EQ(origin.y, GetSystemMetrics(SM_CYDLGFRAME));
}

TEST_F(AlertWindowTest, DrawsTheBlockedBeamsInBlackOnWhite) {
  // 11 X beams and 11 Y beams; X beam 5 and Y beam 2 blocked.
  std::vector<std::int32_t> x(11, 0), y(11, 0);
  x[5] = 1;
  y[2] = 1;
  alert->SetBeams(11, x.data(), 11, y.data());
  UpdateWindow(hwnd);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  const int beamX = static_cast<int>(5 * (alert->GetWidth() / 10.0));
  const int beamY = static_cast<int>(2 * (alert->GetHeight() / 10.0));
  const int clearY = alert->GetHeight() * 3 / 4;
  const int clearX = alert->GetWidth() / 8;
  // The screen shows the drawing once the first line is there.
  EXPECT_TRUE(PumpUntil(5000, [&] { return ScreenPixel(origin.x + beamX, origin.y + clearY) == RGB(0, 0, 0); }));
  EXPECT_EQ(ScreenPixel(origin.x + beamX, origin.y + clearY), RGB(0, 0, 0));
  EXPECT_EQ(ScreenPixel(origin.x + beamX + 1, origin.y + clearY), RGB(0, 0, 0));  // 3 pixels wide
  EXPECT_EQ(ScreenPixel(origin.x + beamX + 6, origin.y + clearY), RGB(255, 255, 255));
  EXPECT_EQ(ScreenPixel(origin.x + clearX, origin.y + beamY), RGB(0, 0, 0));
  EXPECT_EQ(ScreenPixel(origin.x + clearX, origin.y + beamY + 6), RGB(255, 255, 255));
  // The close box outline.
  Point box = alert->GetCloseBox();
  EXPECT_EQ(ScreenPixel(origin.x + box.x + 25, origin.y + box.y), RGB(0, 0, 0));
  EXPECT_EQ(ScreenPixel(origin.x + box.x + 25, origin.y + box.y + 12), RGB(255, 255, 255));
}

TEST_F(AlertWindowTest, AButtonReleaseOnTheBoxClosesItAndTellsTheOwner) {
  std::vector<std::int32_t> flags(10, 0);
  flags[3] = 1;
  alert->SetBeams(10, flags.data(), 10, flags.data());
  Point box = alert->GetCloseBox();
  PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(box.x - 1, box.y + 25));
  ASSERT_TRUE(DispatchPosted());  // the release beside the box was handled
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(owner.closed, 0);
  PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(box.x + 50, box.y + 50));
  EXPECT_TRUE(PumpUntil(2000, [&] { return !IsWindow(hwnd); }));
  EXPECT_EQ(owner.closed, 1);
}

TEST_F(AlertWindowTest, DeletedByItsOwnerItIsDestroyedWithoutNotice) {
  delete alert;
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(owner.closed, 0);
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.Put("bbmcfg.txt", "Polling Interval= 1\r\nContiguous Beams= 2\r\n");
    auto ownedLink = std::make_unique<hosttest::FakeLink>();
    link = ownedLink.get();
    link->SetBeams(16, {6, 7}, 12, {});
    main = std::make_unique<CMainWnd>(host, desktop, files, std::make_unique<hosttest::FakeFinder>(),
                                      std::move(ownedLink));
    ASSERT_TRUE(main->Create());
    hwnd = ToHwnd(main->GetSafeHwnd());
  }

  Win32WindowHost host;
  Win32Desktop desktop;
  SimFileSystem files;
  hosttest::FakeLink* link = nullptr;
  std::unique_ptr<CMainWnd> main;
  HWND hwnd = nullptr;
};

TEST_F(MainWindowTest, TheHiddenWindowPollsAndClosesAtTheEndOfTheSession) {
  EXPECT_EQ(FindWindowA(nullptr, texts::MONITOR_TITLE.c_str()), hwnd);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // Timer 999 fires after about a second and the cycle opens the alert.
  ASSERT_TRUE(PumpUntil(3000, [&] { return main->GetBlockedBeams() != nullptr; }));
  HWND alert = FindWindowA(nullptr, texts::ALERT_TITLE.c_str());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(GetWindow(alert, GW_OWNER), hwnd);
  // The end-of-session message with its flag false still ends the program.
  SendMessageA(hwnd, WM_ENDSESSION, FALSE, 0);
  EXPECT_FALSE(IsWindow(alert));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(main->GetBlockedBeams(), nullptr);
  MSG quit;
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
}  // namespace suite
