// The blocked-beam monitor stopped and started again around beamview's work.
#include "beamview/MonitorPause.h"

#include "common/LauncherMode.h"

namespace suite {

CMonitorPause::CMonitorPause(CProcessFinder& finder, IClock& clock, std::uint32_t waitMs)
    : m_finder(finder), m_clock(clock), m_nWaitMs(waitMs) {}

CMonitorPause::~CMonitorPause() { Resume(); }

bool CMonitorPause::Stop() {
  if (m_bStopCalled) return m_bWasRunning;
  m_bStopCalled = true;
  std::uint32_t pid = 0;
  m_bWasRunning = m_finder.FindProcess(MONITOR_EXE, pid);
  if (!m_bWasRunning) return false;
  if (m_finder.LaunchProcess(LauncherCommand(LauncherMode::STOP_ALL))) {
    const std::uint32_t start = m_clock.GetTickCount();
    // A process list that cannot be read says nothing of the launcher: the
    // wait goes on. Cut short, it would let the monitor be started again
    // while the launcher is still about to end it.
    std::uint32_t launcher = 0;
    while (m_finder.SearchProcess(LAUNCHER_EXE, launcher) != CProcessFinder::Search::NOT_FOUND &&
           TicksSince(m_clock, start) < m_nWaitMs) {
      m_clock.Sleep(POLL_MS);
    }
  }
  if (m_finder.FindProcess(MONITOR_EXE, pid)) m_finder.KillProcess(pid);
  return true;
}

void CMonitorPause::Resume() {
  if (!m_bWasRunning || m_bResumed) return;
  m_bResumed = true;
  if (!m_finder.LaunchProcess(LauncherCommand(LauncherMode::START_MONITOR))) m_finder.StartProgram(MONITOR_EXE);
}

}  // namespace suite
