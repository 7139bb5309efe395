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
#include "tests/common/UserTexts.h"
#include "tests/wine/support/DialogTemplate.h"
#include "tests/wine/support/DrivenDialog.h"
#include "tests/wine/support/PointerTips.h"
#include "tests/wine/support/Polling.h"
#include "tests/wine/support/ScratchFolder.h"
#include "tests/wine/support/WindowSearch.h"

namespace suite {
namespace {

using wine::Child;

using wine::Box;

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

// The window's caption and frame, every control where and as the dialog's
// resource puts it, and the words its controls show when it opens (control
// id to text).
void CheckResource(HWND dialog, int templateId, const std::string& caption,
                   const std::map<int, std::string>& words) {
  EXPECT_EQ(wine::TextOf(dialog), caption);
  LONG_PTR style = GetWindowLongPtrA(dialog, GWL_STYLE);
  EXPECT_FALSE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(GetWindowLongPtrA(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  wine::DialogTemplate layout;
  ASSERT_TRUE(wine::ReadDialogTemplate(GetModuleHandleA(nullptr), templateId, &layout));
  wine::ExpectAsTemplate(dialog, layout);
  for (const auto& [id, text] : words) EXPECT_EQ(wine::ItemText(dialog, id), text) << id;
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
  SCOPED_TRACE("the pointer on control " + std::to_string(id) +
               (Enabled(dialog, id) ? ", enabled" : ", disabled"));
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
  Platform platform{files, clock, desktop, desktop};
  DialogHost host{GetModuleHandleA(nullptr), desktop};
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
  int result = RunDriven(dialog, texts::MONITOR_DIALOG_CAPTION, [&](HWND window) {
    // Opening ended the running monitor.
    DWORD code = 0;
    EXPECT_TRUE(wine::WaitForEnd(monitor, 5000, &code));
    EXPECT_EQ(code, 1u);

    CheckResource(window, IDD_MONITOR_CONFIG, texts::MONITOR_DIALOG_CAPTION,
                  {{IDC_MONITOR_ENABLE_CHECK, "Enable the Infrared Blocked Beam Monitor"},
                   {IDC_POLLING_LABEL, "Polling Interval(sec)"},
                   {IDC_POLLING_LIST, "10"},
                   {IDC_CONTIGUOUS_LABEL, "Number of Contiguous Blocked Beams"},
                   {IDC_CONTIGUOUS_LIST, ""},
                   {IDC_LIVE_UPDATE_CHECK, "Live Update"},
                   {IDC_AUTOMATIC_RESET_CHECK, "Automatic Blocked Beam Reset"},
                   {IDC_SETTINGS_APPLY_BUTTON, "Apply"},
                   {IDCANCEL, "Close"}});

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
    EXPECT_EQ(tips[IDC_MONITOR_ENABLE_CHECK], texts::MONITOR_ENABLE_TIP);
    EXPECT_EQ(tips[IDC_POLLING_LIST], texts::POLLING_TIP);
    EXPECT_EQ(tips[IDC_CONTIGUOUS_LIST], texts::CONTIGUOUS_TIP);
    EXPECT_EQ(tips[IDC_LIVE_UPDATE_CHECK], texts::LIVE_UPDATE_TIP);
    EXPECT_EQ(tips[IDC_AUTOMATIC_RESET_CHECK], texts::AUTOMATIC_RESET_TIP);
    EXPECT_EQ(tips[IDC_SETTINGS_APPLY_BUTTON], texts::APPLY_TIP);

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
  const std::string pollingTip = texts::POLLING_TIP;
  CMonitorConfigDlg dialog(platform, processes);
  dialog.m_bMonitorEnabled = false;
  int result = RunDriven(dialog, texts::MONITOR_DIALOG_CAPTION, [&](HWND window) {
    ASSERT_FALSE(Enabled(window, IDC_POLLING_LIST));
    CheckTipUnderPointer(window, IDC_POLLING_LIST, pollingTip);
    CheckTipUnderPointer(window, IDC_MONITOR_ENABLE_CHECK, texts::MONITOR_ENABLE_TIP);
    CheckTipUnderPointer(window, IDC_SETTINGS_APPLY_BUTTON, texts::APPLY_TIP);
    CheckTipUnderPointer(window, IDC_AUTOMATIC_RESET_CHECK, texts::AUTOMATIC_RESET_TIP);
    // Enabled now, the same controls show the same tips.
    Click(window, IDC_MONITOR_ENABLE_CHECK);
    ASSERT_TRUE(Enabled(window, IDC_POLLING_LIST));
    CheckTipUnderPointer(window, IDC_POLLING_LIST, pollingTip);
    CheckTipUnderPointer(window, IDC_SETTINGS_APPLY_BUTTON, texts::APPLY_TIP);
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
}

// The words of the beeper dialog's controls when it opens; the two labels
// beside the sliders change with them and are read as they follow.
const std::map<int, std::string> BEEPER_WORDS = {
    {IDC_BEEPER_ENABLE_CHECK, "Enable Onboard Beeper"},
    {IDC_TOUCH_DOWN_RADIO, "Beep on Touch Down"},
    {IDC_TOUCH_UP_RADIO, "Beep on Touch Up"},
    {IDC_TOUCH_DOWN_UP_RADIO, "Beep on Touch Down and Up"},
    {IDC_FREQUENCY_RANGE, "100Hz                          5KHz"},
    {IDC_FREQUENCY_SLIDER, ""},
    {IDC_DURATION_RANGE, "10ms                           500ms"},
    {IDC_DURATION_SLIDER, ""},
    {IDC_SETTINGS_APPLY_BUTTON, "Apply"},
    {IDCANCEL, "Close"},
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
  int result = RunDriven(dialog, texts::BEEPER_DIALOG_CAPTION, [&](HWND window) {
    DWORD code = 0;
    EXPECT_TRUE(wine::WaitForEnd(beeper, 5000, &code));
    EXPECT_EQ(code, 1u);

    CheckResource(window, IDD_BEEPER_CONFIG, texts::BEEPER_DIALOG_CAPTION, BEEPER_WORDS);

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
    EXPECT_EQ(tips[IDC_BEEPER_ENABLE_CHECK], texts::BEEPER_ENABLE_TIP);
    EXPECT_EQ(tips[IDC_TOUCH_DOWN_UP_RADIO], texts::TOUCH_DOWN_UP_TIP);
    EXPECT_EQ(tips[IDC_FREQUENCY_SLIDER], texts::FREQUENCY_TIP);
    EXPECT_EQ(tips[IDC_DURATION_SLIDER], texts::DURATION_TIP);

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
  const std::string frequencyTip = texts::FREQUENCY_TIP;
  const std::string touchDownTip = texts::TOUCH_DOWN_TIP;
  CBeeperConfigDlg dialog(platform, processes);
  int result = RunDriven(dialog, texts::BEEPER_DIALOG_CAPTION, [&](HWND window) {
    ASSERT_FALSE(Checked(window, IDC_BEEPER_ENABLE_CHECK));
    ASSERT_FALSE(Enabled(window, IDC_FREQUENCY_SLIDER));
    CheckTipUnderPointer(window, IDC_FREQUENCY_SLIDER, frequencyTip);
    CheckTipUnderPointer(window, IDC_TOUCH_DOWN_RADIO, touchDownTip);
    CheckTipUnderPointer(window, IDC_BEEPER_ENABLE_CHECK, texts::BEEPER_ENABLE_TIP);
    CheckTipUnderPointer(window, IDC_DURATION_SLIDER, texts::DURATION_TIP);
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
      dialog, texts::BEEPER_DIALOG_CAPTION,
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
        EXPECT_EQ(box.text, texts::FREQUENCY_NOT_READ);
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
      dialog, texts::BEEPER_DIALOG_CAPTION,
      [&](HWND window) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, texts::BEEPCFG_NOT_OPENED);
        CloseHandle(lock);
        lock = INVALID_HANDLE_VALUE;
        PostMessageA(GetDlgItem(window, IDC_SETTINGS_APPLY_BUTTON), BM_CLICK, 0, 0);
        Box box = wine::WaitForOwnBox(10000);
        ASSERT_NE(box.window, nullptr);
        EXPECT_EQ(box.text, texts::BEEPCFG_LEFT_AS_IT_IS);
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
