// RyxVa.exe under Wine against the real registry: seeded touch screens, HID
// instances and default.cal; the test follows its windows from outside and
// reads back every value it wrote. A restart request would reach the test's
// own top-level window as WM_QUERYENDSESSION: it is recorded, and no test
// ever presses "Yes".
#include <windows.h>
#include <aclapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "loader/LoaderRes.h"
#include "tests/common/LoaderValues.h"
#include "tests/common/UserTexts.h"
#include "tests/wine/support/FollowText.h"
#include "tests/wine/support/Polling.h"
#include "tests/wine/support/ScratchFolder.h"
#include "tests/wine/support/ScratchKeys.h"
#include "tests/wine/support/WindowSearch.h"

namespace suite {
namespace {

using wine::Child;
using wine::FindDialog;
using wine::PumpUntil;
using wine::WaitForDialog;

// The loader's texts as it must show them, from the shared words and never
// from the program's own headers: the test compares what the running program
// shows with what it must say. Its control ids come from its resource header.
const std::string CAPTION = texts::PROGRESS_CAPTION;
constexpr WORD NO_ID = 0xFFFF;  // a static text without an id of its own
const std::string ENUM = "SYSTEM\\CurrentControlSet\\Enum";
const std::string SERIAL_SCREEN = ENUM + "\\SERENUM\\RYXSERIAL\\1&2a3b&0&0001";
const std::string USB_SCREEN = ENUM + "\\USB\\Vid_7f3d&Pid_0a41\\5&12ab&0&1";
const std::string ABSENT_SCREEN = ENUM + "\\USB\\Vid_7f3d&Pid_0a42\\5&99ff&0&2";
const std::string HID = ENUM + "\\HID\\Vid_7f3d&PID_0a41";
const std::string PARAMS = "\\Device Parameters";
const std::string CAL_FOLDER = "C:\\Program Files\\RyxTavinor";
const std::string CAL =
    "RS232XDX=1A0\r\nRS232XOFFSET= 0x20\r\nRS232YDX=fff\r\nRS232YOFFSET=10\r\n"
    "USBXDX=200\r\nUSBXOFFSET=0X1f\r\nUSBYDX=180\r\nUSBYOFFSET=8\r\n";

// ---- Expected values ----

using Expected = testvalues::ExpectedValue;
using testvalues::D;
using testvalues::HID_LIST;
using testvalues::SERIAL_LIST;
using testvalues::USB_LIST;

// Every value of a key, in the registry's order.
std::vector<Expected> ValuesOf(const std::string& path) {
  std::vector<Expected> values;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
  for (DWORD index = 0;; ++index) {
    char name[256];
    DWORD nameSize = sizeof name;
    BYTE data[4096];
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    if (RegEnumValueA(key, index, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    values.push_back({std::string(name, nameSize), static_cast<std::uint32_t>(type),
                      std::vector<std::uint8_t>(data, data + dataSize)});
  }
  RegCloseKey(key);
  return values;
}

// The key holds exactly these values, byte for byte (in any order).
void ExpectExactly(const std::string& path, const std::vector<Expected>& expected) {
  std::vector<Expected> found = ValuesOf(path);
  EXPECT_EQ(found.size(), expected.size()) << path;
  for (const Expected& e : expected) {
    bool seen = false;
    for (const Expected& f : found) {
      if (lstrcmpiA(f.name.c_str(), e.name.c_str()) != 0) continue;
      seen = true;
      EXPECT_EQ(f.type, e.type) << path << " " << e.name;
      EXPECT_EQ(f.data, e.data) << path << " " << e.name;
    }
    EXPECT_TRUE(seen) << path << " lacks " << e.name;
  }
}

std::string MouseSetting(const char* name) {
  char text[64] = {0};
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Mouse", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "(none)";
  LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return "(none)";
  return text;
}

// ---- Windows of the program under test ----

// One child window of a dialog as the running program shows it.
struct ControlText {
  WORD id;
  std::string className;
  std::string text;
  bool operator==(const ControlText& other) const {
    return id == other.id && className == other.className && text == other.text;
  }
};
void PrintTo(const ControlText& c, std::ostream* os) {
  *os << c.id << " " << c.className << " \"" << c.text << "\"";
}
// Every child window of the dialog, in the order of the dialog resource.
std::vector<ControlText> ControlsOf(HWND dialog) {
  std::vector<ControlText> controls;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    controls.push_back({static_cast<WORD>(GetDlgCtrlID(child)), wine::ClassOf(child), wine::TextOf(child)});
  }
  return controls;
}
// The progress dialog as it is before its walk begins.
const std::vector<ControlText> PROGRESS_CONTROLS = {
    {NO_ID, "Static", "Loading the optimized configuration for all touch screens. Please wait..."},
    {IDC_LOAD_STATUS, "Static", "Loading Touch Screen 1 of 1..."},
};
// The restart prompt as it is before its count-down begins.
const std::vector<ControlText> PROMPT_CONTROLS = {
    {NO_ID, "Static", "Windows must be restarted for changes to take effect."},
    {NO_ID, "Static", "Do you want to restart now?"},
    {IDC_RESTART_YES, "Button", "Yes"},
    {IDC_RESTART_NO, "Button", "No(10)"},
};
// A dialog of the process with this caption that holds control, shown or
// still being set up (not yet shown).
HWND FindAnyDialog(DWORD pid, const std::string& caption, int control) {
  for (HWND window : wine::WindowsOf(pid, wine::DIALOG_CLASS, false)) {
    if (wine::TextOf(window) == caption && GetDlgItem(window, control) != nullptr) return window;
  }
  return nullptr;
}

// The waits below dispatch this thread's messages: a restart request
// reaches the recorder through them.

// A hidden top-level window that records the session-end query a restart
// request sends to every top-level window.
int g_endSessionQueries = 0;
LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYENDSESSION) {
    ++g_endSessionQueries;
    return FALSE;  // and refuses it
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class LoaderWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.CopyProgram("RyxVa.exe"));
    ASSERT_TRUE(scratch.CopyProgram("RyxSetup.exe"));
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecorderProc;
    windowClass.lpszClassName = "LoaderTestRestartRecorder";
    RegisterClassA(&windowClass);
    recorder = CreateWindowA("LoaderTestRestartRecorder", "recorder", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(recorder, nullptr);
    g_endSessionQueries = 0;
    // Double-click settings other than the loader's, restored afterwards.
    savedWidth = GetSystemMetrics(SM_CXDOUBLECLK);
    savedHeight = GetSystemMetrics(SM_CYDOUBLECLK);
    savedTime = GetDoubleClickTime();
    SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, 4, nullptr, SPIF_UPDATEINIFILE);
    SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, 4, nullptr, SPIF_UPDATEINIFILE);
    SystemParametersInfoA(SPI_SETDOUBLECLICKTIME, 500, nullptr, SPIF_UPDATEINIFILE);
  }
  void TearDown() override {
    wine::EndAll("RyxVa.exe");
    wine::EndAll("RyxSetup.exe");
    if (calWritten) {
      DeleteFileA((CAL_FOLDER + "\\default.cal").c_str());
      RemoveDirectoryA(CAL_FOLDER.c_str());
    }
    SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, static_cast<UINT>(savedWidth), nullptr, SPIF_UPDATEINIFILE);
    SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, static_cast<UINT>(savedHeight), nullptr, SPIF_UPDATEINIFILE);
    SystemParametersInfoA(SPI_SETDOUBLECLICKTIME, savedTime, nullptr, SPIF_UPDATEINIFILE);
    if (recorder != nullptr) DestroyWindow(recorder);
    EXPECT_EQ(g_endSessionQueries, 0) << "a restart was requested";
  }

  void WriteCal(const std::string& content) {
    CreateDirectoryA(CAL_FOLDER.c_str(), nullptr);
    HANDLE file = CreateFileA((CAL_FOLDER + "\\default.cal").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
    calWritten = true;
  }
  // A screen as Windows lists it: a Control subkey when it is present, and
  // the settings key the driver has set up, holding the value it writes last.
  void SeedScreen(const std::string& path, bool present, const char* lastValue) {
    if (present) {
      ASSERT_TRUE(keys.Create(path + "\\Control"));
    }
    ASSERT_TRUE(keys.Create(path + PARAMS));
    ASSERT_TRUE(keys.PutDword(path + PARAMS, lastValue, 7));
  }
  void SeedHidInstance(const std::string& instance) {
    ASSERT_TRUE(keys.Create(HID + "\\" + instance + PARAMS));
    ASSERT_TRUE(keys.PutDword(HID + "\\" + instance + PARAMS, "BeepFlag", 1));
  }
  void SeedAll() {
    WriteCal(CAL);
    SeedScreen(SERIAL_SCREEN, true, "BeepFlag");
    SeedScreen(USB_SCREEN, true, "QuickTouchDx");
    SeedScreen(ABSENT_SCREEN, false, "QuickTouchDx");
    SeedHidInstance("6&aa&0&0000");
    SeedHidInstance("6&bb&0&0000");
  }

  // Follows control id of the dialog until the program ends, until() holds,
  // or timeoutMs passes; every new text is recorded and handed to onText.
  std::vector<std::string> Follow(const Child& child, HWND dialog, int id, DWORD timeoutMs,
                                  const std::function<void(const std::string&)>& onText = nullptr,
                                  const std::function<bool()>& until = nullptr) {
    return wine::FollowText(
               child, [dialog] { return dialog; }, id, timeoutMs, onText, until)
        .lines;
  }

  wine::CScratchKeys keys;
  wine::ScratchFolder scratch;
  HWND recorder = nullptr;
  bool calWritten = false;
  int savedWidth = 0;
  int savedHeight = 0;
  UINT savedTime = 0;
};

std::vector<std::string> NoTexts(int from, int to) {
  std::vector<std::string> texts;
  for (int n = from; n >= to; --n) texts.push_back("No(" + std::to_string(n) + ")");
  return texts;
}

TEST_F(LoaderWineTest, EndsTheSetupProgramsWritesEveryPresentScreenAndCountsDownWithoutARestart) {
  SeedAll();
  Child setup1 = scratch.Start("RyxSetup.exe");
  Child setup2 = scratch.Start("RyxSetup.exe");
  ASSERT_FALSE(wine::WaitForEnd(setup1, 300));
  ASSERT_FALSE(wine::WaitForEnd(setup2, 0));

  Child loader = scratch.Start("RyxVa.exe");
  HWND progress = WaitForDialog(loader, CAPTION, IDC_LOAD_STATUS, 15000);
  ASSERT_NE(progress, nullptr);
  // Both copies were ended before the dialog showed.
  DWORD code = 0;
  EXPECT_TRUE(wine::WaitForEnd(setup1, 0, &code));
  EXPECT_EQ(code, 1u);
  EXPECT_TRUE(wine::WaitForEnd(setup2, 0, &code));
  EXPECT_EQ(code, 1u);
  EXPECT_FALSE(GetWindowLongPtrA(progress, GWL_STYLE) & WS_SYSMENU);
  EXPECT_EQ(wine::TextOf(progress), CAPTION);
  std::vector<ControlText> shown = ControlsOf(progress);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], PROGRESS_CONTROLS[0]);
  EXPECT_EQ(shown[1].id, IDC_LOAD_STATUS);

  // The prompt is read as soon as it exists, before its first tick.
  HWND prompt = nullptr;
  std::vector<ControlText> promptShown;
  std::vector<std::string> status = Follow(loader, progress, IDC_LOAD_STATUS, 15000, nullptr, [&] {
    if ((prompt = FindAnyDialog(loader.pid, CAPTION, IDC_RESTART_NO)) == nullptr) return false;
    promptShown = ControlsOf(prompt);
    return true;
  });
  // The resource's own text may show before the walk begins.
  if (!status.empty() && status.front() == "Loading Touch Screen 1 of 1...") status.erase(status.begin());
  EXPECT_EQ(status, (std::vector<std::string>{"Loading Touch Screen 1 of 2", "Loading Touch Screen 2 of 2"}));
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(wine::TextOf(prompt), CAPTION);
  EXPECT_EQ(promptShown, PROMPT_CONTROLS);
  EXPECT_FALSE(GetWindowLongPtrA(prompt, GWL_STYLE) & WS_SYSMENU);
  // The count-down, one text a second, with nobody answering.
  std::vector<std::pair<std::string, DWORD>> count;
  Follow(loader, prompt, IDC_RESTART_NO, 20000, [&](const std::string& text) {
    count.push_back({text, GetTickCount()});
  });
  ASSERT_TRUE(PumpUntil([&] { return wine::WaitForEnd(loader, 0, &code); }, 8000));
  DWORD endedAt = GetTickCount();
  EXPECT_EQ(code, 0u);
  // From "No(10)" (or "No(9)" when the first tick beat the test) to "No(0)".
  if (!count.empty() && count.front().first == "No(10)") count.erase(count.begin());
  std::vector<std::string> texts;
  for (const auto& seen : count) texts.push_back(seen.first);
  ASSERT_EQ(texts, NoTexts(9, 0));
  DWORD countDown = count.back().second - count.front().second;
  EXPECT_GE(countDown, 8500u);
  EXPECT_LE(countDown, 9800u);
  // The eleventh tick closes the prompt, then the program; Wine takes up
  // to two seconds to take each window off the display.
  EXPECT_GE(endedAt - count.back().second, 900u);
  EXPECT_LE(endedAt - count.back().second, 7000u);

  ExpectExactly(SERIAL_SCREEN + PARAMS, SERIAL_LIST);
  ExpectExactly(USB_SCREEN + PARAMS, USB_LIST);
  ExpectExactly(ABSENT_SCREEN + PARAMS, {D("QuickTouchDx", 7)});
  ExpectExactly(HID + "\\6&aa&0&0000" + PARAMS, HID_LIST);
  ExpectExactly(HID + "\\6&bb&0&0000" + PARAMS, HID_LIST);
  EXPECT_EQ(MouseSetting("DoubleClickWidth"), "100");
  EXPECT_EQ(MouseSetting("DoubleClickHeight"), "100");
  EXPECT_EQ(MouseSetting("DoubleClickSpeed"), "1000");
  EXPECT_TRUE(scratch.Exists("clist.dat"));
  EXPECT_EQ(scratch.Read("clist.dat"), "");
}

// The prompt ends at once, without a restart, by "No(10)" or by Escape.
struct AnswerCase {
  const char* name;
  bool escape;
};
class LoaderAnswerTest : public LoaderWineTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(LoaderAnswerTest, EndsThePromptAndTheProgramWithoutARestart) {
  WriteCal(CAL);
  SeedScreen(SERIAL_SCREEN, true, "BeepFlag");
  Child loader = scratch.Start("RyxVa.exe");
  HWND prompt = WaitForDialog(loader, CAPTION, IDC_RESTART_NO, 20000);
  ASSERT_NE(prompt, nullptr);
  std::vector<std::string> seen;
  // Act once the count-down has shown it is running.
  Follow(loader, prompt, IDC_RESTART_NO, 20000, [&](const std::string& text) {
    seen.push_back(text);
    if (text != "No(8)") return;
    if (GetParam().escape) {
      // Escape is handled by the dialog's own message loop, from its focused button.
      PostMessageA(GetDlgItem(prompt, IDC_RESTART_YES), WM_KEYDOWN, VK_ESCAPE, 0);
    } else {
      PostMessageA(GetDlgItem(prompt, IDC_RESTART_NO), BM_CLICK, 0, 0);
    }
  });
  DWORD code = 99;
  ASSERT_TRUE(PumpUntil([&] { return wine::WaitForEnd(loader, 0, &code); }, 3000));
  EXPECT_EQ(code, 0u);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "No(8)");  // it ended before the next tick
  ExpectExactly(SERIAL_SCREEN + PARAMS, SERIAL_LIST);
}

INSTANTIATE_TEST_SUITE_P(Answers, LoaderAnswerTest,
                         ::testing::Values(AnswerCase{"No", false}, AnswerCase{"Escape", true}),
                         [](const ::testing::TestParamInfo<AnswerCase>& row) {
                           return std::string(row.param.name);
                         });

// "No touch screens found." and nothing written: no screen present, or a
// Windows version other than 2000 or XP (set for RyxVa.exe alone).
struct NoScreenCase {
  const char* name;
  bool seeded;
  const char* version;  // nullptr: the prefix's own (XP)
};
class LoaderNoScreenTest : public LoaderWineTest, public ::testing::WithParamInterface<NoScreenCase> {
 protected:
  void TearDown() override {
    if (GetParam().version != nullptr) RegDeleteKeyA(HKEY_CURRENT_USER, APP_DEFAULTS);
    LoaderWineTest::TearDown();
  }
  static constexpr const char* APP_DEFAULTS = "Software\\Wine\\AppDefaults\\RyxVa.exe";
};

TEST_P(LoaderNoScreenTest, SaysNoTouchScreensFoundAndEndsWithoutWriting) {
  const NoScreenCase& c = GetParam();
  WriteCal(CAL);
  if (c.seeded) {
    SeedScreen(SERIAL_SCREEN, true, "BeepFlag");
    SeedScreen(USB_SCREEN, true, "QuickTouchDx");
  }
  SeedScreen(ABSENT_SCREEN, false, "QuickTouchDx");
  if (c.version != nullptr) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, APP_DEFAULTS, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.version),
                   static_cast<DWORD>(std::strlen(c.version) + 1));
    RegCloseKey(key);
  }

  Child loader = scratch.Start("RyxVa.exe");
  wine::Box box = wine::WaitForBox(loader, 15000);
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.caption, texts::LOADER_BOX_CAPTION);
  EXPECT_EQ(box.text, texts::LOADER_NO_SCREENS);
  // Owned by the progress dialog, which is as its resource makes it: the
  // walk never begins.
  ASSERT_NE(box.owner, nullptr);
  EXPECT_EQ(wine::TextOf(box.owner), CAPTION);
  EXPECT_EQ(ControlsOf(box.owner), PROGRESS_CONTROLS);
  PostMessageA(GetDlgItem(box.window, IDOK), BM_CLICK, 0, 0);
  DWORD code = 99;
  ASSERT_TRUE(PumpUntil([&] { return wine::WaitForEnd(loader, 0, &code); }, 5000));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(FindDialog(loader.pid, CAPTION, IDC_RESTART_NO), nullptr);
  if (c.seeded) {
    ExpectExactly(SERIAL_SCREEN + PARAMS, {D("BeepFlag", 7)});
    ExpectExactly(USB_SCREEN + PARAMS, {D("QuickTouchDx", 7)});
  }
  ExpectExactly(ABSENT_SCREEN + PARAMS, {D("QuickTouchDx", 7)});
  EXPECT_EQ(MouseSetting("DoubleClickSpeed"), "500");
}

INSTANTIATE_TEST_SUITE_P(Cases, LoaderNoScreenTest,
                         ::testing::Values(NoScreenCase{"NoScreenPresent", false, nullptr},
                                           NoScreenCase{"Windows7", true, "win7"},
                                           NoScreenCase{"WindowsServer2003", true, "win2003"}),
                         [](const ::testing::TestParamInfo<NoScreenCase>& row) {
                           return std::string(row.param.name);
                         });

TEST_F(LoaderWineTest, ASetupProgramThatCannotBeEndedIsReportedAndNothingIsWritten) {
  WriteCal(CAL);
  SeedScreen(SERIAL_SCREEN, true, "BeepFlag");
  Child stubborn = scratch.Start("RyxSetup.exe", "refuse 12000");
  ASSERT_FALSE(wine::WaitForEnd(stubborn, 300));

  Child loader = scratch.Start("RyxVa.exe");
  DWORD startedAt = GetTickCount();
  wine::Box box = wine::WaitForBox(loader, 15000);
  ASSERT_NE(box.window, nullptr);
  EXPECT_GE(GetTickCount() - startedAt, 4500u);
  EXPECT_EQ(box.caption, texts::LOADER_BOX_CAPTION);
  ASSERT_NE(box.owner, nullptr);
  EXPECT_EQ(wine::TextOf(box.owner), CAPTION);
  EXPECT_EQ(ControlsOf(box.owner), PROGRESS_CONTROLS);
  EXPECT_EQ(box.text, texts::SETUP_NOT_ENDED + texts::NOTHING_WRITTEN);
  EXPECT_FALSE(wine::WaitForEnd(stubborn, 0));
  PostMessageA(GetDlgItem(box.window, IDOK), BM_CLICK, 0, 0);
  DWORD code = 99;
  ASSERT_TRUE(PumpUntil([&] { return wine::WaitForEnd(loader, 0, &code); }, 5000));
  EXPECT_EQ(FindDialog(loader.pid, CAPTION, IDC_RESTART_NO), nullptr);
  ExpectExactly(SERIAL_SCREEN + PARAMS, {D("BeepFlag", 7)});
  // The stand-in ends by itself at the end of its lifetime.
  EXPECT_TRUE(wine::WaitForEnd(stubborn, 15000));
}

// A settings key that refuses KEY_SET_VALUE to everyone, as a till's
// locked-down registry can: the loader's open (0x2001F) fails with
// ERROR_ACCESS_DENIED, which no wait clears.
class LoaderDeniedTest : public LoaderWineTest {
 protected:
  void TearDown() override {
    for (const std::string& path : denied) SetDacl(path, false);
    LoaderWineTest::TearDown();
  }
  // Denies (or allows again) the setting of values in the key.
  bool SetDacl(const std::string& path, bool deny) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, WRITE_DAC, &key) != ERROR_SUCCESS) return false;
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
    EXPLICIT_ACCESS_A entries[2] = {};
    for (EXPLICIT_ACCESS_A& entry : entries) {
      entry.grfInheritance = NO_INHERITANCE;
      entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
      entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
      entry.Trustee.ptstrName = static_cast<LPSTR>(everyone);
    }
    entries[0].grfAccessPermissions = KEY_SET_VALUE;
    entries[0].grfAccessMode = DENY_ACCESS;
    entries[1].grfAccessPermissions = KEY_ALL_ACCESS;
    entries[1].grfAccessMode = SET_ACCESS;
    PACL acl = nullptr;
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    bool ok = true;
    if (deny) {
      ok = SetEntriesInAclA(2, entries, nullptr, &acl) == ERROR_SUCCESS;
      SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    } else {
      SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE);  // no DACL: everything allowed
    }
    ok = ok && RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
    if (acl != nullptr) LocalFree(acl);
    FreeSid(everyone);
    RegCloseKey(key);
    if (ok && deny) denied.push_back(path);
    return ok;
  }
  std::vector<std::string> denied;
};

TEST_F(LoaderDeniedTest, AKeyThatRefusesAccessIsNotWaitedForAndOneSummarySaysNothingWasWritten) {
  WriteCal(CAL);
  SeedScreen(SERIAL_SCREEN, true, "BeepFlag");
  SeedScreen(USB_SCREEN, true, "QuickTouchDx");
  ASSERT_TRUE(SetDacl(SERIAL_SCREEN + PARAMS, true));
  ASSERT_TRUE(SetDacl(USB_SCREEN + PARAMS, true));
  HKEY probe = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (SERIAL_SCREEN + PARAMS).c_str(), 0, 0x2001F, &probe),
            ERROR_ACCESS_DENIED);

  Child loader = scratch.Start("RyxVa.exe");
  DWORD startedAt = GetTickCount();
  wine::Box box = wine::WaitForBox(loader, 20000);
  ASSERT_NE(box.window, nullptr);
  // A second per screen, no 30-second wait.
  EXPECT_LE(GetTickCount() - startedAt, 10000u);
  EXPECT_EQ(box.caption, texts::WRITER_CAPTION);
  // Nothing was written: the summary says so, and no restart is offered.
  EXPECT_EQ(box.text, texts::REPORT_HEADING + texts::NOT_WRITTEN_DENIED + SERIAL_SCREEN + PARAMS + "\n" +
                          USB_SCREEN + PARAMS + "\n\n" + texts::NO_RESTART_NEEDED);
  ASSERT_NE(box.owner, nullptr);
  EXPECT_EQ(wine::TextOf(box.owner), CAPTION);
  EXPECT_EQ(FindAnyDialog(loader.pid, CAPTION, IDC_RESTART_NO), nullptr);
  ASSERT_TRUE(wine::Answer(box, IDOK));
  DWORD code = 99;
  ASSERT_TRUE(PumpUntil([&] { return wine::WaitForEnd(loader, 0, &code); }, 5000));
  EXPECT_EQ(code, 0u);
  ExpectExactly(SERIAL_SCREEN + PARAMS, {D("BeepFlag", 7)});
  ExpectExactly(USB_SCREEN + PARAMS, {D("QuickTouchDx", 7)});
}

}  // namespace
}  // namespace suite
