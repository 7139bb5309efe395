// What the live view shows, kept up to date by a worker that polls the
// controller one poll after another: the beam grid, where the controller
// is, and whether there is one. The window reads a copy at every paint.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "beamview/BeamGrid.h"
#include "beamview/BeamPoller.h"
#include "beamview/MonitorPause.h"
#include "platform/Clock.h"
#include "platform/Lock.h"

namespace suite {

enum class ViewState {
  STOPPING_MONITOR,  // waiting for the launcher to stop the monitor
  SEARCHING,         // looking for the controller
  NO_CONTROLLER,     // none found; looking again soon
  CONNECTED,         // polling
  LOST,              // the controller stopped answering; looking again soon
};

// A copy of the model for one paint.
struct BeamViewSnapshot {
  ViewState state = ViewState::STOPPING_MONITOR;
  CBeamGrid grid;
  // Virtual or real milliseconds of the last answered poll.
  std::uint32_t lastPollMs = 0;
  // Seconds until the next search, while there is no controller.
  std::uint32_t retryInSeconds = 0;
  bool monitorWasRunning = false;
  // "No touch controller found. Looking again in 3 s." and the like.
  std::string statusText;
  // The serial ports the last search found held by another program.
  std::vector<std::string> busyPorts;
};

class CBeamViewModel {
 public:
  // How often a missing or lost controller is looked for.
  static constexpr std::uint32_t RETRY_MS = 3000;

  CBeamViewModel(CBeamPoller& poller, CMonitorPause& monitor, IClock& clock, ILockFactory& locks);
  CBeamViewModel(const CBeamViewModel&) = delete;
  CBeamViewModel& operator=(const CBeamViewModel&) = delete;

  // The worker's one step: the first stops the monitor; then, without a
  // controller, a search when one is due, and with one, a poll. Returns the
  // milliseconds to wait before the next step (0: at once).
  std::uint32_t Step();
  // The worker's end: the controller is given back. The monitor is started
  // again by its pause's owner, after this.
  void Finish();

  // The window's side; both may run while Step does.
  BeamViewSnapshot GetSnapshot();
  void ResetCounts();
  // Polls answered since the window opened (the counts' resets aside).
  std::uint64_t GetAnsweredPolls();

 private:
  void Search();
  void PollOnce();
  void SetState(ViewState state);

  CBeamPoller& m_poller;
  CMonitorPause& m_monitor;
  IClock& m_clock;
  std::unique_ptr<ILock> m_lock;
  bool m_bMonitorChecked = false;
  bool m_bEverConnected = false;
  std::uint32_t m_nNextSearch = 0;
  // Guarded by m_lock:
  ViewState m_state = ViewState::STOPPING_MONITOR;
  CBeamGrid m_grid;
  std::uint32_t m_nLastPollMs = 0;
  std::uint64_t m_nAnsweredPolls = 0;
  bool m_bMonitorWasRunning = false;
  std::vector<std::string> m_busyPorts;
};

// The status line of a snapshot, as the window shows it.
// busyPorts: serial ports held by another program, named while no
// controller answers (a technician's first suspect for a silent port).
std::string ViewStatusText(ViewState state, const std::string& connection, std::uint32_t retryInSeconds,
                           const std::vector<std::string>& busyPorts = {});

}  // namespace suite
