// What the live view shows, kept up to date by a worker that polls the
// controller one poll after another: the beam grid, where the controller
// is, and whether there is one. The window reads a copy at every paint.
//
// Threads: the worker thread calls Step and Finish (and through them talks
// to the controller and takes its lock); the window's thread calls
// GetSnapshot, ResetCounts and Stop. Everything both read lies behind
// m_lock; the stop request is an atomic flag.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "beamview/BeamGrid.h"
#include "beamview/BeamPoller.h"
#include "beamview/ControllerShare.h"
#include "platform/Clock.h"
#include "platform/Lock.h"

namespace suite {

enum class ViewState {
  WAITING_FOR_BEEPER,      // 6150beep.exe runs; it ends by itself
  WAITING_FOR_CONTROLLER,  // the monitor (or another program) holds the controller
  CONTROLLER_IN_USE,       // still held after the wait; looking again soon
  OLDER_MONITOR,           // a monitor that takes no turns runs; looking again soon
  NO_LOCK,                 // no lock to be had beside a monitor; looking again soon
  SEARCHING,               // looking for the controller
  NO_CONTROLLER,           // none found; looking again soon
  CONNECTED,               // polling
  LOST,                    // the controller stopped answering; looking again soon
};

// A copy of the model for one paint.
struct BeamViewSnapshot {
  ViewState state = ViewState::SEARCHING;
  CBeamGrid grid;
  // Virtual or real milliseconds of the last answered poll.
  std::uint32_t lastPollMs = 0;
  // Seconds until the next look, while the view waits to look again.
  std::uint32_t retryInSeconds = 0;
  // A monitor ran when the view last looked.
  bool monitorRunning = false;
  // "No touch controller found. Looking again in 3 s." and the like.
  std::string statusText;
  // The serial ports the last search found held by another program.
  std::vector<std::string> busyPorts;
};

class CBeamViewModel {
 public:
  // How often a missing or lost controller, or one in use, is looked for.
  static constexpr std::uint32_t RETRY_MS = 3000;

  CBeamViewModel(CBeamPoller& poller, CControllerShare& share, IClock& clock, ILockFactory& locks);
  CBeamViewModel(const CBeamViewModel&) = delete;
  CBeamViewModel& operator=(const CBeamViewModel&) = delete;

  // The worker's one step: first the controller is taken in turn with the
  // monitor; then, without a controller, a search when one is due, and with
  // one, a poll. Returns the milliseconds to wait before the next step
  // (0: at once).
  std::uint32_t Step();
  // The worker's end: the controller is given back and its lock released.
  void Finish();
  // From any thread: the worker is to end. A search under way gives up
  // before its next probe.
  void Stop() { m_bStopping = true; }
  bool IsStopping() const { return m_bStopping; }

  // The window's side; both may run while Step does.
  BeamViewSnapshot GetSnapshot();
  void ResetCounts();
  // Polls answered since the window opened (the counts' resets aside).
  std::uint64_t GetAnsweredPolls();

 private:
  std::uint32_t StepTowardsController();
  void Search();
  void PollOnce();
  void SetState(ViewState state);
  // The state, and the next look RETRY_MS from now.
  void WaitToLookAgain(ViewState state);

  CBeamPoller& m_poller;
  CControllerShare& m_share;
  IClock& m_clock;
  std::unique_ptr<ILock> m_lock;
  std::atomic<bool> m_bStopping{false};
  // The worker's own:
  bool m_bEverConnected = false;
  bool m_bStarted = false;
  std::uint32_t m_nStart = 0;
  bool m_bLockWaiting = false;
  std::uint32_t m_nLockWaitStart = 0;
  // Guarded by m_lock:
  ViewState m_state = ViewState::SEARCHING;
  std::uint32_t m_nNextLook = 0;
  CBeamGrid m_grid;
  std::uint32_t m_nLastPollMs = 0;
  std::uint64_t m_nAnsweredPolls = 0;
  bool m_bMonitorRunning = false;
  std::vector<std::string> m_busyPorts;
};

// The status line of a snapshot, as the window shows it.
// busyPorts: serial ports held by another program, named while no
// controller answers (a technician's first suspect for a silent port).
std::string ViewStatusText(ViewState state, const std::string& connection, std::uint32_t retryInSeconds,
                           const std::vector<std::string>& busyPorts = {});

// The worker's loop: a step, changed(), then waitForStop(the step's wait),
// which returns true once the view is to end; then Finish and changed().
// Nothing thrown in a step leaves the loop: the worker ends as on a stop.
void RunBeamViewWorker(CBeamViewModel& model, const std::function<void()>& changed,
                       const std::function<bool(std::uint32_t)>& waitForStop);

}  // namespace suite
