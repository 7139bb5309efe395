// The blocked-beam monitor kept stopped while beamview holds the controller:
// the monitor opens the controller at every poll of its own and would take
// turns with beamview on the line.
#pragma once

#include <cstdint>

#include "common/ProcessFinder.h"
#include "platform/Clock.h"

namespace suite {

class CMonitorPause {
 public:
  // Pause between two looks at the process list while the launcher runs.
  static constexpr std::uint32_t POLL_MS = 100;

  // waitMs: the longest Stop waits for the launcher to end.
  CMonitorPause(CProcessFinder& finder, IClock& clock, std::uint32_t waitMs);
  // Resume: the monitor runs again on every way out of the program.
  ~CMonitorPause();
  CMonitorPause(const CMonitorPause&) = delete;
  CMonitorPause& operator=(const CMonitorPause&) = delete;

  // When the monitor runs: "launcher.exe 4", then waits until no launcher
  // runs, at most waitMs (the launcher itself is never ended). A monitor
  // still running then (no launcher in the folder, or one that hangs) is
  // ended directly. True when the monitor was running. Once only: a second
  // call returns what the first found.
  bool Stop();
  // Starts the monitor again when Stop found it running: "launcher.exe 1",
  // not waited for (its start count-down runs on its own); when the
  // launcher cannot be started, lumwatch.exe directly. Once only; nothing
  // when Stop was not called or the monitor was not running.
  void Resume();

  bool WasRunning() const { return m_bWasRunning; }

 private:
  CProcessFinder& m_finder;
  IClock& m_clock;
  std::uint32_t m_nWaitMs;
  bool m_bStopCalled = false;
  bool m_bWasRunning = false;
  bool m_bResumed = false;
};

}  // namespace suite
