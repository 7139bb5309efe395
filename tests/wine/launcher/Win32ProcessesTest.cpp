// The processes port's contract cases on real processes through the Win32
// port, the process finder on them, and the restart as far as the privilege
// calls (the restart itself only recorded: a test never restarts the
// machine).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Audience.h"
#include "common/ProcessFinder.h"
#include "common/SystemRestart.h"
#include "platform/sim/SimDesktop.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32VersionSource.h"
#include "tests/common/UserTexts.h"
#include "tests/contract/ProcessesContract.h"
#include "tests/wine/support/Polling.h"
#include "tests/wine/support/ScratchFolder.h"

namespace suite {
namespace contract {
namespace {

using wine::Child;

// The contract's world: a scratch folder as the current directory, the
// stand-in beeper copied in and told to run until it is ended.
struct Win32ProcessesWorld {
  IProcesses& Port() { return processes; }
  void PutProgram(const std::string& fileName) {
    EXPECT_TRUE(scratch.CopyProgram("6150beep.exe", fileName));
    std::string base = fileName.substr(0, fileName.rfind('.'));
    scratch.Write(base + ".run", "Run ms= -1\r\n");
  }
  bool WaitForCount(const std::string& exeName, std::size_t count) {
    return wine::WaitUntil([&] { return wine::ProcessesNamed(exeName).size() == count; }, 5000);
  }
  wine::ScratchFolder scratch;
  Win32Processes processes;
};
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ProcessesContract, Win32ProcessesWorld);

class Win32ProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.CopyProgram("6150beep.exe"));
    scratch.Write("6150beep.run", "Run ms= -1\r\n");  // runs until ended
  }
  wine::ScratchFolder scratch;
  Win32Processes processes;
  SimDesktop desktop;  // records boxes instead of showing them
  CProcessFinder finder{processes, desktop};
};

TEST_F(Win32ProcessesTest, SnapshotListsThisProgramByItsExeName) {
  std::vector<ProcessEntry> entries;
  ASSERT_TRUE(processes.TakeSnapshot(entries));
  bool self = false;
  for (const ProcessEntry& entry : entries) {
    if (entry.pid == GetCurrentProcessId()) {
      self = true;
      EXPECT_TRUE(SameExeName(entry.exeName, "wine_launcher_tests.exe")) << entry.exeName;
    }
  }
  EXPECT_TRUE(self);
}

// What Wine shows here: the program is in session 1, on the visible
// WinSta0, so a person sees it.
TEST_F(Win32ProcessesTest, ThisProgramIsListedInItsSessionWhereAPersonSeesIt) {
  EXPECT_EQ(processes.GetOwnProcessId(), GetCurrentProcessId());
  const OsResult<std::uint32_t> own = processes.GetOwnSessionId();
  ASSERT_TRUE(own) << own.Error();
  EXPECT_EQ(own.Value(), 1u);
  std::vector<ProcessEntry> entries;
  ASSERT_TRUE(processes.TakeSnapshot(entries));
  bool self = false;
  for (const ProcessEntry& entry : entries) {
    if (entry.pid != GetCurrentProcessId()) continue;
    self = true;
    EXPECT_TRUE(entry.sessionKnown);
    EXPECT_EQ(entry.sessionId, own.Value());
  }
  EXPECT_TRUE(self);
  Win32Desktop desktop32;
  const OsResult<bool> visible = desktop32.IsWindowStationVisible();
  ASSERT_TRUE(visible) << visible.Error();
  EXPECT_TRUE(visible.Value());
  Win32VersionSource version;
  EXPECT_EQ(CheckAudience(desktop32, processes, version), Audience::PERSON);
}

TEST_F(Win32ProcessesTest, FindsInstancesInListOrderIgnoringCaseAndKillsWithExitCode1) {
  Child first = scratch.Start("6150beep.exe");
  Child second = scratch.Start("6150beep.exe");
  ASSERT_NE(first.process, nullptr);
  ASSERT_NE(second.process, nullptr);
  ASSERT_TRUE(wine::WaitUntil([] { return wine::ProcessesNamed("6150beep.exe").size() == 2; }, 5000));
  std::vector<DWORD> listed = wine::ProcessesNamed("6150beep.exe");

  std::uint32_t pid = 0;
  ASSERT_TRUE(finder.FindProcess("6150BEEP.EXE", pid));
  EXPECT_EQ(pid, listed[0]);
  CProcessFinder secondFinder{processes, desktop, 1};
  ASSERT_TRUE(secondFinder.FindProcess("6150beep.exe", pid));
  EXPECT_EQ(pid, listed[1]);
  CProcessFinder thirdFinder{processes, desktop, 2};
  EXPECT_FALSE(thirdFinder.FindProcess("6150beep.exe", pid));
  EXPECT_FALSE(finder.FindProcess("6150beep", pid));

  ASSERT_TRUE(finder.FindProcess("6150beep.exe", pid));
  EXPECT_TRUE(finder.KillProcess(pid));
  Child killed = pid == first.pid ? first : second;
  DWORD code = 0;
  ASSERT_TRUE(wine::WaitForEnd(killed, 5000, &code));
  EXPECT_EQ(code, 1u);
  EXPECT_TRUE(finder.KillProcess(pid));               // ended already: nothing to do, and it is gone
  EXPECT_TRUE(processes.TerminateById(0xFFFFFFF0u));  // no such process
  Child other = pid == first.pid ? second : first;
  EXPECT_EQ(WaitForSingleObject(other.process, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(Win32ProcessesTest, StartProgramRunsTheFileOfTheCurrentFolderWithoutArguments) {
  EXPECT_FALSE(finder.StartProgram("lumwatch.exe"));  // not in this folder
  ASSERT_TRUE(finder.StartProgram("6150beep.exe"));
  ASSERT_TRUE(
      wine::WaitUntil([&] { return scratch.Read("6150beep.log").find("Beep mode") != std::string::npos; }, 5000));
  std::string log = scratch.Read("6150beep.log");
  std::size_t at = log.find("cmdline=");
  ASSERT_NE(at, std::string::npos);
  std::string commandLine = log.substr(at + 8, log.find('\r', at) - at - 8);
  // At most the program's own name: no arguments.
  EXPECT_EQ(commandLine.find(' ', commandLine.find("6150beep.exe")), std::string::npos) << commandLine;
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(Win32ProcessesTest, LaunchProcessPassesTheCommandLineOrShowsItsBox) {
  EXPECT_FALSE(finder.LaunchProcess("nosuchprogram.exe 4"));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, texts::LAUNCH_ERROR);
  EXPECT_FALSE(desktop.boxes[0].caption.has_value());

  ASSERT_TRUE(finder.LaunchProcess("6150beep.exe extra words"));
  ASSERT_TRUE(
      wine::WaitUntil([&] { return scratch.Read("6150beep.log").find("Beep mode") != std::string::npos; }, 5000));
  EXPECT_NE(scratch.Read("6150beep.log").find("6150beep.exe extra words"), std::string::npos);
  EXPECT_EQ(desktop.boxes.size(), 1u);
}

// The Win32 port with the restart request replaced by a recorder that
// also looks at the token when the restart would happen.
class RecordingProcesses : public Win32Processes {
 public:
  void RequestReboot() override {
    ++reboots;
    enabledAtReboot = ShutdownPrivilegeEnabled();
  }
  static bool ShutdownPrivilegeEnabled() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    LUID shutdown;
    LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &shutdown);
    DWORD size = 0;
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<char> buffer(size);
    bool enabled = false;
    if (size != 0 && GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
      const TOKEN_PRIVILEGES* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
      for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
        const LUID& luid = privileges->Privileges[i].Luid;
        if (luid.LowPart == shutdown.LowPart && luid.HighPart == shutdown.HighPart) {
          enabled = (privileges->Privileges[i].Attributes & SE_PRIVILEGE_ENABLED) != 0;
        }
      }
    }
    CloseHandle(token);
    return enabled;
  }
  int reboots = 0;
  bool enabledAtReboot = false;
};

TEST(Win32RestartTest, EnablesTheShutdownPrivilegeAroundTheRestartRequest) {
  RecordingProcesses processes;
  ASSERT_FALSE(RecordingProcesses::ShutdownPrivilegeEnabled());
  CSystemRestart restart(processes);
  // Wine gives the account the shutdown privilege.
  EXPECT_TRUE(restart.RestartWindows());
  EXPECT_EQ(processes.reboots, 1);
  EXPECT_TRUE(processes.enabledAtReboot);
  EXPECT_FALSE(RecordingProcesses::ShutdownPrivilegeEnabled());
}

}  // namespace
}  // namespace contract
}  // namespace suite
