// The Win32 dialog host under Wine: the dialog host's contract cases on real
// windows, what its view operations leave in the real controls, balloon
// tooltips as the system sees them, and the system menu.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/contract/DialogContractRes.h"
#include "platform/Dialog.h"
#include "platform/win32/DialogHost.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Handle.h"
#include "tests/contract/DialogHostContract.h"
#include "tests/wine/support/PointerTips.h"
#include "tests/wine/support/Polling.h"
#include "tests/wine/support/WindowSearch.h"

namespace suite {
namespace contract {
namespace {

constexpr unsigned TEST_TIMER_ID = 5;

// A dialog whose handlers the test writes: init at WM_INITDIALOG, shown at
// the first tick after the dialog is on the screen.
class ScriptedDialog : public CDialog {
 public:
  explicit ScriptedDialog(int templateId = IDD_CONTROLS) : CDialog(templateId) {}
  bool OnInitDialog() override {
    if (init) init(View());
    View().StartTimer(TEST_TIMER_ID, 50);
    return true;
  }
  void OnTimer(unsigned id) override {
    View().StopTimer(id);
    if (shown) shown(View());
    if (endAfterShown) View().EndDialog(ID_OK_COMMAND);
  }
  void OnCommand(int id, int code) override {
    // A list tells more than the selection change (CBN_SELENDOK, ...).
    if (id == IDC_LIST && code != cbn::SEL_CHANGE) return;
    log.push_back("command " + std::to_string(id) + " " + std::to_string(code));
    CDialog::OnCommand(id, code);
  }
  void OnHScroll(int id, int code) override {
    log.push_back("hscroll " + std::to_string(id) + " " + std::to_string(code) + " at " +
                  std::to_string(View().GetSliderPosition(id)));
  }
  bool OnSysCommand(unsigned command) override {
    log.push_back("syscommand " + std::to_string(command));
    return command == APPENDED_COMMAND;
  }
  HWND Window() { return ToHwnd(View().Handle()); }

  // The system command the tests append to the system menu.
  static constexpr unsigned APPENDED_COMMAND = 0x10;

  std::function<void(IDialogView&)> init;
  std::function<void(IDialogView&)> shown;
  bool endAfterShown = true;
  std::vector<std::string> log;
};

class DialogHostWineTest : public ::testing::Test {
 protected:
  int Run(ScriptedDialog& dialog) { return host.RunModal(dialog, NO_HANDLE); }

  Win32Desktop desktop;
  DialogHost host{GetModuleHandleA(nullptr), desktop};
};

// The contract's world: the Win32 host, and the user's hand as messages to
// the real controls (a click, the down key on a list, the right key on a
// slider).
struct Win32DialogWorld {
  IDialogRunner& Runner() { return host; }
  void Click(CDialog&, IDialogView& view, int id) {
    SendDlgItemMessageA(ToHwnd(view.Handle()), id, BM_CLICK, 0, 0);
  }
  void PickNextEntry(CDialog&, IDialogView& view, int id) {
    SendDlgItemMessageA(ToHwnd(view.Handle()), id, WM_KEYDOWN, VK_DOWN, 0);
  }
  void SlideOneRight(CDialog&, IDialogView& view, int id) {
    SendDlgItemMessageA(ToHwnd(view.Handle()), id, WM_KEYDOWN, VK_RIGHT, 0);
    SendDlgItemMessageA(ToHwnd(view.Handle()), id, WM_KEYUP, VK_RIGHT, 0);
  }
  WindowHandle OwnerOf(IDialogView& view) { return FromHwnd(GetWindow(ToHwnd(view.Handle()), GW_OWNER)); }

  Win32Desktop desktop;
  DialogHost host{GetModuleHandleA(nullptr), desktop};
};
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, DialogHostContract, Win32DialogWorld);

// What the view sets is what the system's controls then hold, and the
// focus goes where the view sends it.
TEST_F(DialogHostWineTest, ViewOperationsReachTheRealControlsAndTheFocus) {
  ScriptedDialog dialog;
  dialog.init = [&](IDialogView& view) {
    HWND window = dialog.Window();
    view.SetCheck(IDC_CHECK, true);
    EXPECT_EQ(SendDlgItemMessageA(window, IDC_CHECK, BM_GETCHECK, 0, 0), BST_CHECKED);
    view.SetSliderMax(IDC_SLIDER, 49);
    view.SetSliderTickFrequency(IDC_SLIDER, 10);
    EXPECT_EQ(SendDlgItemMessageA(window, IDC_SLIDER, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendDlgItemMessageA(window, IDC_SLIDER, TBM_GETRANGEMAX, 0, 0), 49);
    // Ticks at 0, 10, 20, 30, 40 and 49.
    EXPECT_EQ(SendDlgItemMessageA(window, IDC_SLIDER, TBM_GETNUMTICS, 0, 0), 6);
    view.EnableItem(IDC_BUTTON, false);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_BUTTON)));
    view.EnableItem(IDC_BUTTON, true);
  };
  dialog.shown = [&](IDialogView& view) {
    HWND window = dialog.Window();
    view.FocusItem(IDC_BUTTON);
    EXPECT_EQ(GetFocus(), GetDlgItem(window, IDC_BUTTON));
    SetFocus(nullptr);
    ASSERT_EQ(GetFocus(), nullptr);
    // The dialog takes the focus and hands it to one of its controls.
    view.FocusDialog();
    HWND focus = GetFocus();
    EXPECT_TRUE(focus == window || IsChild(window, focus));
  };
  EXPECT_EQ(Run(dialog), ID_OK_COMMAND);
}

struct ToolSeen {
  HWND control = nullptr;
  UINT flags = 0;
  RECT rect = {};
  std::string text;
};

ToolSeen NthTool(HWND tip, UINT index, UINT_PTR* id = nullptr) {
  ToolSeen seen;
  char text[512] = {};
  TTTOOLINFOA tool = {};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.lpszText = text;
  if (SendMessageA(tip, TTM_ENUMTOOLSA, index, reinterpret_cast<LPARAM>(&tool))) {
    seen.control = tool.hwnd;
    seen.flags = tool.uFlags;
    seen.rect = tool.rect;
    seen.text = wine::WholeToolText(tip, tool.hwnd, tool.uId);
    if (id != nullptr) *id = tool.uId;
  }
  return seen;
}

ToolSeen FirstTool(HWND tip) { return NthTool(tip, 0); }

int BubbleHeight(HWND tip, HWND control) {
  TTTOOLINFOA tool = {};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = control;
  tool.uId = 0;
  return HIWORD(SendMessageA(tip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&tool)));
}

TEST_F(DialogHostWineTest, BalloonTipsSitOnTheirControlsAndGoWithTheDialog) {
  ScriptedDialog dialog;
  HWND widthTip = nullptr;
  HWND titleTip = nullptr;
  HWND plainTip = nullptr;
  const std::string longText =
      "Check this checkbox to enable the 6150 on-board beeper.\r\n"
      "Uncheck this checkbox to disable the 6150 on-board beeper.";
  dialog.init = [&](IDialogView& view) {
    widthTip = ToHwnd(view.CreateBalloonTip(IDC_CHECK, longText));
    view.SetTipMaxWidth(FromHwnd(widthTip), 300);
    titleTip = ToHwnd(view.CreateBalloonTip(IDC_BUTTON, "Click here."));
    view.SetTipTitle(FromHwnd(titleTip), tti::INFO, "Blocked Beam Monitor");
    plainTip = ToHwnd(view.CreateBalloonTip(IDC_BUTTON, "Click here."));
    EXPECT_EQ(view.CreateBalloonTip(IDC_ABSENT, "nobody"), NO_HANDLE);
  };
  dialog.shown = [&](IDialogView&) {
    HWND window = dialog.Window();
    for (HWND tip : {widthTip, titleTip, plainTip}) {
      ASSERT_NE(tip, nullptr);
      char className[64] = {};
      GetClassNameA(tip, className, sizeof className);
      EXPECT_STREQ(className, "tooltips_class32");
      LONG_PTR style = GetWindowLongPtrA(tip, GWL_STYLE);
      EXPECT_TRUE(style & WS_POPUP);
      EXPECT_TRUE(style & TTS_BALLOON);
      EXPECT_TRUE(style & TTS_NOPREFIX);
      EXPECT_TRUE(GetWindowLongPtrA(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
      // A popup owned by a control is owned by the control's dialog.
      EXPECT_EQ(GetWindow(tip, GW_OWNER), window);
      // The control's own tool, and the dialog's tool over the control for
      // the times the control is disabled and its dialog gets its mouse.
      EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    }
    ToolSeen check = FirstTool(widthTip);
    EXPECT_EQ(check.control, GetDlgItem(window, IDC_CHECK));
    EXPECT_TRUE(check.flags & TTF_SUBCLASS);
    RECT client;
    GetClientRect(GetDlgItem(window, IDC_CHECK), &client);
    EXPECT_TRUE(EqualRect(&check.rect, &client));
    EXPECT_EQ(check.text, longText);
    UINT_PTR id = 0;
    ToolSeen overCheck = NthTool(widthTip, 1, &id);
    EXPECT_EQ(overCheck.control, window);
    EXPECT_EQ(id, static_cast<UINT_PTR>(IDC_CHECK));
    // Relayed by the dialog host: a subclass of the dialog per tooltip
    // would keep only the last one.
    EXPECT_FALSE(overCheck.flags & (TTF_SUBCLASS | TTF_IDISHWND));
    RECT place;
    GetWindowRect(GetDlgItem(window, IDC_CHECK), &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_TRUE(EqualRect(&overCheck.rect, &place));
    EXPECT_EQ(overCheck.text, longText);
    EXPECT_EQ(SendMessageA(widthTip, TTM_GETMAXTIPWIDTH, 0, 0), 300);
    EXPECT_EQ(FirstTool(titleTip).text, "Click here.");
    EXPECT_EQ(SendMessageA(titleTip, TTM_GETMAXTIPWIDTH, 0, 0), -1);  // never set
    // The title makes the bubble taller than the same text without one
    // (Wine answers no TTM_GETTITLE, so the size shows the title).
    EXPECT_GT(BubbleHeight(titleTip, GetDlgItem(window, IDC_BUTTON)),
              BubbleHeight(plainTip, GetDlgItem(window, IDC_BUTTON)));
  };
  EXPECT_EQ(Run(dialog), ID_OK_COMMAND);
  EXPECT_FALSE(IsWindow(widthTip));
  EXPECT_FALSE(IsWindow(titleTip));
  EXPECT_FALSE(IsWindow(plainTip));
}

// The pointer over a control brings up its tip, enabled or not: a disabled
// control gets no mouse messages, its dialog gets them. Several tips on one
// dialog each show over their own control.
TEST_F(DialogHostWineTest, BalloonTipsShowUnderThePointerOverEnabledAndDisabledControls) {
  ScriptedDialog dialog;
  dialog.init = [&](IDialogView& view) {
    view.SetTipMaxWidth(view.CreateBalloonTip(IDC_CHECK, "The check box."), 300);
    view.SetTipTitle(view.CreateBalloonTip(IDC_BUTTON, "The button."), tti::INFO, "Button");
    view.SetTipMaxWidth(view.CreateBalloonTip(IDC_SLIDER, "The slider."), 300);
    view.SetTipMaxWidth(view.CreateBalloonTip(IDC_LIST, "The list."), 300);
    view.EnableItem(IDC_BUTTON, false);
    view.EnableItem(IDC_SLIDER, false);
    view.EnableItem(IDC_LIST, false);
  };
  std::vector<std::string> failures;
  auto tipUnderPointer = [&](int id, const std::string& text) {
    HWND window = dialog.Window();
    if (!wine::MovePointerOver(GetDlgItem(window, id))) {
      failures.push_back("the pointer did not move to " + std::to_string(id));
      return;
    }
    std::vector<wine::ShownTip> seen;
    // This thread runs the dialog: its messages are dispatched meanwhile.
    bool shown = wine::PumpUntil(
        [&] {
          seen = wine::ShownTips(GetCurrentProcessId());
          return seen.size() == 1 && seen[0].text == text;
        },
        5000);
    if (!shown) failures.push_back(std::to_string(id) + ": " + wine::Describe(seen));
  };
  dialog.shown = [&](IDialogView& view) {
    tipUnderPointer(IDC_BUTTON, "The button.");
    tipUnderPointer(IDC_CHECK, "The check box.");
    tipUnderPointer(IDC_SLIDER, "The slider.");
    tipUnderPointer(IDC_LIST, "The list.");
    tipUnderPointer(IDC_BUTTON, "The button.");
    view.EnableItem(IDC_BUTTON, true);
    tipUnderPointer(IDC_SLIDER, "The slider.");
    tipUnderPointer(IDC_BUTTON, "The button.");
  };
  EXPECT_EQ(Run(dialog), ID_OK_COMMAND);
  EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

TEST_F(DialogHostWineTest, SystemMenuItemsAndStringsReachTheDialog) {
  ScriptedDialog plain;
  plain.init = [](IDialogView& view) {
    EXPECT_FALSE(view.HasSystemMenu());
    // Nothing to append to: nothing happens.
    view.AppendSystemMenuSeparator();
    view.AppendSystemMenuItem(ScriptedDialog::APPENDED_COMMAND, "x");
  };
  EXPECT_EQ(Run(plain), ID_OK_COMMAND);

  ScriptedDialog dialog(IDD_WITH_SYSMENU);
  int itemsBefore = -1;
  dialog.init = [&](IDialogView& view) {
    EXPECT_TRUE(view.HasSystemMenu());
    EXPECT_EQ(view.LoadResourceString(IDS_MENU_ITEM), "&About the test...");
    EXPECT_EQ(view.LoadResourceString(IDS_ABSENT), "");
    itemsBefore = GetMenuItemCount(GetSystemMenu(dialog.Window(), FALSE));
    view.AppendSystemMenuSeparator();
    view.AppendSystemMenuItem(ScriptedDialog::APPENDED_COMMAND, view.LoadResourceString(IDS_MENU_ITEM));
  };
  dialog.shown = [&](IDialogView&) {
    HWND window = dialog.Window();
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    int count = GetMenuItemCount(menu);
    ASSERT_EQ(count, itemsBefore + 2);
    MENUITEMINFOA separator = {};
    separator.cbSize = sizeof separator;
    separator.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(count - 2), TRUE, &separator));
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
    char text[64] = {0};
    EXPECT_GT(GetMenuStringA(menu, ScriptedDialog::APPENDED_COMMAND, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, "&About the test...");
    // The appended command is the dialog's; the close command, left to the
    // system, closes it.
    SendMessageA(window, WM_SYSCOMMAND, ScriptedDialog::APPENDED_COMMAND, 0);
    EXPECT_TRUE(IsWindow(window));
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  };
  dialog.endAfterShown = false;
  // Ended by the close command, as Cancel.
  EXPECT_EQ(Run(dialog), ID_CANCEL_COMMAND);
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"syscommand 16", "syscommand " + std::to_string(SC_CLOSE)}));
}

}  // namespace
}  // namespace contract
}  // namespace suite
