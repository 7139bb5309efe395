// Finding running processes by executable name, ending them, starting programs.
#include "common/ProcessFinder.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

#include "platform/AsciiCase.h"

namespace suite {

namespace {

constexpr const char* ENUMERATION_ERROR = "Error opening process enumeration...";
constexpr const char* LAUNCH_ERROR = "Error launching process";

}  // namespace

bool SameExeName(const std::string& a, const std::string& b) { return EqualsIgnoringAsciiCase(a, b); }

CProcessFinder::CProcessFinder(IProcesses& processes, IMessageBoxes& messageBoxes, std::int32_t instance)
    : m_nInstance(instance), m_processes(processes), m_messageBoxes(messageBoxes) {}

CProcessFinder::~CProcessFinder() = default;

bool CProcessFinder::FindProcess(const std::string& exeName, std::uint32_t& pid) {
  return SearchProcess(exeName, pid) == Search::FOUND;
}

CProcessFinder::Search CProcessFinder::SearchProcess(const std::string& exeName, std::uint32_t& pid) {
  std::vector<ProcessEntry> entries;
  // Without its own session the finder cannot tell whose a process is:
  // that is a list it cannot read.
  const OsResult<std::uint32_t> own = m_processes.GetOwnSessionId();
  if (!own || !m_processes.TakeSnapshot(entries)) {
    // No owner window and the system's default caption.
    m_messageBoxes.ShowMessageBox(NO_HANDLE, ENUMERATION_ERROR, nullptr, mb::OK);
    return Search::LIST_UNREADABLE;
  }
  std::int32_t match = 0;
  for (const ProcessEntry& entry : entries) {
    if (!SameExeName(entry.exeName, exeName)) continue;
    if (!entry.sessionKnown || entry.sessionId != own.Value()) continue;
    pid = entry.pid;
    if (match == m_nInstance) return Search::FOUND;
    ++match;
  }
  return Search::NOT_FOUND;
}

CProcessFinder::Search CProcessFinder::SearchEverySession(const std::string& exeName, ProcessEntry& found) {
  std::vector<ProcessEntry> entries;
  if (!m_processes.TakeSnapshot(entries)) return Search::LIST_UNREADABLE;
  for (const ProcessEntry& entry : entries) {
    if (!SameExeName(entry.exeName, exeName)) continue;
    found = entry;
    return Search::FOUND;
  }
  return Search::NOT_FOUND;
}

namespace {

// Where exeName stands in SUITE_EXES; past the end when it is none of them.
std::size_t SuiteRank(const std::string& exeName) {
  std::size_t rank = 0;
  for (const char* name : SUITE_EXES) {
    if (SameExeName(exeName, name)) break;
    ++rank;
  }
  return rank;
}

}  // namespace

SuiteStop CProcessFinder::EndSuite(IClock& clock, std::uint32_t boundMs) {
  constexpr std::size_t NOT_SUITE = std::size(SUITE_EXES);
  const std::uint32_t self = m_processes.GetOwnProcessId();
  const std::uint32_t start = clock.GetTickCount();
  std::set<std::uint32_t> ended;
  SuiteStop stop;
  for (;;) {
    std::vector<ProcessEntry> entries;
    stop.listed = m_processes.TakeSnapshot(entries).Ok();
    std::vector<ProcessEntry> running;
    for (const ProcessEntry& entry : entries) {
      if (entry.pid != self && SuiteRank(entry.exeName) != NOT_SUITE) running.push_back(entry);
    }
    std::stable_sort(running.begin(), running.end(), [](const ProcessEntry& a, const ProcessEntry& b) {
      return SuiteRank(a.exeName) < SuiteRank(b.exeName);
    });
    stop.ended = static_cast<int>(ended.size());
    stop.left = running;
    if (stop.AllGone() || TicksSince(clock, start) >= boundMs) return stop;
    // A process ended is looked at again on the next pass: it may take a
    // moment to leave the list, and one a launcher started meanwhile is
    // ended then.
    for (const ProcessEntry& entry : running) {
      if (m_processes.TerminateById(entry.pid)) ended.insert(entry.pid);
    }
    clock.Sleep(END_SUITE_POLL_MS);
  }
}

bool CProcessFinder::KillProcess(std::uint32_t pid) { return m_processes.TerminateById(pid).Ok(); }

bool CProcessFinder::LaunchProcess(const std::string& commandLine) {
  if (m_processes.StartByCommandLine(commandLine)) return true;
  m_messageBoxes.ShowMessageBox(NO_HANDLE, LAUNCH_ERROR, nullptr, mb::OK);
  return false;
}

bool CProcessFinder::StartProgram(const std::string& fileName) {
  return m_processes.StartByFileName(fileName).Ok();
}

}  // namespace suite
