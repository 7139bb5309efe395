// The clock the code under test sees: it counts the code's own sleeps, while
// the sim ports move the same virtual time for line and device time.
#pragma once

#include <cstdint>

#include "platform/Clock.h"
#include "platform/sim/SimClock.h"

namespace suite {
namespace hosttest {

class RecordingClock : public IClock {
 public:
  explicit RecordingClock(SimClock& clock) : m_clock(clock) {}
  std::uint32_t GetTickCount() override { return m_clock.GetTickCount(); }
  void Sleep(std::uint32_t milliseconds) override {
    ++sleeps;
    slept += milliseconds;
    m_clock.Sleep(milliseconds);
  }
  int sleeps = 0;
  std::uint64_t slept = 0;

 private:
  SimClock& m_clock;
};

}  // namespace hosttest
}  // namespace suite
