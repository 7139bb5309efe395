// In-memory processes port: a process table whose processes end when the
// test says so.
#include "platform/sim/SimProcesses.h"

#include <algorithm>

namespace suite {

namespace {

// The only token value OpenOwnToken ever hands out; SetShutdownPrivilege answers INVALID_HANDLE
// for any other value, and CloseToken lowers openTokens only for this one.
constexpr TokenHandle TOKEN{0x7000};

// The program that a command line names: its first word (quotes group
// blanks), with ".exe" added when it has no extension, as the system's
// rules for a command line do.
std::string ProgramOf(const std::string& commandLine) {
  std::string program;
  // Leading blanks and tabs are skipped; an empty or all-blank command line gives an empty
  // program, which Create reports as FILE_NOT_FOUND.
  std::size_t i = commandLine.find_first_not_of(" \t");
  if (i == std::string::npos) return program;
  if (commandLine[i] == '"') {
    std::size_t end = commandLine.find('"', i + 1);
    // A quoted program runs up to the closing quote, or to the end when there is none; for "C:\My
    // Tools\run" -x the program is C:\My Tools\run, and then .exe is added.
    program = commandLine.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
  } else {
    // When no blank follows, npos minus i still exceeds the remaining length, so substr takes the
    // rest of the line.
    program = commandLine.substr(i, commandLine.find_first_of(" \t", i) - i);
  }
  std::size_t slash = program.find_last_of("\\/");
  std::size_t dot = program.find_last_of('.');
  // A dot counts as an extension only after the last separator: C:\v1.2\tool becomes
  // C:\v1.2\tool.exe, while tool.bat stays as it is.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) program += ".exe";
  return program;
}

// The table lists a started process under this name, so C:\bin\tool.exe is counted as tool.exe.
std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

OsStatus SimProcesses::TakeSnapshot(std::vector<ProcessEntry>& entries) {
  ++snapshotsTaken;
  entries.clear();
  // The schedule is consulted before failSnapshots, so every call is counted as SNAPSHOT, even one
  // that failSnapshots fails; when both would fail it, the failSnapshots error wins.
  const OsStatus fault = m_faults.NextStatus(ProcessOp::SNAPSHOT, os_error::NOT_ENOUGH_MEMORY);
  if (failSnapshots > 0) {
    --failSnapshots;
    return OsStatus::Failed(os_error::NOT_ENOUGH_MEMORY);
  }
  if (!fault) return fault;
  // A copy in insertion order, so later Add or End calls do not change a snapshot already taken.
  entries = m_table;
  return OsStatus();
}

OsStatus SimProcesses::TerminateById(std::uint32_t pid) {
  // Recorded before any check, so failed and refused calls also appear in terminated.
  terminated.push_back(pid);
  const OsStatus fault = m_faults.NextStatus(ProcessOp::TERMINATE, os_error::ACCESS_DENIED);
  if (!fault) return fault;
  // Only a running unendable pid is refused; once it has ended, terminating it succeeds.
  if (unendable.count(pid) != 0 && IsRunning(pid)) return OsStatus::Failed(os_error::ACCESS_DENIED);
  End(pid);  // a pid that is gone already is just as ended
  return OsStatus();
}

OsStatus SimProcesses::StartByCommandLine(const std::string& commandLine) {
  // fileName stays empty in the Start record, and the program file comes from the first word of
  // the line.
  return Create(std::string(), commandLine, ProgramOf(commandLine));
}

OsStatus SimProcesses::StartByFileName(const std::string& fileName) {
  // The file name is used as given: no .exe is added here.
  return Create(fileName, std::string(), fileName);
}

OsStatus SimProcesses::Create(const std::string& fileName, const std::string& commandLine,
                              const std::string& programFile) {
  // A scheduled fault keeps its own code and skips the file checks below.
  OsStatus status = m_faults.NextStatus(ProcessOp::START, os_error::ACCESS_DENIED);
  // A missing or unreadable program is checked before unstartable, so an unstartable name that
  // cannot be opened answers FILE_NOT_FOUND.
  if (status && (programFile.empty() || !CanOpenForRead(m_files, programFile))) {
    status = OsStatus::Failed(os_error::FILE_NOT_FOUND);
  } else if (status && unstartable.count(programFile) != 0) {
    // A file that is there but is no program Windows can run.
    status = OsStatus::Failed(os_error::BAD_EXE_FORMAT);
  }
  const bool created = status.Ok();
  std::uint32_t pid = created ? Add(BaseName(programFile)) : 0;
  // Every attempt is recorded, failed ones with created false and pid 0.
  starts.push_back(Start{fileName, commandLine, created, pid});
  // Called after the process is in the table and the start is recorded, so the callback can End
  // the pid at once or inspect starts.
  if (created && onStarted) onStarted(pid, BaseName(programFile));
  return status;
}

OsResult<TokenHandle> SimProcesses::OpenOwnToken() {
  const OsStatus fault = m_faults.NextStatus(ProcessOp::OPEN_TOKEN, os_error::ACCESS_DENIED);
  if (!fault) return fault;
  // openTokens grows only when a token is actually handed out.
  if (!tokenOpens) return OsStatus::Failed(os_error::ACCESS_DENIED);
  ++openTokens;
  return TOKEN;
}

OsStatus SimProcesses::SetShutdownPrivilege(TokenHandle token, bool enable) {
  const OsStatus fault = m_faults.NextStatus(ProcessOp::SET_PRIVILEGE, os_error::NOT_ALL_ASSIGNED);
  if (!fault) return fault;
  if (token != TOKEN) return OsStatus::Failed(os_error::INVALID_HANDLE);
  // The enabled flag changes only after the fault, token and held checks have all passed.
  if (!holdsShutdownPrivilege) return OsStatus::Failed(os_error::NOT_ALL_ASSIGNED);
  shutdownPrivilegeEnabled = enable;
  return OsStatus();
}

void SimProcesses::CloseToken(TokenHandle token) {
  // The fault's result is ignored, so a failing close still lowers the count.
  m_faults.Next(ProcessOp::CLOSE_TOKEN);
  if (token == TOKEN) --openTokens;
}

void SimProcesses::RequestReboot() {
  if (m_faults.Next(ProcessOp::REBOOT)) return;
  ++reboots;
  // Reads the flag at request time, so disabling the privilege afterwards does not change this
  // count.
  if (shutdownPrivilegeEnabled) ++rebootsWithPrivilegeEnabled;
}

OsResult<std::uint32_t> SimProcesses::GetOwnSessionId() {
  const OsStatus fault = m_faults.NextStatus(ProcessOp::OWN_SESSION, os_error::ACCESS_DENIED);
  if (!fault) return fault;
  if (ownSessionFails) return OsStatus::Failed(os_error::ACCESS_DENIED);
  return ownSession;
}

// Uses ownSession as it is at the time of the call; changing ownSession later does not move
// processes already added.
std::uint32_t SimProcesses::Add(const std::string& exeName) { return Insert(exeName, true, ownSession); }

std::uint32_t SimProcesses::AddInSession(const std::string& exeName, std::uint32_t session) {
  return Insert(exeName, true, session);
}

std::uint32_t SimProcesses::AddWithoutSession(const std::string& exeName) { return Insert(exeName, false, 0); }

std::uint32_t SimProcesses::Insert(const std::string& exeName, bool sessionKnown, std::uint32_t session) {
  std::uint32_t pid = m_nNextPid;
  // Pids step by 4 from 1000 (1000, 1004, 1008) and are never handed out again, even after End.
  m_nNextPid += 4;
  m_table.push_back(ProcessEntry{pid, exeName, sessionKnown, session});
  return pid;
}

void SimProcesses::End(std::uint32_t pid) {
  // Removes every entry with this pid; an unknown pid leaves the table unchanged.
  m_table.erase(
      std::remove_if(m_table.begin(), m_table.end(), [pid](const ProcessEntry& e) { return e.pid == pid; }),
      m_table.end());
}

bool SimProcesses::IsRunning(std::uint32_t pid) const {
  return std::any_of(m_table.begin(), m_table.end(), [pid](const ProcessEntry& e) { return e.pid == pid; });
}

int SimProcesses::CountRunning(const std::string& exeName) const {
  // Plain string equality, so case must match: tool.exe does not count TOOL.EXE.
  return static_cast<int>(
      std::count_if(m_table.begin(), m_table.end(), [&](const ProcessEntry& e) { return e.exeName == exeName; }));
}

}  // namespace suite
