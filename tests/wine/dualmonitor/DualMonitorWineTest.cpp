// The dual-monitor mapping dialog under Wine: the configurator's dialog
// class on the Win32 dialog host with ryxcfg's own dialog resource, against
// the real registry seeded with serial and USB touch screens, driven by
// control id from a second thread as a user would. The restart that Yes
// asks for goes to a recording processes port: it is counted, never made.
//
// The program runs twice (two-displays.sh): on the test display, where Wine
// lists one monitor, and with SUITE_EXPECT_MONITORS=2 on a nested X server
// where it lists two; the TwoMonitors tests run only there.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "configurator/ConfiguratorRes.h"
#include "configurator/DualMonitorDlg.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "platform/win32/DialogHost.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32Registry.h"
#include "tests/common/UserTexts.h"
#include "tests/wine/support/DialogTemplate.h"
#include "tests/wine/support/DrivenDialog.h"
#include "tests/wine/support/Polling.h"
#include "tests/wine/support/ScratchKeys.h"
#include "tests/wine/support/WindowSearch.h"

namespace suite {
namespace {

const std::string SERIAL = TOUCH_SCREEN_ENUMERATORS[0].key;
const std::string USB_0A42 = TOUCH_SCREEN_ENUMERATORS[1].key;
const std::string USB_0A41 = TOUCH_SCREEN_ENUMERATORS[2].key;
const char* const VALUE = "WindowsMonitorNumber";

using wine::Box;
using wine::CScratchKeys;
Box WaitForBox() { return wine::WaitForOwnBox(5000); }
// Presses a button of a box (IDOK, IDYES, IDNO) and waits until it is gone.
void AnswerBox(const Box& box, int button) {
  ASSERT_NE(box.window, nullptr);
  EXPECT_TRUE(wine::Answer(box, button)) << "button " << button << " of " << box.text;
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
LRESULT Item(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}
std::vector<std::string> Entries(HWND dialog, int id) {
  std::vector<std::string> entries;
  LRESULT count = Item(dialog, id, CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    char text[32] = {0};
    Item(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    entries.push_back(text);
  }
  return entries;
}
int Selection(HWND dialog, int id) { return static_cast<int>(Item(dialog, id, CB_GETCURSEL)); }
// A click on a push button that may show a box: posted, so that this
// thread stays free to answer it.
void PostClick(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
bool LineShows(HWND dialog, int id, const std::string& text) {
  return wine::WaitForItemText(dialog, id, text, 5000);
}

// The balloon tooltips on the dialog's controls: control id to text.
std::map<int, std::string> TipsOf(HWND dialog) {
  std::map<int, std::string> tips;
  for (const wine::OwnTip& tip : wine::OwnTips(dialog)) {
    EXPECT_TRUE(tip.balloon);
    EXPECT_EQ(tip.maxWidth, 300);
    EXPECT_EQ(tips.count(tip.id), 0u) << "a second tip on " << tip.id;
    tips[tip.id] = tip.text;
  }
  return tips;
}

int ExpectedMonitors() {
  const char* expected = std::getenv("SUITE_EXPECT_MONITORS");
  return expected != nullptr ? std::atoi(expected) : 1;
}

class DualMonitorWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const TouchScreenEnumerator& e : TOUCH_SCREEN_ENUMERATORS) {
      ASSERT_FALSE(CScratchKeys::Exists(e.key)) << "the prefix already lists touch screens under " << e.key;
    }
    ASSERT_EQ(desktop.CountDesktopMonitors(), ExpectedMonitors());
  }
  // A present screen (with its Control subkey) holding a monitor number.
  std::string AddScreen(const std::string& enumKey, const std::string& name, DWORD number, bool present = true) {
    std::string path = enumKey + "\\" + name;
    EXPECT_TRUE(scratch.Create(path + "\\Device Parameters"));
    if (present) {
      EXPECT_TRUE(scratch.Create(path + "\\Control"));
    }
    if (number != 0) {
      EXPECT_TRUE(scratch.PutDword(path + "\\Device Parameters", VALUE, number));
    }
    return path;
  }
  // The stored value, read past the port: type and bytes.
  std::string Stored(const std::string& path) {
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    if (!CScratchKeys::Read(path + "\\Device Parameters", VALUE, &type, &data)) return "none";
    std::string text = "type " + std::to_string(type) + ":";
    for (std::uint8_t b : data) text += " " + std::to_string(b);
    return text;
  }

  // Runs the dialog on this thread while drive acts on its window from
  // another one. Boxes shown before the dialog is visible go to onBox and
  // are answered OK. Whatever drive leaves, Close ends the dialog.
  int RunDriven(const std::function<void(HWND)>& drive, const std::function<void(const Box&)>& onBox = nullptr) {
    return wine::RunDriven([&] { return host.RunModal(dialog, NO_HANDLE); }, texts::DUAL_DIALOG_CAPTION, drive,
                           onBox, [](HWND window) { PostClick(window, IDC_DUAL_CLOSE_BUTTON); });
  }

  CScratchKeys scratch;
  Win32Registry registry;
  Win32FileSystem files;
  Win32Clock clock;
  Win32Desktop desktop;
  SimFileSystem simFiles;
  SimProcesses processes{simFiles};  // records the restart
  Platform platform{files, clock, desktop, desktop};
  DialogHost host{GetModuleHandleA(nullptr), desktop};
  CDualMonitorDlg dialog{platform, registry, processes};
};

// The dialog as the resource makes it: caption, frame, font and controls.
TEST_F(DualMonitorWineTest, OneMonitorResourceLinesChoicesAndApply) {
  if (ExpectedMonitors() != 1) GTEST_SKIP() << "runs on the one-monitor display";
  std::string serial = AddScreen(SERIAL, "1&2a&0&0001", 2);
  std::string usb = AddScreen(USB_0A41, "6&2f&0&1", 1);
  AddScreen(USB_0A42, "5&unplugged", 2, false);

  int result = RunDriven([&](HWND window) {
    LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    EXPECT_FALSE(style & WS_SYSMENU);
    EXPECT_TRUE(style & DS_MODALFRAME);
    // Every control where and as the resource puts it, and its words.
    wine::DialogTemplate layout;
    ASSERT_TRUE(wine::ReadDialogTemplate(GetModuleHandleA(nullptr), IDD_DUAL_MONITOR, &layout));
    wine::ExpectAsTemplate(window, layout);
    EXPECT_NE(FindWindowExA(window, nullptr, "Button", "Multi-Monitor Association"), nullptr);
    EXPECT_EQ(wine::ItemText(window, IDC_SWAP_BUTTON), "Swap");
    EXPECT_EQ(wine::ItemText(window, IDC_APPLY_BUTTON), "Apply");
    EXPECT_EQ(wine::ItemText(window, IDC_DUAL_CLOSE_BUTTON), "Close");
    // The two labels.
    int labels = 0;
    for (HWND child = FindWindowExA(window, nullptr, "Static", "New Monitor Association:"); child != nullptr;
         child = FindWindowExA(window, child, "Static", "New Monitor Association:")) {
      ++labels;
    }
    EXPECT_EQ(labels, 2);
    EXPECT_TRUE(GetWindowLongPtrA(GetDlgItem(window, IDC_FIRST_SCREEN_LINE), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(GetWindowLongPtrA(GetDlgItem(window, IDC_FIRST_MONITOR_LIST), GWL_STYLE) & 0x3, CBS_DROPDOWNLIST);

    EXPECT_EQ(wine::ItemText(window, IDC_FIRST_SCREEN_LINE), "Touch Interface:0 - Monitor Number:2");
    EXPECT_EQ(wine::ItemText(window, IDC_SECOND_SCREEN_LINE), "Touch Interface:1 - Monitor Number:1");
    EXPECT_EQ(Entries(window, IDC_FIRST_MONITOR_LIST), std::vector<std::string>{"1"});
    EXPECT_EQ(Entries(window, IDC_SECOND_MONITOR_LIST), std::vector<std::string>{"1"});
    EXPECT_EQ(Selection(window, IDC_FIRST_MONITOR_LIST), CB_ERR);  // 2 is not in the list
    EXPECT_EQ(Selection(window, IDC_SECOND_MONITOR_LIST), 0);
    EXPECT_FALSE(Enabled(window, IDC_SWAP_BUTTON));
    EXPECT_TRUE(Enabled(window, IDC_APPLY_BUTTON));
    std::map<int, std::string> tips = TipsOf(window);
    EXPECT_EQ(tips.size(), 6u);
    EXPECT_EQ(tips[IDC_APPLY_BUTTON], texts::DUAL_APPLY_TIP);
    EXPECT_EQ(tips[IDC_SWAP_BUTTON], texts::SWAP_TIP);
    EXPECT_EQ(tips[IDC_SECOND_MONITOR_LIST], texts::MONITOR_LIST_TIP);

    PostClick(window, IDC_APPLY_BUTTON);
    Box question = WaitForBox();
    EXPECT_EQ(question.text, texts::RESTART_QUESTION);
    EXPECT_EQ(question.caption, texts::PANEL_CAPTION);
    EXPECT_EQ(question.owner, window);
    // Written before the question: the second list's 1; the first list has
    // no selection, so the serial screen keeps its 2.
    EXPECT_EQ(Stored(serial), "type 4: 2 0 0 0");
    EXPECT_EQ(Stored(usb), "type 4: 1 0 0 0");
    AnswerBox(question, IDNO);
    EXPECT_TRUE(LineShows(window, IDC_FIRST_SCREEN_LINE, "Touch Interface:0 - Monitor Number:2"));
    EXPECT_EQ(Selection(window, IDC_FIRST_MONITOR_LIST), CB_ERR);
    EXPECT_EQ(Entries(window, IDC_FIRST_MONITOR_LIST), std::vector<std::string>{"1"});  // not filled again
    EXPECT_EQ(TipsOf(window).size(), 6u);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(processes.reboots, 0);
}

TEST_F(DualMonitorWineTest, NoScreensSaysSoBeforeTheDialogShows) {
  AddScreen(SERIAL, "1&2a&0&0000", 1, false);  // installed once, not attached now
  std::vector<Box> early;
  int result = RunDriven(
      [&](HWND window) {
        EXPECT_EQ(wine::ItemText(window, IDC_FIRST_SCREEN_LINE), texts::FIRST_NOT_FOUND);
        EXPECT_EQ(wine::ItemText(window, IDC_SECOND_SCREEN_LINE), texts::SECOND_NOT_FOUND);
        for (int id : {IDC_APPLY_BUTTON, IDC_SWAP_BUTTON, IDC_FIRST_MONITOR_LIST, IDC_SECOND_MONITOR_LIST}) {
          EXPECT_FALSE(Enabled(window, id)) << id;
        }
        // Escape ends it with the cancel result.
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
      },
      [&](const Box& box) { early.push_back(box); });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(early.size(), 1u);
  EXPECT_EQ(early[0].text, texts::NO_SCREENS);
  EXPECT_EQ(early[0].caption, texts::NO_SCREENS_CAPTION);
}

// A screen whose settings key is missing: the ownerless box with the
// system's caption, the other screen written, the restart recorded on Yes.
TEST_F(DualMonitorWineTest, AKeyThatCannotBeOpenedIsReportedAndYesAsksForTheRestart) {
  // The second screen's list preselects "1" on either display.
  std::string serial = AddScreen(SERIAL, "1&2a&0&0001", 1);
  std::string usb = USB_0A41 + "\\6&2f&0&1";
  ASSERT_TRUE(scratch.Create(usb + "\\Control"));
  int result = RunDriven([&](HWND window) {
    PostClick(window, IDC_APPLY_BUTTON);
    Box error = WaitForBox();
    EXPECT_EQ(error.text, texts::OPEN_KEY_ERROR);
    EXPECT_EQ(error.caption, "Error");
    EXPECT_EQ(error.owner, nullptr);
    AnswerBox(error, IDOK);
    Box question = WaitForBox();
    EXPECT_EQ(question.caption, texts::PANEL_CAPTION);
    AnswerBox(question, IDYES);
    EXPECT_TRUE(wine::WaitUntil([&] { return processes.reboots == 1; }, 5000));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(processes.reboots, 1);
  EXPECT_FALSE(CScratchKeys::Exists(usb + "\\Device Parameters"));
  EXPECT_EQ(Stored(serial), "type 4: 1 0 0 0");
}

TEST_F(DualMonitorWineTest, ThreeScreensAreCountedWithTheProgramsName) {
  AddScreen(SERIAL, "a", 1);
  AddScreen(SERIAL, "b", 1);
  AddScreen(USB_0A42, "c", 1);
  std::vector<Box> early;
  RunDriven([](HWND) {}, [&](const Box& box) { early.push_back(box); });
  ASSERT_EQ(early.size(), 1u);
  EXPECT_EQ(early[0].text, "3 touch screens have been enumerated. Only the first two found can be configured. ");
  EXPECT_EQ(early[0].caption, "ryxcfg");
}

// On a display where Wine lists two monitors.
TEST_F(DualMonitorWineTest, TwoMonitorsListBothAndSwapExchangesThem) {
  if (ExpectedMonitors() != 2) GTEST_SKIP() << "runs on the two-monitor display";
  std::string serial = AddScreen(SERIAL, "1&2a&0&0001", 2);
  std::string usb = AddScreen(USB_0A41, "6&2f&0&1", 1);
  int result = RunDriven([&](HWND window) {
    EXPECT_EQ(Entries(window, IDC_FIRST_MONITOR_LIST), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Entries(window, IDC_SECOND_MONITOR_LIST), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Selection(window, IDC_FIRST_MONITOR_LIST), 1);
    EXPECT_EQ(Selection(window, IDC_SECOND_MONITOR_LIST), 0);
    EXPECT_TRUE(Enabled(window, IDC_SWAP_BUTTON));
    PostClick(window, IDC_SWAP_BUTTON);
    EXPECT_TRUE(wine::WaitUntil([&] { return Selection(window, IDC_FIRST_MONITOR_LIST) == 0; }, 5000));
    EXPECT_EQ(Selection(window, IDC_SECOND_MONITOR_LIST), 1);
    PostClick(window, IDC_APPLY_BUTTON);
    AnswerBox(WaitForBox(), IDNO);
    EXPECT_TRUE(LineShows(window, IDC_FIRST_SCREEN_LINE, "Touch Interface:0 - Monitor Number:1"));
    EXPECT_EQ(wine::ItemText(window, IDC_SECOND_SCREEN_LINE), "Touch Interface:1 - Monitor Number:2");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Stored(serial), "type 4: 1 0 0 0");
  EXPECT_EQ(Stored(usb), "type 4: 2 0 0 0");
}

}  // namespace
}  // namespace suite
