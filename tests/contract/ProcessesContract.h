// What the processes port promises, as one table of cases run against the
// sim process table on the host and the Win32 port on real processes under
// Wine.
//
// A world for these cases offers, in a folder of its own that is the
// current directory:
//   IProcesses& Port();
//   void PutProgram(const std::string& fileName);  // a program that runs until ended
//   // True once exactly `count` processes of this executable name run
//   // (waiting for the system where it takes its time).
//   bool WaitForCount(const std::string& exeName, std::size_t count);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace suite {
namespace contract {

// The stand-in program the cases start.
constexpr const char* CONTRACT_PROGRAM = "6150beep.exe";

template <typename World>
class ProcessesContract : public ::testing::Test {
 protected:
  // The ids of the processes of this name, in the order of the snapshot.
  std::vector<std::uint32_t> Listed(const std::string& exeName) {
    std::vector<ProcessEntry> entries;
    EXPECT_TRUE(world.Port().TakeSnapshot(entries));
    std::vector<std::uint32_t> pids;
    for (const ProcessEntry& entry : entries) {
      if (entry.exeName == exeName) pids.push_back(entry.pid);
    }
    return pids;
  }

  World world;
};

TYPED_TEST_SUITE_P(ProcessesContract);

TYPED_TEST_P(ProcessesContract, AStartedProgramIsListedUnderItsFileNameUntilItIsEnded) {
  IProcesses& processes = this->world.Port();
  this->world.PutProgram(CONTRACT_PROGRAM);
  ASSERT_TRUE(processes.StartByFileName(CONTRACT_PROGRAM));
  ASSERT_TRUE(this->world.WaitForCount(CONTRACT_PROGRAM, 1));
  ASSERT_TRUE(processes.StartByCommandLine(std::string(CONTRACT_PROGRAM) + " extra words"));
  ASSERT_TRUE(this->world.WaitForCount(CONTRACT_PROGRAM, 2));
  std::vector<std::uint32_t> pids = this->Listed(CONTRACT_PROGRAM);
  ASSERT_EQ(pids.size(), 2u);
  EXPECT_NE(pids[0], pids[1]);

  EXPECT_TRUE(processes.TerminateById(pids[0]));
  EXPECT_TRUE(this->world.WaitForCount(CONTRACT_PROGRAM, 1));
  EXPECT_EQ(this->Listed(CONTRACT_PROGRAM), std::vector<std::uint32_t>{pids[1]});
  // Ended already, or never there: nothing runs on, so the answer is yes.
  EXPECT_TRUE(processes.TerminateById(pids[0]));
  EXPECT_TRUE(processes.TerminateById(0xFFFFFFF0u));
  EXPECT_TRUE(processes.TerminateById(pids[1]));
  EXPECT_TRUE(this->world.WaitForCount(CONTRACT_PROGRAM, 0));
}

// A program started here runs in this program's own session, and its entry
// says so.
TYPED_TEST_P(ProcessesContract, AStartedProgramIsListedInTheOwnSession) {
  IProcesses& processes = this->world.Port();
  const OsResult<std::uint32_t> own = processes.GetOwnSessionId();
  ASSERT_TRUE(own) << "error " << own.Error();
  this->world.PutProgram(CONTRACT_PROGRAM);
  ASSERT_TRUE(processes.StartByFileName(CONTRACT_PROGRAM));
  ASSERT_TRUE(this->world.WaitForCount(CONTRACT_PROGRAM, 1));
  std::vector<ProcessEntry> entries;
  ASSERT_TRUE(processes.TakeSnapshot(entries));
  std::uint32_t started = 0;
  for (const ProcessEntry& entry : entries) {
    if (entry.exeName != CONTRACT_PROGRAM) continue;
    started = entry.pid;
    EXPECT_TRUE(entry.sessionKnown);
    EXPECT_EQ(entry.sessionId, own.Value());
  }
  ASSERT_NE(started, 0u);
  EXPECT_NE(processes.GetOwnProcessId(), started);
  EXPECT_TRUE(processes.TerminateById(started));
  EXPECT_TRUE(this->world.WaitForCount(CONTRACT_PROGRAM, 0));
}

// Each fails with ERROR_FILE_NOT_FOUND, as Windows says it.
TYPED_TEST_P(ProcessesContract, AProgramThatIsNotThereDoesNotStart) {
  IProcesses& processes = this->world.Port();
  EXPECT_EQ(processes.StartByFileName("nosuchprogram.exe").Error(), os_error::FILE_NOT_FOUND);
  EXPECT_EQ(processes.StartByCommandLine("nosuchprogram.exe 4").Error(), os_error::FILE_NOT_FOUND);
  EXPECT_EQ(processes.StartByCommandLine("nosuchprogram").Error(), os_error::FILE_NOT_FOUND);
  // A file name is taken literally: no arguments ride along with it.
  this->world.PutProgram(CONTRACT_PROGRAM);
  EXPECT_EQ(processes.StartByFileName(std::string(CONTRACT_PROGRAM) + " 4").Error(), os_error::FILE_NOT_FOUND);
  EXPECT_TRUE(this->world.WaitForCount(CONTRACT_PROGRAM, 0));
}

// The account of the tests (Wine's, and the sim's by default) holds the
// shutdown privilege: setting it either way succeeds.
TYPED_TEST_P(ProcessesContract, TheOwnTokenTakesTheShutdownPrivilegeOnAndOff) {
  IProcesses& processes = this->world.Port();
  const OsResult<TokenHandle> opened = processes.OpenOwnToken();
  ASSERT_TRUE(opened) << "error " << opened.Error();
  TokenHandle token = opened.Value();
  ASSERT_NE(token, NO_HANDLE);
  EXPECT_TRUE(processes.SetShutdownPrivilege(token, true));
  EXPECT_TRUE(processes.SetShutdownPrivilege(token, false));
  processes.CloseToken(token);
}

REGISTER_TYPED_TEST_SUITE_P(ProcessesContract, AStartedProgramIsListedUnderItsFileNameUntilItIsEnded,
                            AStartedProgramIsListedInTheOwnSession, AProgramThatIsNotThereDoesNotStart,
                            TheOwnTokenTakesTheShutdownPrivilegeOnAndOff);

}  // namespace contract
}  // namespace suite
