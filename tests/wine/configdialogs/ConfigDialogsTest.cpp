// The blocked-beam monitor and onboard beeper settings dialogs under Wine:
// the configurator's dialog classes on the Win32 dialog host with ryxcfg's
// own dialog resources, driven by control id from a second thread as a user
// would, in a scratch folder with the real launcher.exe and lumwatch.exe and
// the 6150beep.exe stand-in. The tests check the real settings files and
// the processes the dialogs end and start.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "configurator/BeeperConfigDlg.h"
#include "configurator/ConfiguratorRes.h"
#include "configurator/MonitorConfigDlg.h"
#include "platform/win32/DialogHost.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32Processes.h"
#include "tests/wine/support/DrivenDialog.h"
#include "tests/wine/support/PointerTips.h"
#include "tests/wine/support/Polling.h"
#include "tests/wine/support/ScratchFolder.h"
#include "tests/wine/support/WindowSearch.h"

namespace suite {
namespace {

using wine::Child;

using wine::Box;
using wine::ClassOf;

// A click of the user on a button, check box or radio button.
void Click(HWND dialog, int id) { SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0); }
bool Checked(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
LRESULT Item(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}
bool LabelShows(HWND dialog, int id, const std::string& text) {
  return wine::WaitForItemText(dialog, id, text, 3000);
}

// One control of a dialog resource, as the dialog shows it.
struct ControlSpec {
  int id;
  const char* className;
  const char* text;
  DWORD styleMask;
  DWORD style;
  RECT units;     // left, top, width, height in dialog units
  bool dropDown;  // its window height is the dropped list's, not the template's
};

constexpr DWORD BUTTON_TYPE = 0x0F;  // BS_TYPEMASK
const DWORD LIST_STYLE = CBS_DROPDOWNLIST | CBS_SORT | 0x3;
const DWORD SLIDER_STYLE = TBS_VERT | TBS_TOP | TBS_AUTOTICKS | TBS_BOTH;

// A control where the dialog manager puts it: position and size are each
// converted from dialog units on their own.
void CheckPlace(HWND dialog, HWND item, const RECT& units, bool dropDown) {
  RECT position = {units.left, units.top, units.right, units.bottom};
  MapDialogRect(dialog, &position);
  RECT rect;
  GetWindowRect(item, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  int id = GetDlgCtrlID(item);
  EXPECT_EQ(rect.left, position.left) << id;
  EXPECT_EQ(rect.top, position.top) << id;
  EXPECT_EQ(rect.right - rect.left, position.right) << id;
  if (!dropDown) {
    EXPECT_EQ(rect.bottom - rect.top, position.bottom) << id;
  }
}

// The window's caption, frame, size and font, and every control where the
// resource puts it.
void CheckResource(HWND dialog, const std::string& caption, int widthUnits, int heightUnits,
                   const std::vector<ControlSpec>& controls) {
  EXPECT_EQ(wine::TextOf(dialog), caption);
  LONG_PTR style = GetWindowLongPtrA(dialog, GWL_STYLE);
  EXPECT_FALSE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(GetWindowLongPtrA(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  RECT size = {0, 0, widthUnits, heightUnits};
  MapDialogRect(dialog, &size);
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
  LOGFONTA font = {};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");

  for (const ControlSpec& c : controls) {
    HWND item = GetDlgItem(dialog, c.id);
    ASSERT_NE(item, nullptr) << c.id;
    EXPECT_EQ(ClassOf(item), c.className) << c.id;
    EXPECT_EQ(wine::TextOf(item), c.text) << c.id;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(item, GWL_STYLE)) & c.styleMask, c.style) << c.id;
    CheckPlace(dialog, item, c.units, c.dropDown);
  }
}

// The balloon tooltips on the dialog's controls: control id to text, each
// tip with its maximum width.
std::map<int, std::string> TipsOf(HWND dialog) {
  std::map<int, std::string> tips;
  for (const wine::OwnTip& tip : wine::OwnTips(dialog)) {
    EXPECT_TRUE(tip.balloon);
    EXPECT_EQ(tip.maxWidth, 300);
    tips[tip.id] = tip.text;
  }
  return tips;
}

// The pointer on a control of this program's dialog shows the control's
// balloon tip with its text, whether the control is enabled or not (a
// disabled one gets no mouse messages of its own).
void CheckTipUnderPointer(HWND dialog, int id, const std::string& text) {
  SCOPED_TRACE("the pointer on control " + std::to_string(id) + (Enabled(dialog, id) ? ", enabled" : ", disabled"));
  ASSERT_TRUE(wine::MovePointerOver(GetDlgItem(dialog, id)));
  std::vector<wine::ShownTip> seen;
  ASSERT_TRUE(wine::WaitForShownTip(GetCurrentProcessId(), text, 5000, &seen)) << wine::Describe(seen);
  EXPECT_TRUE(seen[0].balloon);
  EXPECT_EQ(GetWindow(seen[0].window, GW_OWNER), dialog);
}

class ConfigDialogsWineTest : public ::testing::Test {
 protected:
  // Runs the dialog on this thread while drive acts on its window from
  // another one. Boxes shown before the dialog is on the screen go to onBox
  // and are answered OK. Whatever drive leaves, the dialog is closed.
  int RunDriven(CDialog& dialog, const std::string& caption, const std::function<void(HWND)>& drive,
                const std::function<void(const Box&)>& onBox = nullptr) {
    return wine::RunDriven([&] { return host.RunModal(dialog, NO_HANDLE); }, caption, drive, onBox,
                           [](HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); });
  }

  wine::ScratchFolder scratch;
  Win32FileSystem files;
  Win32Clock clock;
  Win32Desktop desktop;
  Win32Processes processes;
  Platform platform{files, clock, desktop};
  DialogHost host{FromHwnd(reinterpret_cast<HWND>(GetModuleHandleA(nullptr))), desktop};
};

TEST_F(ConfigDialogsWineTest, MonitorDialogEditsBbmcfgAndRestartsTheMonitorItStopped) {
  ASSERT_TRUE(scratch.CopyProgram("lumwatch.exe"));
  scratch.Write("bbmcfg.txt",
                "; Blocked Beam Monitor settings\r\nPolling Interval= 10\r\nContiguous Beams= 97\r\n"
                "Live Update= 1\r\nAutomatic beam fail reset= 0\r\n");
  Child monitor = scratch.Start("lumwatch.exe");
  ASSERT_NE(monitor.process, nullptr);
  ASSERT_TRUE(wine::WaitUntil([] { return wine::ProcessesNamed("lumwatch.exe").size() == 1; }, 5000));

  CMonitorConfigDlg dialog(platform, processes);
  dialog.m_bMonitorEnabled = true;
  int result = RunDriven(dialog, MONITOR_CONFIG_CAPTION, [&](HWND window) {
    // Opening ended the running monitor.
    DWORD code = 0;
    EXPECT_TRUE(wine::WaitForEnd(monitor, 5000, &code));
    EXPECT_EQ(code, 1u);

    CheckResource(
        window, MONITOR_CONFIG_CAPTION, 224, 137,
        {
            {IDC_MONITOR_ENABLE_CHECK,
             "Button",
             "Enable the Infrared Blocked Beam Monitor",
             BUTTON_TYPE,
             BS_AUTOCHECKBOX,
             {7, 7, 182, 9},
             false},
            {IDC_POLLING_LABEL, "Static", "Polling Interval(sec)", 0, 0, {50, 22, 65, 10}, false},
            {IDC_POLLING_LIST, "ComboBox", "10", LIST_STYLE, CBS_DROPDOWNLIST, {135, 22, 25, 52}, true},
            {IDC_CONTIGUOUS_LABEL, "Static", "Number of Contiguous Blocked Beams", 0, 0, {50, 38, 80, 18}, false},
            {IDC_CONTIGUOUS_LIST, "ComboBox", "", LIST_STYLE, CBS_DROPDOWNLIST, {136, 40, 24, 48}, true},
            {IDC_LIVE_UPDATE_CHECK,
             "Button",
             "Live Update",
             BUTTON_TYPE,
             BS_AUTOCHECKBOX,
             {50, 72, 55, 10},
             false},
            {IDC_AUTOMATIC_RESET_CHECK,
             "Button",
             "Automatic Blocked Beam Reset",
             BUTTON_TYPE,
             BS_AUTOCHECKBOX,
             {50, 84, 116, 10},
             false},
            {IDC_SETTINGS_APPLY_BUTTON, "Button", "Apply", BUTTON_TYPE, BS_PUSHBUTTON, {76, 116, 35, 14}, false},
            {IDCANCEL, "Button", "Close", BUTTON_TYPE, BS_PUSHBUTTON, {121, 116, 35, 14}, false},
        });

    // The lists hold 1 to 96 in that order; 97 is not among them.
    for (int list : {IDC_POLLING_LIST, IDC_CONTIGUOUS_LIST}) {
      ASSERT_EQ(Item(window, list, CB_GETCOUNT), 96);
      for (int n = 0; n < 96; ++n) {
        char entry[16] = {0};
        Item(window, list, CB_GETLBTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(entry));
        ASSERT_EQ(std::string(entry), std::to_string(n + 1)) << list;
      }
    }
    EXPECT_EQ(Item(window, IDC_POLLING_LIST, CB_GETCURSEL), 9);
    EXPECT_EQ(Item(window, IDC_CONTIGUOUS_LIST, CB_GETCURSEL), CB_ERR);
    EXPECT_TRUE(Checked(window, IDC_MONITOR_ENABLE_CHECK));
    EXPECT_TRUE(Checked(window, IDC_LIVE_UPDATE_CHECK));
    EXPECT_FALSE(Checked(window, IDC_AUTOMATIC_RESET_CHECK));

    std::map<int, std::string> tips = TipsOf(window);
    EXPECT_EQ(tips.size(), 6u);
    EXPECT_EQ(tips[IDC_MONITOR_ENABLE_CHECK], "Check this checkbox to enable the Infrared Blocked Beam monitor.");
    EXPECT_EQ(tips[IDC_POLLING_LIST],
              "This setting controls the polling interval of the beam monitor. It is not recommended that this "
              "setting be less than 10 seconds.");
    EXPECT_EQ(tips[IDC_CONTIGUOUS_LIST],
              "This number of contiguous beams which must be blocked before the blocked beam monitor will signal "
              "a blockage.");
    EXPECT_EQ(tips[IDC_LIVE_UPDATE_CHECK],
              "Check this checkbox to allow the blocked beam monitor to continuously update the status of the "
              "beams during a failure.");
    EXPECT_EQ(tips[IDC_AUTOMATIC_RESET_CHECK],
              "Check this checkbox to allow the blocked beam monitor to clear the failure when the blockage has "
              "been removed.");
    EXPECT_EQ(tips[IDC_SETTINGS_APPLY_BUTTON], "Click this button to apply any changes made.");

    // The user picks 30 seconds and ticks automatic reset, then applies;
    // the contiguous list, left without a choice, keeps its line.
    Item(window, IDC_POLLING_LIST, CB_SETCURSEL, 29);
    Click(window, IDC_AUTOMATIC_RESET_CHECK);
    Click(window, IDC_SETTINGS_APPLY_BUTTON);
    EXPECT_EQ(scratch.Read("bbmcfg.txt"),
              "; Blocked Beam Monitor settings\r\nPolling Interval= 30\r\nContiguous Beams= 97\r\n"
              "Live Update= 1\r\nAutomatic beam fail reset= 1\r\n");
    EXPECT_FALSE(scratch.Exists("temp.098"));
    EXPECT_EQ(Item(window, IDC_POLLING_LIST, CB_GETCURSEL), 29);
    EXPECT_TRUE(Checked(window, IDC_AUTOMATIC_RESET_CHECK));

    // Clearing Enable leaves only Close to use.
    Click(window, IDC_MONITOR_ENABLE_CHECK);
    for (int id : {IDC_POLLING_LIST, IDC_CONTIGUOUS_LIST, IDC_LIVE_UPDATE_CHECK, IDC_AUTOMATIC_RESET_CHECK,
                   IDC_SETTINGS_APPLY_BUTTON}) {
      EXPECT_FALSE(Enabled(window, id)) << id;
    }
    EXPECT_TRUE(Enabled(window, IDC_MONITOR_ENABLE_CHECK));
    EXPECT_TRUE(Enabled(window, IDCANCEL));
    EXPECT_TRUE(wine::ProcessesNamed("lumwatch.exe").empty());
    Click(window, IDCANCEL);
  });

  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(dialog.m_bMonitorEnabled);
  // Close started the monitor it had stopped.
  std::vector<DWORD> running;
  EXPECT_TRUE(wine::WaitUntil([&] { return !(running = wine::ProcessesNamed("lumwatch.exe")).empty(); }, 5000));
  ASSERT_EQ(running.size(), 1u);
  EXPECT_NE(running[0], monitor.pid);
}

// The tips under the pointer: the settings greyed while Enable is clear
// explain themselves as they do when enabled.
TEST_F(ConfigDialogsWineTest, MonitorDialogTipsShowUnderThePointerEnabledOrNot) {
  scratch.Write("bbmcfg.txt",
                "Polling Interval= 10\r\nContiguous Beams= 3\r\nLive Update= 1\r\n"
                "Automatic beam fail reset= 0\r\n");
  const std::string pollingTip =
      "This setting controls the polling interval of the beam monitor. It is not recommended that this "
      "setting be less than 10 seconds.";
  CMonitorConfigDlg dialog(platform, processes);
  dialog.m_bMonitorEnabled = false;
  int result = RunDriven(dialog, MONITOR_CONFIG_CAPTION, [&](HWND window) {
    ASSERT_FALSE(Enabled(window, IDC_POLLING_LIST));
    CheckTipUnderPointer(window, IDC_POLLING_LIST, pollingTip);
    CheckTipUnderPointer(window, IDC_MONITOR_ENABLE_CHECK,
                         "Check this checkbox to enable the Infrared Blocked Beam monitor.");
    CheckTipUnderPointer(window, IDC_SETTINGS_APPLY_BUTTON, "Click this button to apply any changes made.");
    CheckTipUnderPointer(window, IDC_AUTOMATIC_RESET_CHECK,
                         "Check this checkbox to allow the blocked beam monitor to clear the failure when the "
                         "blockage has been removed.");
    // Enabled now, the same controls show the same tips.
    Click(window, IDC_MONITOR_ENABLE_CHECK);
    ASSERT_TRUE(Enabled(window, IDC_POLLING_LIST));
    CheckTipUnderPointer(window, IDC_POLLING_LIST, pollingTip);
    CheckTipUnderPointer(window, IDC_SETTINGS_APPLY_BUTTON, "Click this button to apply any changes made.");
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
}

const std::vector<ControlSpec> BEEPER_CONTROLS = {
    {IDC_BEEPER_ENABLE_CHECK,
     "Button",
     "Enable Onboard Beeper",
     BUTTON_TYPE,
     BS_AUTOCHECKBOX,
     {32, 7, 92, 10},
     false},
    {IDC_TOUCH_DOWN_RADIO,
     "Button",
     "Beep on Touch Down",
     BUTTON_TYPE | WS_GROUP,
     BS_AUTORADIOBUTTON | WS_GROUP,
     {32, 21, 100, 8},
     false},
    {IDC_TOUCH_UP_RADIO,
     "Button",
     "Beep on Touch Up",
     BUTTON_TYPE | WS_GROUP,
     BS_AUTORADIOBUTTON | WS_GROUP,
     {32, 31, 100, 8},
     false},
    {IDC_TOUCH_DOWN_UP_RADIO,
     "Button",
     "Beep on Touch Down and Up",
     BUTTON_TYPE | WS_GROUP,
     BS_AUTORADIOBUTTON | WS_GROUP,
     {32, 41, 110, 8},
     false},
    {IDC_FREQUENCY_RANGE, "Static", "100Hz                          5KHz", 0, 0, {105, 58, 94, 8}, false},
    {IDC_FREQUENCY_SLIDER,
     "msctls_trackbar32",
     "",
     SLIDER_STYLE,
     TBS_TOP | TBS_AUTOTICKS,
     {103, 66, 92, 14},
     false},
    {IDC_DURATION_RANGE, "Static", "10ms                           500ms", 0, 0, {107, 83, 96, 8}, false},
    {IDC_DURATION_SLIDER,
     "msctls_trackbar32",
     "",
     SLIDER_STYLE,
     TBS_TOP | TBS_AUTOTICKS,
     {105, 92, 92, 14},
     false},
    {IDC_SETTINGS_APPLY_BUTTON, "Button", "Apply", BUTTON_TYPE, BS_PUSHBUTTON, {77, 123, 35, 14}, false},
    {IDCANCEL, "Button", "Close", BUTTON_TYPE, BS_PUSHBUTTON, {123, 123, 35, 14}, false},
};

// The labels change with the sliders, so they are placed but not read here.
const std::vector<ControlSpec> BEEPER_LABELS = {
    {IDC_FREQUENCY_LABEL, "Static", nullptr, 0, 0, {34, 71, 66, 10}, false},
    {IDC_DURATION_LABEL, "Static", nullptr, 0, 0, {34, 97, 60, 10}, false},
};

TEST_F(ConfigDialogsWineTest, BeeperDialogAppliesThroughTheLauncherAndRestartsTheBeeperProgram) {
  ASSERT_TRUE(scratch.CopyProgram("launcher.exe"));
  ASSERT_TRUE(scratch.CopyProgram("6150beep.exe"));
  // Present so that a launcher run in the wrong mode would start it.
  ASSERT_TRUE(scratch.CopyProgram("lumwatch.exe"));
  scratch.Write("Beepcfg.txt", "Beep mode= 2\r\nBeep Duration= 20\r\nBeep Frequency= 10\r\n");
  // A beeper program that runs until it is ended; later runs last 300 ms.
  scratch.Write("6150beep.run", "Run ms= -1\r\n");
  Child beeper = scratch.Start("6150beep.exe");
  ASSERT_NE(beeper.process, nullptr);
  ASSERT_TRUE(wine::WaitUntil(
      [&] { return scratch.Read("6150beep.log").find("Beep Frequency=10") != std::string::npos; }, 5000));
  scratch.Write("6150beep.run", "Run ms= 300\r\n");

  CBeeperConfigDlg dialog(platform, processes);
  int result = RunDriven(dialog, BEEPER_CONFIG_CAPTION, [&](HWND window) {
    DWORD code = 0;
    EXPECT_TRUE(wine::WaitForEnd(beeper, 5000, &code));
    EXPECT_EQ(code, 1u);

    CheckResource(window, BEEPER_CONFIG_CAPTION, 236, 153, BEEPER_CONTROLS);
    for (const ControlSpec& label : BEEPER_LABELS) {
      CheckPlace(window, GetDlgItem(window, label.id), label.units, false);
    }

    // Mode 2, duration 20, frequency 10.
    EXPECT_TRUE(Checked(window, IDC_BEEPER_ENABLE_CHECK));
    EXPECT_FALSE(Checked(window, IDC_TOUCH_DOWN_RADIO));
    EXPECT_TRUE(Checked(window, IDC_TOUCH_UP_RADIO));
    EXPECT_FALSE(Checked(window, IDC_TOUCH_DOWN_UP_RADIO));
    EXPECT_EQ(Item(window, IDC_FREQUENCY_SLIDER, TBM_GETRANGEMIN), 0);
    EXPECT_EQ(Item(window, IDC_FREQUENCY_SLIDER, TBM_GETRANGEMAX), 49);
    EXPECT_EQ(Item(window, IDC_FREQUENCY_SLIDER, TBM_GETNUMTICS), 6);  // 0, 10, ... 40 and 49
    EXPECT_EQ(Item(window, IDC_DURATION_SLIDER, TBM_GETRANGEMAX), 98);
    EXPECT_EQ(Item(window, IDC_DURATION_SLIDER, TBM_GETNUMTICS), 6);  // 0, 20, ... 80 and 98
    EXPECT_EQ(Item(window, IDC_FREQUENCY_SLIDER, TBM_GETPOS), 40);
    EXPECT_EQ(Item(window, IDC_DURATION_SLIDER, TBM_GETPOS), 18);
    EXPECT_TRUE(LabelShows(window, IDC_FREQUENCY_LABEL, "Frequency= 500Hz"));
    EXPECT_TRUE(LabelShows(window, IDC_DURATION_LABEL, "Duration= 100ms"));

    std::map<int, std::string> tips = TipsOf(window);
    EXPECT_EQ(tips.size(), 7u);
    EXPECT_EQ(tips[IDC_BEEPER_ENABLE_CHECK],
              "Check this checkbox to enable the 6150 on-board beeper.\r\n"
              "Uncheck this checkbox to disable the 6150 on-board beeper.");
    EXPECT_EQ(
        tips[IDC_TOUCH_DOWN_UP_RADIO],
        "Selecting this option causes the 6150 to beep when your finger initially touches the screen and when "
        "it is lifted from the screen.");
    EXPECT_EQ(tips[IDC_FREQUENCY_SLIDER], "Use this slider to adjust the frequency of the beep.");
    EXPECT_EQ(tips[IDC_DURATION_SLIDER], "Use this slider to adjust the duration of the beep.");

    // The user slides to 1666 Hz and picks touch down.
    Item(window, IDC_FREQUENCY_SLIDER, TBM_SETPOS, TRUE, 47);
    EXPECT_TRUE(LabelShows(window, IDC_FREQUENCY_LABEL, "Frequency= 1666Hz"));
    Click(window, IDC_TOUCH_DOWN_RADIO);
    EXPECT_TRUE(Checked(window, IDC_TOUCH_DOWN_RADIO));
    EXPECT_FALSE(Checked(window, IDC_TOUCH_UP_RADIO));

    // Apply runs the launcher and waits for it with its controls disabled.
    PostMessageA(GetDlgItem(window, IDC_SETTINGS_APPLY_BUTTON), BM_CLICK, 0, 0);
    EXPECT_TRUE(wine::WaitUntil([] { return !wine::ProcessesNamed("launcher.exe").empty(); }, 10000));
    EXPECT_FALSE(Enabled(window, IDC_SETTINGS_APPLY_BUTTON));
    EXPECT_FALSE(Enabled(window, IDC_BEEPER_ENABLE_CHECK));
    EXPECT_FALSE(Enabled(window, IDC_FREQUENCY_SLIDER));
    EXPECT_EQ(scratch.Read("Beepcfg.txt"), "Beep mode= 1\r\nBeep Duration= 20\r\nBeep Frequency= 3\r\n");
    EXPECT_TRUE(wine::WaitUntil([&] { return Enabled(window, IDC_SETTINGS_APPLY_BUTTON); }, 60000));
    // The wait ended with the launcher, which had run the beeper program
    // with the new settings, and started no monitor.
    EXPECT_TRUE(wine::ProcessesNamed("launcher.exe").empty());
    std::string log = scratch.Read("6150beep.log");
    EXPECT_NE(log.find("Beep mode=1\r\nBeep Duration=20\r\nBeep Frequency=3\r\n"), std::string::npos) << log;
    EXPECT_TRUE(wine::ProcessesNamed("lumwatch.exe").empty());
    EXPECT_TRUE(Enabled(window, IDC_FREQUENCY_SLIDER));
    EXPECT_TRUE(Checked(window, IDC_TOUCH_DOWN_RADIO));
    EXPECT_EQ(Item(window, IDC_FREQUENCY_SLIDER, TBM_GETPOS), 47);
    Click(window, IDCANCEL);
  });

  EXPECT_EQ(result, IDCANCEL);
  // Close started the beeper program it had ended, by its command line.
  EXPECT_TRUE(wine::WaitUntil(
      [&] { return scratch.Read("6150beep.log").find("cmdline=6150beep.exe\r\n") != std::string::npos; }, 5000))
      << scratch.Read("6150beep.log");
}

// The tips under the pointer: with the beeper off, the nine beeper controls
// are greyed and still explain themselves.
TEST_F(ConfigDialogsWineTest, BeeperDialogTipsShowUnderThePointerEnabledOrNot) {
  scratch.Write("Beepcfg.txt", "Beep mode= 0\r\nBeep Duration= 20\r\nBeep Frequency= 10\r\n");
  const std::string frequencyTip = "Use this slider to adjust the frequency of the beep.";
  const std::string touchDownTip =
      "Selecting this option causes the 6150 to beep when your finger initially touches the screen.";
  CBeeperConfigDlg dialog(platform, processes);
  int result = RunDriven(dialog, BEEPER_CONFIG_CAPTION, [&](HWND window) {
    ASSERT_FALSE(Checked(window, IDC_BEEPER_ENABLE_CHECK));
    ASSERT_FALSE(Enabled(window, IDC_FREQUENCY_SLIDER));
    CheckTipUnderPointer(window, IDC_FREQUENCY_SLIDER, frequencyTip);
    CheckTipUnderPointer(window, IDC_TOUCH_DOWN_RADIO, touchDownTip);
    CheckTipUnderPointer(window, IDC_BEEPER_ENABLE_CHECK,
                         "Check this checkbox to enable the 6150 on-board beeper.\r\n"
                         "Uncheck this checkbox to disable the 6150 on-board beeper.");
    CheckTipUnderPointer(window, IDC_DURATION_SLIDER, "Use this slider to adjust the duration of the beep.");
    Click(window, IDC_BEEPER_ENABLE_CHECK);
    ASSERT_TRUE(Enabled(window, IDC_FREQUENCY_SLIDER));
    CheckTipUnderPointer(window, IDC_FREQUENCY_SLIDER, frequencyTip);
    CheckTipUnderPointer(window, IDC_TOUCH_DOWN_RADIO, touchDownTip);
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
}

// A file without the frequency: the box owned by the dialog, with the
// program's name as caption, before the dialog is shown.
TEST_F(ConfigDialogsWineTest, BeeperDialogReportsAMissingFrequencyInItsOwnBox) {
  scratch.Write("Beepcfg.txt", "Beep mode= 1\r\nBeep Duration= 20\r\n");
  CBeeperConfigDlg dialog(platform, processes);
  std::vector<Box> boxes;
  int result = RunDriven(
      dialog, BEEPER_CONFIG_CAPTION,
      [&](HWND window) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, window);
        EXPECT_TRUE(Checked(window, IDC_TOUCH_DOWN_RADIO));
        EXPECT_EQ(Item(window, IDC_DURATION_SLIDER, TBM_GETPOS), 18);
        EXPECT_EQ(Item(window, IDC_FREQUENCY_SLIDER, TBM_GETPOS), 0);
        EXPECT_TRUE(LabelShows(window, IDC_FREQUENCY_LABEL, "Frequency= 100Hz"));
        // Escape closes it.
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(wine::WaitUntil([&] { return !IsWindow(window); }, 5000));
      },
      [&](const Box& box) {
        boxes.push_back(box);
        EXPECT_EQ(box.caption, "ryxcfg");
        EXPECT_EQ(box.text, "Error reading current frequency setting from Beepcfg.txt");
      });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(wine::ProcessesNamed("6150beep.exe").empty());
}

// Beepcfg.txt held open without sharing while the dialog opens: it cannot
// read it, says so, and Apply (the file free again) leaves every setting it
// did not read as it is, says that too, and still runs the launcher.
TEST_F(ConfigDialogsWineTest, BeeperDialogLeavesAFileItCouldNotReadAsItIs) {
  ASSERT_TRUE(scratch.CopyProgram("launcher.exe"));
  ASSERT_TRUE(scratch.CopyProgram("6150beep.exe"));
  const std::string installed = "Beep mode= 2\r\nBeep Duration= 20\r\nBeep Frequency= 10\r\n";
  scratch.Write("Beepcfg.txt", installed);
  scratch.Write("6150beep.run", "Run ms= 300\r\n");
  HANDLE lock =
      CreateFileA("Beepcfg.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);

  CBeeperConfigDlg dialog(platform, processes);
  std::vector<Box> boxes;
  int result = RunDriven(
      dialog, BEEPER_CONFIG_CAPTION,
      [&](HWND window) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "GT - Error opening Beepcfg.txt.");
        CloseHandle(lock);
        lock = INVALID_HANDLE_VALUE;
        PostMessageA(GetDlgItem(window, IDC_SETTINGS_APPLY_BUTTON), BM_CLICK, 0, 0);
        Box box = wine::WaitForOwnBox(10000);
        ASSERT_NE(box.window, nullptr);
        EXPECT_EQ(box.text,
                  "Settings that could not be read from Beepcfg.txt and were not changed are left as they are.");
        EXPECT_EQ(box.caption, "ryxcfg");
        EXPECT_EQ(box.owner, window);
        EXPECT_EQ(scratch.Read("Beepcfg.txt"), installed);
        EXPECT_TRUE(wine::Answer(box, IDOK)) << box.text;
        EXPECT_TRUE(wine::WaitUntil([&] { return Enabled(window, IDC_SETTINGS_APPLY_BUTTON); }, 60000));
        EXPECT_NE(scratch.Read("6150beep.log").find("Beep mode=2\r\nBeep Duration=20\r\nBeep Frequency=10\r\n"),
                  std::string::npos);
        // Read again after Apply: the file's values.
        EXPECT_TRUE(Checked(window, IDC_TOUCH_UP_RADIO));
        EXPECT_EQ(Item(window, IDC_FREQUENCY_SLIDER, TBM_GETPOS), 40);
        Click(window, IDCANCEL);
      },
      [&](const Box& box) { boxes.push_back(box); });
  if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(scratch.Read("Beepcfg.txt"), installed);
}

}  // namespace
}  // namespace suite
