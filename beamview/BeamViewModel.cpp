// The live view's model and its worker steps.
#include "beamview/BeamViewModel.h"

namespace suite {

CBeamViewModel::CBeamViewModel(CBeamPoller& poller, CMonitorPause& monitor, IClock& clock, ILockFactory& locks)
    : m_poller(poller), m_monitor(monitor), m_clock(clock), m_lock(locks.CreateLock()) {}

std::uint32_t CBeamViewModel::Step() {
  if (!m_bMonitorChecked) {
    // The monitor holds the port at every poll of its own: it stops before
    // beamview opens the controller.
    const bool wasRunning = m_monitor.Stop();
    m_bMonitorChecked = true;
    m_nNextSearch = m_clock.GetTickCount();
    LockGuard guard(*m_lock);
    m_bMonitorWasRunning = wasRunning;
    m_state = ViewState::SEARCHING;
    return 0;
  }
  if (m_poller.IsConnected()) {
    PollOnce();
    return 0;
  }
  // The next search is never more than RETRY_MS ahead: a difference
  // above that (wrapped) means it is past due.
  const std::uint32_t left = m_nNextSearch - m_clock.GetTickCount();
  if (left > 0 && left <= RETRY_MS) return left;
  Search();
  return m_poller.IsConnected() ? 0 : RETRY_MS;
}

void CBeamViewModel::Search() {
  SetState(ViewState::SEARCHING);
  const bool found = m_poller.Connect();
  m_nNextSearch = m_clock.GetTickCount() + RETRY_MS;
  LockGuard guard(*m_lock);
  m_busyPorts = m_poller.GetBusyPorts();
  if (!found) {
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
  const std::uint32_t took = m_clock.GetTickCount() - start;
  {
    LockGuard guard(*m_lock);
    if (answered && m_grid.AddPoll(replies.counts, replies.states, replies.stateRecords)) {
      m_nLastPollMs = took;
      ++m_nAnsweredPolls;
      return;
    }
    // Lost: the beams no longer read as they did; the counts stay.
    m_grid.ForgetPoll();
    m_state = ViewState::LOST;
  }
  m_poller.Disconnect();
  // The first search after a loss comes at once: a lost reply or two may
  // be all that happened.
  m_nNextSearch = m_clock.GetTickCount();
}

void CBeamViewModel::Finish() { m_poller.GiveBack(); }

void CBeamViewModel::SetState(ViewState state) {
  LockGuard guard(*m_lock);
  m_state = state;
}

BeamViewSnapshot CBeamViewModel::GetSnapshot() {
  const std::uint32_t now = m_clock.GetTickCount();
  LockGuard guard(*m_lock);
  BeamViewSnapshot snapshot;
  snapshot.state = m_state;
  snapshot.grid = m_grid;
  snapshot.lastPollMs = m_nLastPollMs;
  snapshot.monitorWasRunning = m_bMonitorWasRunning;
  if (m_state == ViewState::NO_CONTROLLER || m_state == ViewState::LOST) {
    const std::uint32_t left = m_nNextSearch - now;
    snapshot.retryInSeconds = left > RETRY_MS ? 0 : (left + 999) / 1000;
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
  std::string again;
  if (!busyPorts.empty()) {
    std::string names;
    for (std::size_t i = 0; i < busyPorts.size(); ++i) {
      if (i > 0) names += i + 1 == busyPorts.size() ? " and " : ", ";
      names += busyPorts[i];
    }
    again += " " + names + (busyPorts.size() == 1 ? " is" : " are") + " in use by another program.";
  }
  again += " Looking again in " + std::to_string(retryInSeconds) + " s.";
  switch (state) {
    case ViewState::STOPPING_MONITOR:
      return "Stopping the Blocked Beam Monitor...";
    case ViewState::SEARCHING:
      return "Looking for the touch controller...";
    case ViewState::NO_CONTROLLER:
      return "No touch controller found." + again;
    case ViewState::CONNECTED:
      return connection == "driver" ? std::string("Polling the touch controller through the touch driver.")
                                    : "Polling the touch controller on " + connection + ".";
    case ViewState::LOST:
      return "The touch controller stopped answering." + again;
  }
  return std::string();
}

}  // namespace suite
