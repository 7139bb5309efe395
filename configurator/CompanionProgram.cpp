// The program a settings dialog keeps stopped while it is open.
#include "configurator/CompanionProgram.h"

#include <cstdint>

namespace suite {

CCompanionProgram::CCompanionProgram(CProcessFinder& finder, const char* exeName)
    : m_finder(finder), m_szExeName(exeName) {}

void CCompanionProgram::StopOnOpen() {
  std::uint32_t pid = 0;
  m_bStopped = m_finder.FindProcess(m_szExeName, pid);
  if (m_bStopped) m_finder.KillProcess(pid);
}

void CCompanionProgram::RestartOnClose() {
  std::uint32_t pid = 0;
  if (m_bStopped && !m_finder.FindProcess(m_szExeName, pid)) m_finder.LaunchProcess(m_szExeName);
}

}  // namespace suite
