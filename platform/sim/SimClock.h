// Virtual clock for host tests: sleeping advances time and fires events.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "platform/Clock.h"

namespace suite {

// Time starts at a chosen tick and moves only when someone sleeps or a test
// advances it. Events scheduled for a time fire when time reaches it, in time
// order (events for the same time in the order they were scheduled), with
// the clock showing the event's time while it runs.
class SimClock : public IClock {
 public:
  explicit SimClock(std::uint32_t start = 1000) : m_nNow(start) {}

  std::uint32_t GetTickCount() override { return m_nNow; }
  void Sleep(std::uint32_t milliseconds) override;

  // Test side.
  void Advance(std::uint32_t milliseconds) { Sleep(milliseconds); }
  void At(std::uint32_t tick, std::function<void()> event);
  void After(std::uint32_t milliseconds, std::function<void()> event) {
    At(m_nNow + milliseconds, std::move(event));
  }
  // Virtual milliseconds that passed since construction.
  std::uint64_t Elapsed() const { return m_nElapsed; }
  std::uint64_t SleepCalls() const { return m_nSleepCalls; }
  std::uint64_t SleptMilliseconds() const { return m_nSlept; }

 private:
  std::uint32_t m_nNow;
  std::uint64_t m_nElapsed = 0;
  std::uint64_t m_nSleepCalls = 0;
  std::uint64_t m_nSlept = 0;
  std::uint64_t m_nSequence = 0;
  // Keyed by elapsed time of the event, then by the order of scheduling.
  std::multimap<std::pair<std::uint64_t, std::uint64_t>, std::function<void()>> m_events;
};

// Time that passes in steps shorter than a millisecond (bytes on a simulated
// serial line, requests to a simulated device): the microseconds are summed,
// the clock moves by the whole milliseconds and the rest waits for the next
// step, so a thousand 1 us steps cost exactly 1 ms.
class SimMicroTime {
 public:
  explicit SimMicroTime(SimClock& clock) : m_clock(clock) {}
  void Pass(std::uint64_t micros) {
    m_nMicros += micros;
    if (m_nMicros >= 1000) {
      m_clock.Advance(static_cast<std::uint32_t>(m_nMicros / 1000));
      m_nMicros %= 1000;
    }
  }
  // Virtual microseconds since the clock was made: its milliseconds and the
  // time owed to it here.
  std::uint64_t Now() const { return m_clock.Elapsed() * 1000u + m_nMicros; }

 private:
  SimClock& m_clock;
  std::uint64_t m_nMicros = 0;  // time owed to the clock below 1 ms
};

}  // namespace suite
