// Sharing the touch controller with the monitor.
#include "beamview/ControllerShare.h"

namespace suite {

CControllerShare::CControllerShare(IControllerLock& lock, ISharedLocks& locks, CProcessFinder& processes,
                                   IClock& clock)
    : m_lock(lock), m_locks(locks), m_processes(processes), m_clock(clock) {}

CControllerShare::~CControllerShare() { Release(); }

bool CControllerShare::Runs(const char* exeName, ProcessEntry* entry) {
  ProcessEntry found;
  const CProcessFinder::Search search = m_processes.SearchEverySession(exeName, found);
  if (search == CProcessFinder::Search::LIST_UNREADABLE) m_monitor.listUnreadable = true;
  if (entry != nullptr) *entry = found;
  return search == CProcessFinder::Search::FOUND;
}

ShareState CControllerShare::Look(std::uint32_t lookMs, bool beeperWaitOver) {
  if (m_state == ShareState::HELD) return m_state;
  m_monitor.listUnreadable = false;
  ProcessEntry monitor;
  m_monitor.running = Runs(MONITOR_EXE, &monitor);
  m_monitor.pid = m_monitor.running ? monitor.pid : 0;
  m_monitor.sessionKnown = m_monitor.running && monitor.sessionKnown;
  m_monitor.session = m_monitor.sessionKnown ? monitor.sessionId : 0;
  // A monitor of this suite keeps the lock open from its start to its end:
  // one that runs while no lock exists is older and takes no turns. Asked
  // before this program opens the lock itself, which would hide the answer.
  if (!m_bLockSeen && m_monitor.running) {
    const OsResult<bool> exists = m_locks.Exists(CControllerLock::LOCK_NAME);
    if (exists && !exists.Value()) return m_state = ShareState::OLDER_MONITOR;
  }
  if (!beeperWaitOver && Runs(BEEPER_EXE)) return m_state = ShareState::BEEPER_RUNNING;
  switch (m_lock.Take(lookMs)) {
    case ControllerTurn::TAKEN:
      m_bLockSeen = true;
      m_bLockHeld = true;
      return m_state = ShareState::HELD;
    case ControllerTurn::BUSY:
      m_bLockSeen = true;
      return m_state = ShareState::IN_USE;
    case ControllerTurn::UNAVAILABLE:
      break;
  }
  // No lock to be had: alone on the till the view may still use the
  // controller; beside a monitor it would talk across its polls.
  if (m_monitor.running) return m_state = ShareState::NO_LOCK;
  return m_state = ShareState::HELD;
}

ShareState CControllerShare::Acquire(std::uint32_t lockWaitMs, const std::function<bool()>& stop) {
  const std::uint32_t start = m_clock.GetTickCount();
  std::uint32_t lockStart = start;
  bool lockWaitStarted = false;
  for (;;) {
    const bool beeperWaitOver = TicksSince(m_clock, start) >= BEEPER_WAIT_MS;
    const std::uint32_t lookStart = m_clock.GetTickCount();
    const ShareState state = Look(LOOK_MS, beeperWaitOver);
    switch (state) {
      case ShareState::HELD:
      case ShareState::OLDER_MONITOR:
      case ShareState::NO_LOCK:
        return state;
      case ShareState::BEEPER_RUNNING:
        m_clock.Sleep(LOOK_MS);
        break;
      case ShareState::IN_USE:
        if (!lockWaitStarted) {
          lockWaitStarted = true;
          lockStart = lookStart;
        }
        if (TicksSince(m_clock, lockStart) >= lockWaitMs) return state;
        break;
    }
    if (stop && stop()) return m_state = ShareState::IN_USE;
  }
}

void CControllerShare::Release() {
  if (m_bLockHeld) m_lock.Release();
  m_bLockHeld = false;
  if (m_state == ShareState::HELD) m_state = ShareState::IN_USE;
}

}  // namespace suite
