// Finding running processes by executable name, ending them, starting programs.
#include "common/ProcessFinder.h"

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
  if (!m_processes.TakeSnapshot(entries)) {
    // No owner window and the system's default caption.
    m_messageBoxes.ShowMessageBox(NO_HANDLE, ENUMERATION_ERROR, nullptr, mb::OK);
    return Search::LIST_UNREADABLE;
  }
  std::int32_t match = 0;
  for (const ProcessEntry& entry : entries) {
    if (!SameExeName(entry.exeName, exeName)) continue;
    pid = entry.pid;
    if (match == m_nInstance) return Search::FOUND;
    ++match;
  }
  return Search::NOT_FOUND;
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
