// In-memory processes port: a process table whose processes end when the
// test says so, for host tests.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Processes.h"
#include "platform/sim/FaultSchedule.h"

namespace suite {

enum class ProcessOp { SNAPSHOT, TERMINATE, START, OPEN_TOKEN, SET_PRIVILEGE, CLOSE_TOKEN, REBOOT, OWN_SESSION };

// Processes are listed in the order they were added or started, as a
// snapshot walk would meet them. They run in the program's own session
// (ownSession) unless added to another one, or to one that cannot be read. A program file can be started only when
// the files port can open it for reading; the started process is listed
// under the file's name. A started process runs until the test ends it
// (End) or someone terminates it: onStarted is the place to decide that,
// for example by scheduling End on the SimClock.
class SimProcesses : public IProcesses {
 public:
  struct Start {
    std::string fileName;     // StartByFileName; empty for a command line
    std::string commandLine;  // StartByCommandLine; empty for a file name
    bool created;
    std::uint32_t pid;  // 0 when not created
  };

  explicit SimProcesses(IFileSystem& files) : m_files(files) {}

  OsStatus TakeSnapshot(std::vector<ProcessEntry>& entries) override;
  std::uint32_t GetOwnProcessId() override { return ownPid; }
  OsResult<std::uint32_t> GetOwnSessionId() override;  // ProcessOp::OWN_SESSION
  OsStatus TerminateById(std::uint32_t pid) override;
  OsStatus StartByCommandLine(const std::string& commandLine) override;
  OsStatus StartByFileName(const std::string& fileName) override;
  OsResult<TokenHandle> OpenOwnToken() override;
  OsStatus SetShutdownPrivilege(TokenHandle token, bool enable) override;
  void CloseToken(TokenHandle token) override;
  void RequestReboot() override;

  // Test side: the process table.
  std::uint32_t Add(const std::string& exeName);  // a running process of the own session; its pid
  std::uint32_t AddInSession(const std::string& exeName, std::uint32_t session);
  // A process whose session cannot be read (another account's).
  std::uint32_t AddWithoutSession(const std::string& exeName);
  void End(std::uint32_t pid);  // it ends by itself
  bool IsRunning(std::uint32_t pid) const;
  int CountRunning(const std::string& exeName) const;  // exact name
  std::vector<ProcessEntry> Running() const { return m_table; }

  // Test side: what happened.
  std::vector<Start> starts;
  std::vector<std::uint32_t> terminated;  // every pid passed to TerminateById
  std::function<void(std::uint32_t pid, const std::string& exeName)> onStarted;
  std::set<std::string> unstartable;  // program files that exist but fail to start
  std::set<std::uint32_t> unendable;  // processes that TerminateById cannot end (access denied)
  int snapshotsTaken = 0;
  int failSnapshots = 0;  // this many snapshots from now on fail

  // Test side: the program itself. Its pid is listed only when the test
  // adds a process and gives its pid here.
  std::uint32_t ownPid = 4;
  std::uint32_t ownSession = 1;
  bool ownSessionFails = false;  // GetOwnSessionId fails with access denied

  // Test side: the account and its token.
  bool tokenOpens = true;
  bool holdsShutdownPrivilege = true;
  bool shutdownPrivilegeEnabled = false;
  int openTokens = 0;  // tokens opened and not yet closed
  int reboots = 0;
  // Every call, counted by ProcessOp. A failing snapshot lists nothing, a
  // failing TerminateById leaves the process running, a failing start
  // creates nothing, a failing OpenOwnToken opens none, a failing
  // SetShutdownPrivilege answers ERROR_NOT_ALL_ASSIGNED, a failing reboot
  // request does not reboot; a failing CloseToken still closes; a failing
  // GetOwnSessionId answers access denied.
  FaultSchedule& Faults() { return m_faults; }
  int rebootsWithPrivilegeEnabled = 0;

 private:
  OsStatus Create(const std::string& fileName, const std::string& commandLine, const std::string& programFile);
  std::uint32_t Insert(const std::string& exeName, bool sessionKnown, std::uint32_t session);

  IFileSystem& m_files;
  FaultSchedule m_faults;
  std::vector<ProcessEntry> m_table;
  std::uint32_t m_nNextPid = 1000;
};

}  // namespace suite
