// Finding running processes by executable name, ending them, starting programs.
#include "common/ProcessFinder.h"

#include <vector>

#include "platform/AsciiCase.h"

namespace suite {

namespace {

constexpr const char* kEnumerationError = "Error opening process enumeration...";
constexpr const char* kLaunchError = "Error launching process";

}  // namespace

bool SameExeName(const std::string& a, const std::string& b) { return EqualsIgnoringAsciiCase(a, b); }

CProcessFinder::CProcessFinder(IProcesses& processes, IDesktop& desktop)
    : processes_(processes), desktop_(desktop) {}

CProcessFinder::~CProcessFinder() = default;

bool CProcessFinder::FindProcess(const std::string& exeName, std::uint32_t& pid) {
  return SearchProcess(exeName, pid) == Search::kFound;
}

CProcessFinder::Search CProcessFinder::SearchProcess(const std::string& exeName, std::uint32_t& pid) {
  std::vector<ProcessEntry> entries;
  if (!processes_.TakeSnapshot(entries)) {
    // No owner window and the system's default caption.
    desktop_.ShowMessageBox(kNoHandle, kEnumerationError, nullptr, mb::kOk);
    return Search::kListUnreadable;
  }
  std::int32_t match = 0;
  for (const ProcessEntry& entry : entries) {
    if (!SameExeName(entry.exeName, exeName)) continue;
    pid = entry.pid;
    if (match == m_nInstance) return Search::kFound;
    ++match;
  }
  return Search::kNotFound;
}

bool CProcessFinder::KillProcess(std::uint32_t pid) { return processes_.TerminateById(pid); }

bool CProcessFinder::LaunchProcess(const std::string& commandLine) {
  if (processes_.StartByCommandLine(commandLine)) return true;
  desktop_.ShowMessageBox(kNoHandle, kLaunchError, nullptr, mb::kOk);
  return false;
}

bool CProcessFinder::StartProgram(const std::string& fileName) { return processes_.StartByFileName(fileName); }

}  // namespace suite
