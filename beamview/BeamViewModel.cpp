// The live view's model and its worker steps.
#include "beamview/BeamViewModel.h"

namespace suite {

CBeamViewModel::CBeamViewModel(CBeamPoller& poller, CControllerShare& share, IClock& clock, ILockFactory& locks)
    : m_poller(poller), m_share(share), m_clock(clock), m_lock(locks.CreateLock()) {
  // The poller's stop test reads the atomic flag, so a Stop from the window's thread reaches a
  // search already under way.
  m_poller.SetStop([this] { return m_bStopping.load(); });
}

std::uint32_t CBeamViewModel::Step() {
  // Until the share is held, Step neither searches nor polls.
  if (!m_share.IsHeld()) return StepTowardsController();
  if (m_poller.IsConnected()) {
    PollOnce();
    return 0;
  }
  // The next search is never more than RETRY_MS ahead: a difference
  // above that (wrapped) means it is past due.
  std::uint32_t left = 0;
  {
    LockGuard guard(*m_lock);
    // Unsigned wrap-around: with next 1000 and now 900, left is 100 and the step waits. With now
    // 1500, left wraps far above RETRY_MS and the search is due.
    left = m_nNextLook - m_clock.GetTickCount();
  }
  // left == 0 means due exactly now and falls through to Search.
  if (left > 0 && left <= RETRY_MS) return left;
  Search();
  // After a failed search the next step comes RETRY_MS later, matching the m_nNextLook that Search
  // set.
  return m_poller.IsConnected() ? 0 : RETRY_MS;
}

std::uint32_t CBeamViewModel::StepTowardsController() {
  const std::uint32_t now = m_clock.GetTickCount();
  {
    LockGuard guard(*m_lock);
    const bool waiting = m_state == ViewState::CONTROLLER_IN_USE || m_state == ViewState::OLDER_MONITOR ||
                         m_state == ViewState::NO_LOCK;
    const std::uint32_t left = m_nNextLook - now;
    // Only the three "looking again soon" states hold the worker back; after HELD or
    // BEEPER_RUNNING the look happens at once.
    if (waiting && left > 0 && left <= RETRY_MS) return left;
  }
  if (!m_bStarted) {
    // The first call fixes the start that the beeper wait is measured from.
    m_bStarted = true;
    m_nStart = now;
  }
  const bool beeperWaitOver = TicksSince(m_clock, m_nStart) >= CControllerShare::BEEPER_WAIT_MS;
  const ShareState share = m_share.Look(CControllerShare::LOOK_MS, beeperWaitOver);
  {
    LockGuard guard(*m_lock);
    // Stored under the lock because GetSnapshot reads it from the window's thread.
    m_bMonitorRunning = m_share.Monitor().running;
  }
  switch (share) {
    case ShareState::HELD: {
      m_bLockWaiting = false;
      LockGuard guard(*m_lock);
      m_state = ViewState::SEARCHING;
      // Setting the next look to now makes Step's left equal 0, so the first search runs on the
      // very next step.
      m_nNextLook = m_clock.GetTickCount();
      return 0;
    }
    case ShareState::BEEPER_RUNNING:
      SetState(ViewState::WAITING_FOR_BEEPER);
      return CControllerShare::LOOK_MS;
    case ShareState::IN_USE:
      // The lock wait starts at the first IN_USE answer. Until LOCK_WAIT_MS have passed, the step
      // returns 0 and looks again at once; after that the flag is cleared so a later IN_USE starts
      // a fresh wait.
      if (!m_bLockWaiting) {
        m_bLockWaiting = true;
        m_nLockWaitStart = now;
      }
      if (TicksSince(m_clock, m_nLockWaitStart) < CControllerShare::LOCK_WAIT_MS) {
        SetState(ViewState::WAITING_FOR_CONTROLLER);
        return 0;
      }
      m_bLockWaiting = false;
      WaitToLookAgain(ViewState::CONTROLLER_IN_USE);
      return RETRY_MS;
    case ShareState::OLDER_MONITOR:
      WaitToLookAgain(ViewState::OLDER_MONITOR);
      return RETRY_MS;
    case ShareState::NO_LOCK:
      WaitToLookAgain(ViewState::NO_LOCK);
      return RETRY_MS;
  }
  // Reached only by a value outside the listed states.
  return RETRY_MS;
}

void CBeamViewModel::WaitToLookAgain(ViewState state) {
  LockGuard guard(*m_lock);
  m_state = state;
  m_nNextLook = m_clock.GetTickCount() + RETRY_MS;
}

void CBeamViewModel::Search() {
  SetState(ViewState::SEARCHING);
  // Connect runs without m_lock, so the window can take snapshots during a long search.
  const bool found = m_poller.Connect();
  LockGuard guard(*m_lock);
  m_nNextLook = m_clock.GetTickCount() + RETRY_MS;
  m_busyPorts = m_poller.GetBusyPorts();
  if (!found) {
    // A controller once found and then not found again reads as LOST, never as NO_CONTROLLER.
    m_state = m_bEverConnected ? ViewState::LOST : ViewState::NO_CONTROLLER;
    return;
  }
  m_bEverConnected = true;
  // The same controller found again keeps its counts; another starts afresh.
  m_grid.SetController(m_poller.GetConnectionText(), m_poller.GetInfo().GetType());
  m_state = ViewState::CONNECTED;
}

void CBeamViewModel::PollOnce() {
  const std::uint32_t start = m_clock.GetTickCount();
  PollReplies replies;
  const bool answered = m_poller.Poll(replies);
  // took covers only the Poll call, not the grid update under the lock.
  const std::uint32_t took = m_clock.GetTickCount() - start;
  {
    LockGuard guard(*m_lock);
    // A reply that AddPoll rejects counts as no answer. Only polls that are both answered and
    // accepted are timed and counted.
    if (answered && m_grid.AddPoll(replies.counts, replies.states, replies.stateRecords)) {
      m_nLastPollMs = took;
      ++m_nAnsweredPolls;
      return;
    }
    // Lost: the beams no longer read as they did; the counts stay.
    m_grid.ForgetPoll();
    m_state = ViewState::LOST;
    // The first search after a loss comes at once: a lost reply or two may
    // be all that happened.
    m_nNextLook = m_clock.GetTickCount();
  }
  // Disconnect runs after the lock is released, so the window never waits on the controller.
  m_poller.Disconnect();
}

void CBeamViewModel::Finish() {
  // The poller is closed before the share is released, so the controller is no longer in use when
  // the monitor gets it back.
  m_poller.Close();
  m_share.Release();
}

void CBeamViewModel::SetState(ViewState state) {
  LockGuard guard(*m_lock);
  m_state = state;
}

BeamViewSnapshot CBeamViewModel::GetSnapshot() {
  const std::uint32_t now = m_clock.GetTickCount();
  LockGuard guard(*m_lock);
  BeamViewSnapshot snapshot;
  snapshot.state = m_state;
  // The grid is copied under the lock, so a paint works on a consistent copy while the worker goes
  // on.
  snapshot.grid = m_grid;
  snapshot.lastPollMs = m_nLastPollMs;
  snapshot.monitorRunning = m_bMonitorRunning;
  switch (m_state) {
    case ViewState::NO_CONTROLLER:
    case ViewState::LOST:
    case ViewState::CONTROLLER_IN_USE:
    case ViewState::OLDER_MONITOR:
    case ViewState::NO_LOCK: {
      const std::uint32_t left = m_nNextLook - now;
      // Rounded up: left 2001 shows 3 s. A left above RETRY_MS means the look is past due, shown
      // as 0.
      snapshot.retryInSeconds = left > RETRY_MS ? 0 : (left + 999) / 1000;
      break;
    }
    default:
      break;
  }
  snapshot.busyPorts = m_busyPorts;
  snapshot.statusText = ViewStatusText(m_state, m_grid.GetConnection(), snapshot.retryInSeconds, m_busyPorts);
  return snapshot;
}

void CBeamViewModel::ResetCounts() {
  LockGuard guard(*m_lock);
  m_grid.ResetCounts();
}

std::uint64_t CBeamViewModel::GetAnsweredPolls() {
  LockGuard guard(*m_lock);
  return m_nAnsweredPolls;
}

std::string ViewStatusText(ViewState state, const std::string& connection, std::uint32_t retryInSeconds,
                           const std::vector<std::string>& busyPorts) {
  std::string ports;
  if (!busyPorts.empty()) {
    std::string names;
    for (std::size_t i = 0; i < busyPorts.size(); ++i) {
      // Three ports read "COM1, COM2 and COM3"; two read "COM1 and COM2".
      if (i > 0) names += i + 1 == busyPorts.size() ? " and " : ", ";
      names += busyPorts[i];
    }
    ports = " " + names + (busyPorts.size() == 1 ? " is" : " are") + " in use by another program.";
  }
  // Built for every state but appended only in the states that wait to look again.
  const std::string again = " Looking again in " + std::to_string(retryInSeconds) + " s.";
  switch (state) {
    case ViewState::WAITING_FOR_BEEPER:
      return "Waiting for the onboard beeper program (6150beep.exe) to end...";
    case ViewState::WAITING_FOR_CONTROLLER:
      return "Waiting for the Blocked Beam Monitor to finish its poll...";
    case ViewState::CONTROLLER_IN_USE:
      return "The touch controller is in use by another program (perhaps a beam view in another session)." +
             again;
    case ViewState::OLDER_MONITOR:
      return "An older Blocked Beam Monitor runs, which does not take turns on the touch controller: "
             "the controller is left alone until the till restarts." +
             again;
    case ViewState::NO_LOCK:
      return "The touch controller cannot be shared with the running Blocked Beam Monitor: "
             "the controller is left alone." +
             again;
    case ViewState::SEARCHING:
      return "Looking for the touch controller...";
    case ViewState::NO_CONTROLLER:
      return "No touch controller found." + ports + again;
    case ViewState::CONNECTED:
      // The connection "driver" gets its own wording; any other connection is named as it stands.
      return connection == "driver" ? std::string("Polling the touch controller through the touch driver.")
                                    : "Polling the touch controller on " + connection + ".";
    case ViewState::LOST:
      return "The touch controller stopped answering." + ports + again;
  }
  return std::string();
}

void RunBeamViewWorker(CBeamViewModel& model, const std::function<void()>& changed,
                       const std::function<bool(std::uint32_t)>& waitForStop) {
  try {
    // changed() follows every step so the window can repaint; waitForStop returning true ends the
    // loop without another step.
    while (!model.IsStopping()) {
      const std::uint32_t wait = model.Step();
      changed();
      if (waitForStop(wait)) break;
    }
  } catch (...) {
    // A step that failed ends the worker; the controller is still given back.
  }
  // Finish runs after a stop, a normal end or an exception alike. Anything it throws is swallowed,
  // and changed() is then skipped.
  try {
    model.Finish();
    changed();
  } catch (...) {
  }
}

}  // namespace suite
