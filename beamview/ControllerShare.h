// The beam view's side of sharing the touch controller with the monitor:
// it ends no program and starts none; it waits for the onboard-beeper
// program to end by itself, then takes the controller's lock, which the
// monitor takes for each poll of its own. An older monitor, one that takes
// no lock, is left alone: so is the controller while it runs.
#pragma once

#include <cstdint>
#include <functional>

#include "common/ProcessFinder.h"
#include "controller/ControllerLock.h"
#include "platform/Clock.h"
#include "platform/SharedLock.h"

namespace suite {

enum class ShareState {
  HELD,            // the controller is the view's until Release
  BEEPER_RUNNING,  // 6150beep.exe runs: it sets the monitor's beeper and ends by itself
  IN_USE,          // another program held the lock for the whole look
  OLDER_MONITOR,   // a monitor runs that takes no turns: no lock exists beside it
  NO_LOCK,         // no lock could be had, and a monitor runs
};

// What the monitor is doing, as the view and the report find it, in any
// session of the computer: the controller is one for all of them.
struct MonitorSeen {
  bool running = false;
  std::uint32_t pid = 0;
  bool sessionKnown = false;
  std::uint32_t session = 0;
  // The process list could not be read at the last look.
  bool listUnreadable = false;
};

class CControllerShare {
 public:
  // The longest a view waits for the lock before it says that another
  // program holds the controller: a monitor's poll in flight ends well
  // within it (its two requests are bounded at 10 s each).
  static constexpr std::uint32_t LOCK_WAIT_MS = 25000;
  // The longest the beeper program is waited for: the launcher gives it
  // 60 s before it ends it.
  static constexpr std::uint32_t BEEPER_WAIT_MS = 60000;
  // The length of one look: a caller that waits longer looks again and
  // stays free to stop between looks.
  static constexpr std::uint32_t LOOK_MS = 250;

  CControllerShare(IControllerLock& lock, ISharedLocks& locks, CProcessFinder& processes, IClock& clock);
  // Releases the lock when it is held.
  ~CControllerShare();
  CControllerShare(const CControllerShare&) = delete;
  CControllerShare& operator=(const CControllerShare&) = delete;

  // One look, at most lookMs long. beeperWaitOver: the beeper program has
  // been waited for long enough and no longer holds the view back. Without
  // a lock to be had and no monitor running, the view uses the controller
  // alone (HELD).
  ShareState Look(std::uint32_t lookMs, bool beeperWaitOver);
  // Looks again and again until the controller is held or a wait is over:
  // the beeper program at most BEEPER_WAIT_MS, the lock at most lockWaitMs.
  // stop: asked between looks; true ends the wait (IN_USE).
  ShareState Acquire(std::uint32_t lockWaitMs, const std::function<bool()>& stop = nullptr);
  // Gives the controller's lock up; harmless when it is not held.
  void Release();

  bool IsHeld() const { return m_state == ShareState::HELD; }
  // A lock was held (not the case of a view alone with no lock).
  bool HoldsLock() const { return m_bLockHeld; }
  const MonitorSeen& Monitor() const { return m_monitor; }

 private:
  // Looks in every session; entry: what was found.
  bool Runs(const char* exeName, ProcessEntry* entry = nullptr);

  IControllerLock& m_lock;
  ISharedLocks& m_locks;
  CProcessFinder& m_processes;
  IClock& m_clock;
  ShareState m_state = ShareState::IN_USE;
  MonitorSeen m_monitor;
  bool m_bLockHeld = false;
  bool m_bLockSeen = false;
};

}  // namespace suite
