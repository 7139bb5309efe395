// ryxcfg.exe under Wine with the real launcher.exe, lumwatch.exe and the
// beeper stand-in: each test starts it in a scratch folder and looks at its
// windows, its processes and the Wine registry from outside.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "configurator/ConfiguratorRes.h"
#include "tests/wine/support/PointerTips.h"
#include "tests/wine/support/Polling.h"
#include "tests/wine/support/ScratchFolder.h"
#include "tests/wine/support/WindowSearch.h"

namespace suite {
namespace {

using wine::Child;

const std::string PANEL_CAPTION = "Quelvar Advanced Touch Screen Configurator";
const std::string BOX_CAPTION = "Quelvar Advanced Touchscreen Configurator";
const std::string ABOUT_BOX_CAPTION = "About Quelvar Advanced Touch Screen Configurator";
const std::string DUAL_CAPTION = "Dual Monitor Mapping Configuration";
const std::string MONITOR_CAPTION = "Infrared Blocked Beam Monitor Configuration";
const std::string BEEPER_CAPTION = "Quelvar 6150 Onboard Beeper Configuration";
const std::string NO_SCREENS_CAPTION = "Quelvar Advanced Touch Screen Configuration";
const std::string NO_SCREENS = "No touch screens found. Please ensure the proper drivers are installed";
const std::string SECOND_INSTANCE =
    "Another instance of the Quelvar Advanced Touchscreen Configurator has been detected. Only one instance may "
    "be open at a time.";
const std::string INVALID_OS =
    "Invalid operating system detected.\nOperating system must be either Windows 2000 or Windows XP.";
const std::string DUAL_TIP_DISABLED = "This feature is currently disabled.\nTo enabled it, install a second\nmonitor.";
const std::string BEEPER_TIP = "Click here to setup the Quelvar 6150 onboard beeper.";
const std::string MONITOR_TIP = "Click here to setup the blocked beam monitor.";

using wine::FindDialog;
using wine::WaitForDialog;
using wine::WindowsOf;

// The dual-monitor mapping dialog of the process once it is on the screen.
// The test prefix has no touch screens: the dialog says so in a box first,
// which is answered.
HWND WaitForDualMonitorDialog(const Child& configurator) {
  wine::Box box = wine::WaitForBox(configurator, 20000);
  if (box.window == nullptr) return nullptr;
  EXPECT_EQ(box.caption, NO_SCREENS_CAPTION);
  EXPECT_EQ(box.text, NO_SCREENS);
  PostMessageA(GetDlgItem(box.window, IDOK), BM_CLICK, 0, 0);
  return WaitForDialog(configurator, DUAL_CAPTION, IDC_DUAL_CLOSE_BUTTON, 10000);
}

// Closes it with its Close button.
bool CloseDualMonitorDialog(HWND dual) {
  return PostMessageA(GetDlgItem(dual, IDC_DUAL_CLOSE_BUTTON), BM_CLICK, 0, 0) &&
         wine::WaitUntil([&] { return !IsWindow(dual); }, 5000);
}

// One tool of a tooltip of another process, read through memory lent by
// that process (the tooltip writes into its own address space).
struct RemoteTool {
  HWND control = nullptr;
  std::string text;
};

RemoteTool ReadTool(HWND tip, DWORD pid) {
  RemoteTool seen;
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (process == nullptr) return seen;
  const SIZE_T textOffset = 1024;
  const SIZE_T textChars = 512;
  char* remote = static_cast<char*>(
      VirtualAllocEx(process, nullptr, textOffset + textChars * sizeof(WCHAR), MEM_COMMIT, PAGE_READWRITE));
  if (remote != nullptr) {
    TTTOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.lpszText = reinterpret_cast<LPWSTR>(remote + textOffset);
    SIZE_T moved = 0;
    WriteProcessMemory(process, remote, &tool, sizeof tool, &moved);
    if (SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(remote))) {
      ReadProcessMemory(process, remote, &tool, sizeof tool, &moved);
      seen.control = tool.hwnd;
      // The enumeration copies at most 80 characters; TTM_GETTEXTW copies all.
      tool.lpszText = reinterpret_cast<LPWSTR>(remote + textOffset);
      WriteProcessMemory(process, remote, &tool, sizeof tool, &moved);
      SendMessageW(tip, TTM_GETTEXTW, textChars, reinterpret_cast<LPARAM>(remote));
      std::vector<WCHAR> wide(textChars + 1, 0);
      ReadProcessMemory(process, remote + textOffset, wide.data(), textChars * sizeof(WCHAR), &moved);
      for (const WCHAR* c = wide.data(); *c != 0; ++c) seen.text += static_cast<char>(*c);
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return seen;
}

class ConfiguratorWineTest : public ::testing::Test {
 public:
  void SetUp() override {
    for (const char* program : {"ryxcfg.exe", "launcher.exe", "lumwatch.exe", "6150beep.exe"}) {
      ASSERT_TRUE(scratch.CopyProgram(program)) << program;
    }
    // The beeper stand-in, should something start it, ends at once.
    scratch.Write("6150beep.run", "Run ms= 0\r\n");
    scratch.Write("bbmcfg.txt",
                  "Polling Interval= 2\r\nContiguous Beams= 3\r\nLive Update= 1\r\n"
                  "Automatic beam fail reset= 1\r\n");
    scratch.Write("Beepcfg.txt", "Beep mode= 1\r\nBeep Duration= 20\r\nBeep Frequency= 5\r\n");
  }
  void TearDown() override { wine::EndAll("ryxcfg.exe"); }

  Child StartPanel(const std::string& args = std::string()) {
    Child configurator = scratch.Start("ryxcfg.exe", args);
    EXPECT_NE(configurator.process, nullptr);
    return configurator;
  }
  HWND WaitForPanel(const Child& configurator, DWORD timeoutMs = 20000) {
    return WaitForDialog(configurator, PANEL_CAPTION, IDC_DUAL_MONITOR_BUTTON, timeoutMs);
  }
  // Clicks Close and waits for the program to end.
  void ClosePanel(const Child& configurator, HWND panel) {
    ASSERT_TRUE(PostMessageA(GetDlgItem(panel, IDCANCEL), BM_CLICK, 0, 0));
    ASSERT_TRUE(wine::WaitForEnd(configurator, 10000));
  }

  wine::ScratchFolder scratch;
};

TEST_F(ConfiguratorWineTest, PanelShowsItsButtonsTooltipsAndAboutItem) {
  Child configurator = StartPanel();
  HWND panel = WaitForPanel(configurator);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(wine::ItemText(panel, IDC_BEEPER_BUTTON), "Quelvar 6150 Onboard Beeper Configuration");
  EXPECT_EQ(wine::ItemText(panel, IDC_MONITOR_BUTTON), "Infrared Blocked Beam Monitor Configuration");
  EXPECT_EQ(wine::ItemText(panel, IDCANCEL), "Close");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, IDC_BEEPER_BUTTON)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, IDC_MONITOR_BUTTON)));
  // The virtual display has one monitor.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel, IDC_DUAL_MONITOR_BUTTON)));
  LONG_PTR style = GetWindowLongPtrA(panel, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_TRUE(GetWindowLongPtrA(panel, GWL_EXSTYLE) & WS_EX_APPWINDOW);

  // One balloon tooltip on each button, owned by the panel.
  std::vector<RemoteTool> tools;
  for (HWND tip : WindowsOf(configurator.pid, "tooltips_class32", false)) {
    if (GetWindow(tip, GW_OWNER) != panel) continue;
    EXPECT_TRUE(GetWindowLongPtrA(tip, GWL_STYLE) & TTS_BALLOON);
    // The button's own tool, and the panel's over the button for when it
    // is disabled.
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    tools.push_back(ReadTool(tip, configurator.pid));
  }
  ASSERT_EQ(tools.size(), 3u);
  std::vector<std::pair<int, std::string>> expected = {
      {IDC_DUAL_MONITOR_BUTTON, "This feature is currently disabled.\nTo enabled it, install a second\nmonitor."},
      {IDC_BEEPER_BUTTON, "Click here to setup the Quelvar 6150 onboard beeper."},
      {IDC_MONITOR_BUTTON, "Click here to setup the blocked beam monitor."}};
  for (const auto& want : expected) {
    bool found = false;
    for (const RemoteTool& tool : tools) {
      if (tool.control != GetDlgItem(panel, want.first)) continue;
      found = true;
      EXPECT_EQ(tool.text, want.second);
    }
    EXPECT_TRUE(found) << "no tooltip on " << want.first;
  }

  // The About command of the system menu (Wine lends no menu to another
  // process: the menu's items are checked in the dialog host's own test).
  ASSERT_TRUE(PostMessageA(panel, WM_SYSCOMMAND, IDM_ABOUTBOX, 0));
  HWND about = WaitForDialog(configurator, ABOUT_BOX_CAPTION, IDOK, 10000);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(GetWindow(about, GW_OWNER), panel);
  EXPECT_EQ(wine::ItemText(about, IDOK), "OK");
  ASSERT_TRUE(PostMessageA(GetDlgItem(about, IDOK), BM_CLICK, 0, 0));
  EXPECT_TRUE(wine::WaitUntil([&] { return !IsWindow(about); }, 5000));
  EXPECT_TRUE(IsWindowVisible(panel));

  ClosePanel(configurator, panel);
  // No monitor ran and none was asked for: nothing started.
  EXPECT_TRUE(wine::ProcessesNamed("launcher.exe").empty());
}

// The pointer on a button of the panel shows its balloon tip, as a person
// sees it: on a disabled button (which gets no mouse messages of its own)
// the tip says why, on an enabled one what it does; off the buttons none
// shows.
void CheckTipUnderPointer(const Child& configurator, HWND panel, int id, const std::string& text) {
  SCOPED_TRACE("the pointer on control " + std::to_string(id));
  HWND button = GetDlgItem(panel, id);
  ASSERT_TRUE(wine::MovePointerOver(button));
  std::vector<wine::ShownTip> seen;
  ASSERT_TRUE(wine::WaitForShownTip(configurator.pid, text, 5000, &seen)) << wine::Describe(seen);
  EXPECT_TRUE(seen[0].balloon);
  EXPECT_TRUE(seen[0].topmost);
  // The balloon points at the pointer.
  POINT at = {};
  GetCursorPos(&at);
  EXPECT_LE(seen[0].rect.left, at.x);
  EXPECT_GE(seen[0].rect.right, at.x);
}

void CheckNoTipOffTheButtons(const Child& configurator, HWND panel) {
  POINT corner = {2, 2};  // the panel's client area, left of the buttons
  ClientToScreen(panel, &corner);
  ASSERT_TRUE(wine::MovePointerTo(corner.x, corner.y));
  EXPECT_TRUE(wine::WaitForNoShownTip(configurator.pid, 5000)) << wine::Describe(wine::ShownTips(configurator.pid));
}

TEST_F(ConfiguratorWineTest, TipsShowUnderThePointerOnEnabledAndDisabledButtons) {
  Child configurator = StartPanel();
  HWND panel = WaitForPanel(configurator);
  ASSERT_NE(panel, nullptr);
  // One monitor on the test display: the dual-monitor button is disabled.
  ASSERT_FALSE(IsWindowEnabled(GetDlgItem(panel, IDC_DUAL_MONITOR_BUTTON)));
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(panel, IDC_MONITOR_BUTTON)));
  CheckNoTipOffTheButtons(configurator, panel);
  CheckTipUnderPointer(configurator, panel, IDC_DUAL_MONITOR_BUTTON, DUAL_TIP_DISABLED);
  CheckTipUnderPointer(configurator, panel, IDC_MONITOR_BUTTON, MONITOR_TIP);
  CheckTipUnderPointer(configurator, panel, IDC_BEEPER_BUTTON, BEEPER_TIP);
  CheckTipUnderPointer(configurator, panel, IDC_DUAL_MONITOR_BUTTON, DUAL_TIP_DISABLED);
  CheckNoTipOffTheButtons(configurator, panel);
  ClosePanel(configurator, panel);
}

// Wine cannot send WM_GETICON to another process, nor lend it a menu: the
// icon, the dialogs and the menu item's text are checked in the program file.
TEST_F(ConfiguratorWineTest, ProgramCarriesItsIconDialogsAndAboutString) {
  HMODULE program = LoadLibraryExA((scratch.Path() + "\\ryxcfg.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  for (int dialog : {IDD_ABOUTBOX, IDD_CONFIGURATOR}) {
    EXPECT_NE(FindResourceA(program, MAKEINTRESOURCEA(dialog), RT_DIALOG), nullptr) << dialog;
  }
  char text[256] = {0};
  EXPECT_GT(LoadStringA(program, IDS_ABOUTBOX, text, sizeof text), 0);
  EXPECT_STREQ(text, "&About ryxcfg...");
  HICON icon = static_cast<HICON>(LoadImageA(program, MAKEINTRESOURCEA(IDI_CONFIGURATOR), IMAGE_ICON, 32, 32, 0));
  EXPECT_NE(icon, nullptr);
  if (icon != nullptr) DestroyIcon(icon);
  FreeLibrary(program);
}

// Display devices attached to the desktop, as this process sees them.
int AttachedMonitors() {
  int count = 0;
  DISPLAY_DEVICEA device = {};
  device.cb = sizeof device;
  for (DWORD index = 0; EnumDisplayDevicesA(nullptr, index, &device, 0); ++index) {
    if (device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) ++count;
    device.cb = sizeof device;
  }
  return count;
}

// The tooltip on a control of the panel, read from the panel's process.
std::string TipOf(const Child& configurator, HWND panel, int id) {
  for (HWND tip : WindowsOf(configurator.pid, "tooltips_class32", false)) {
    if (GetWindow(tip, GW_OWNER) != panel) continue;
    RemoteTool tool = ReadTool(tip, configurator.pid);
    if (tool.control == GetDlgItem(panel, id)) return tool.text;
  }
  return "(none)";
}

// The dual-monitor button and its tooltip as the panel shows them with
// this many monitors attached.
void CheckDualMonitorButton(ConfiguratorWineTest& test, int monitors) {
  ASSERT_EQ(AttachedMonitors(), monitors) << "the display shows the wrong monitors";
  Child configurator = test.StartPanel();
  HWND panel = test.WaitForPanel(configurator);
  ASSERT_NE(panel, nullptr);
  bool twoOrMore = monitors >= 2;
  EXPECT_EQ(IsWindowEnabled(GetDlgItem(panel, IDC_DUAL_MONITOR_BUTTON)) != FALSE, twoOrMore);
  EXPECT_EQ(TipOf(configurator, panel, IDC_DUAL_MONITOR_BUTTON),
            twoOrMore ? "Click here to setup the multiple monitor configuration."
                      : "This feature is currently disabled.\nTo enabled it, install a second\nmonitor.");
  if (twoOrMore) {
    // The button opens the mapping dialog, owned by the panel.
    ASSERT_TRUE(PostMessageA(GetDlgItem(panel, IDC_DUAL_MONITOR_BUTTON), BM_CLICK, 0, 0));
    HWND dual = WaitForDualMonitorDialog(configurator);
    ASSERT_NE(dual, nullptr);
    EXPECT_EQ(GetWindow(dual, GW_OWNER), panel);
    ASSERT_TRUE(CloseDualMonitorDialog(dual));
  }
  test.ClosePanel(configurator, panel);
}

// ctest runs the program through ../dualmonitor/two-displays.sh: every
// test but the TwoMonitors ones on the test display, where Wine lists one
// monitor, then those on a nested X server where it lists two.
TEST_F(ConfiguratorWineTest, OneMonitorLeavesTheDualMonitorButtonDisabled) { CheckDualMonitorButton(*this, 1); }

TEST_F(ConfiguratorWineTest, TwoMonitorsEnableTheDualMonitorButton) { CheckDualMonitorButton(*this, 2); }

TEST_F(ConfiguratorWineTest, ButtonsOfMissingProgramsAreDisabled) {
  ASSERT_TRUE(DeleteFileA("lumwatch.exe"));
  ASSERT_TRUE(DeleteFileA("6150beep.exe"));
  Child configurator = StartPanel();
  HWND panel = WaitForPanel(configurator);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel, IDC_MONITOR_BUTTON)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel, IDC_BEEPER_BUTTON)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, IDCANCEL)));
  // Disabled, they still explain themselves under the pointer.
  CheckTipUnderPointer(configurator, panel, IDC_MONITOR_BUTTON, MONITOR_TIP);
  CheckTipUnderPointer(configurator, panel, IDC_BEEPER_BUTTON, BEEPER_TIP);
  ClosePanel(configurator, panel);
}

TEST_F(ConfiguratorWineTest, RunningMonitorIsStoppedAtStartAndStartedAgainAtClose) {
  Child monitor = scratch.Start("lumwatch.exe");
  ASSERT_NE(monitor.process, nullptr);
  ASSERT_FALSE(wine::WaitForEnd(monitor, 300)) << "lumwatch.exe ended by itself";
  Child configurator = StartPanel();
  // Mode 4 runs while the panel waits, unseen.
  ASSERT_TRUE(wine::WaitUntil([] { return !wine::ProcessesNamed("launcher.exe").empty(); }, 10000));
  EXPECT_EQ(FindDialog(configurator.pid, PANEL_CAPTION), nullptr);
  HWND panel = WaitForPanel(configurator, 30000);
  ASSERT_NE(panel, nullptr);
  // Shown only once the launcher has stopped the monitor and ended.
  EXPECT_TRUE(wine::WaitForEnd(monitor, 0));
  EXPECT_TRUE(wine::ProcessesNamed("launcher.exe").empty());

  ClosePanel(configurator, panel);
  // Mode 1 starts the monitor again; its count-down is ended by the signal file.
  ASSERT_FALSE(wine::ProcessesNamed("launcher.exe").empty());
  ASSERT_TRUE(wine::WaitUntil([] { return !wine::ProcessesNamed("lumwatch.exe").empty(); }, 15000));
  scratch.Write("enumcomp.dat", "");
  EXPECT_TRUE(wine::WaitUntil([] { return wine::ProcessesNamed("launcher.exe").empty(); }, 15000));
  EXPECT_EQ(wine::ProcessesNamed("lumwatch.exe").size(), 1u);
}

TEST_F(ConfiguratorWineTest, MonitorEnabledInItsDialogIsStartedWhenThePanelCloses) {
  Child configurator = StartPanel();
  HWND panel = WaitForPanel(configurator);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(PostMessageA(GetDlgItem(panel, IDC_MONITOR_BUTTON), BM_CLICK, 0, 0));
  HWND settings = WaitForDialog(configurator, MONITOR_CAPTION, IDC_MONITOR_ENABLE_CHECK, 10000);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(GetWindow(settings, GW_OWNER), panel);
  // The monitor did not run: Enable starts cleared.
  EXPECT_EQ(SendDlgItemMessageA(settings, IDC_MONITOR_ENABLE_CHECK, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  ASSERT_TRUE(PostMessageA(GetDlgItem(settings, IDC_MONITOR_ENABLE_CHECK), BM_CLICK, 0, 0));
  ASSERT_TRUE(wine::WaitUntil(
      [&] { return SendDlgItemMessageA(settings, IDC_MONITOR_ENABLE_CHECK, BM_GETCHECK, 0, 0) == BST_CHECKED; },
      5000));
  ASSERT_TRUE(PostMessageA(GetDlgItem(settings, IDCANCEL), BM_CLICK, 0, 0));
  ASSERT_TRUE(wine::WaitUntil([&] { return !IsWindow(settings); }, 5000));
  EXPECT_TRUE(wine::ProcessesNamed("launcher.exe").empty());

  ClosePanel(configurator, panel);
  ASSERT_FALSE(wine::ProcessesNamed("launcher.exe").empty());
  ASSERT_TRUE(wine::WaitUntil([] { return !wine::ProcessesNamed("lumwatch.exe").empty(); }, 15000));
  scratch.Write("enumcomp.dat", "");
  EXPECT_TRUE(wine::WaitUntil([] { return wine::ProcessesNamed("launcher.exe").empty(); }, 15000));
}

TEST_F(ConfiguratorWineTest, BeepConfigOpensTheBeeperDialogAtOnceThenEnds) {
  Child configurator = StartPanel("BEEPCONFIG");
  HWND beeper = WaitForDialog(configurator, BEEPER_CAPTION, IDC_BEEPER_ENABLE_CHECK, 20000);
  ASSERT_NE(beeper, nullptr);
  EXPECT_EQ(FindDialog(configurator.pid, PANEL_CAPTION), nullptr);
  ASSERT_TRUE(PostMessageA(GetDlgItem(beeper, IDCANCEL), BM_CLICK, 0, 0));
  EXPECT_TRUE(wine::WaitForEnd(configurator, 10000));
  // The panel was never shown, and nothing asked for the monitor.
  EXPECT_TRUE(wine::ProcessesNamed("launcher.exe").empty());
}

TEST_F(ConfiguratorWineTest, SecondConfiguratorShowsTheInstanceBoxAndEnds) {
  Child first = StartPanel();
  HWND panel = WaitForPanel(first);
  ASSERT_NE(panel, nullptr);
  Child second = StartPanel("BMINSTALL");
  wine::Box box = wine::WaitForBox(second, 20000);
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.caption, BOX_CAPTION);
  EXPECT_EQ(box.text, SECOND_INSTANCE);
  ASSERT_TRUE(PostMessageA(GetDlgItem(box.window, IDOK), BM_CLICK, 0, 0));
  ASSERT_TRUE(wine::WaitForEnd(second, 10000));
  // It never showed its panel and, though an install run, started nothing.
  EXPECT_TRUE(wine::ProcessesNamed("launcher.exe").empty());
  EXPECT_FALSE(wine::WaitForEnd(first, 0));
  ClosePanel(first, panel);
}

// The version this program reports to Wine, for ryxcfg.exe only, set for
// one test and removed again.
class ScopedWineVersion {
 public:
  explicit ScopedWineVersion(const char* version) {
    RegCreateKeyExA(HKEY_CURRENT_USER, KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &m_hKey, nullptr);
    if (m_hKey != nullptr) {
      RegSetValueExA(m_hKey, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                     static_cast<DWORD>(std::strlen(version) + 1));
    }
  }
  ~ScopedWineVersion() {
    if (m_hKey != nullptr) RegCloseKey(m_hKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, KEY);
  }
  bool Set() const { return m_hKey != nullptr; }

 private:
  static constexpr const char* KEY = "Software\\Wine\\AppDefaults\\ryxcfg.exe";
  HKEY m_hKey = nullptr;
};

struct OsCase {
  const char* version;
  bool accepted;
};

class OsGateWineTest : public ConfiguratorWineTest, public ::testing::WithParamInterface<OsCase> {};

TEST_P(OsGateWineTest, OnlyWindows2000AndXpOpenThePanel) {
  ScopedWineVersion version(GetParam().version);
  ASSERT_TRUE(version.Set());
  Child configurator = StartPanel();
  HWND panel = nullptr;
  wine::Box box;
  ASSERT_TRUE(wine::WaitUntil(
      [&] {
        box = wine::FindBox(configurator.pid);
        panel = FindDialog(configurator.pid, PANEL_CAPTION, IDC_DUAL_MONITOR_BUTTON);
        return box.window != nullptr || panel != nullptr;
      },
      20000));
  if (GetParam().accepted) {
    ASSERT_NE(panel, nullptr);
    ClosePanel(configurator, panel);
    return;
  }
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.caption, BOX_CAPTION);
  EXPECT_EQ(box.text, INVALID_OS);
  ASSERT_TRUE(PostMessageA(GetDlgItem(box.window, IDOK), BM_CLICK, 0, 0));
  ASSERT_TRUE(wine::WaitForEnd(configurator, 10000));
  EXPECT_EQ(FindDialog(configurator.pid, PANEL_CAPTION), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Versions, OsGateWineTest,
                         ::testing::Values(OsCase{"win2k", true}, OsCase{"win2003", false}, OsCase{"win7", false},
                                           OsCase{"win98", false}),
                         [](const ::testing::TestParamInfo<OsCase>& row) {
                           return std::string(row.param.version);
                         });

TEST_F(ConfiguratorWineTest, DualConfigOpensTheDualMonitorDialogAtOnceThenEnds) {
  Child configurator = StartPanel("DUALCONFIG");
  HWND dual = WaitForDualMonitorDialog(configurator);
  ASSERT_NE(dual, nullptr);
  // The panel is not shown while the dialog is open.
  EXPECT_EQ(FindDialog(configurator.pid, PANEL_CAPTION), nullptr);
  ASSERT_TRUE(CloseDualMonitorDialog(dual));
  EXPECT_TRUE(wine::WaitForEnd(configurator, 10000));
}

}  // namespace
}  // namespace suite
