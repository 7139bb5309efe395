// Virtual clock for host tests.
#include "platform/sim/SimClock.h"

namespace suite {

void SimClock::At(std::uint32_t tick, std::function<void()> event) {
  // The distance from the current tick is taken in 32-bit arithmetic and placed on the 64-bit
  // elapsed scale. With now 1000 and elapsed 0, At(1500) fires at elapsed 500.
  std::uint64_t when = m_nElapsed + static_cast<std::uint32_t>(tick - m_nNow);
  m_events.emplace(std::make_pair(when, m_nSequence++), std::move(event));
}

void SimClock::Sleep(std::uint32_t milliseconds) {
  ++m_nSleepCalls;
  m_nSlept += milliseconds;
  std::uint64_t target = m_nElapsed + milliseconds;
  // An event may schedule more events, and those due by the target fire within this same sleep.
  while (!m_events.empty() && m_events.begin()->first.first <= target) {
    auto it = m_events.begin();
    m_nNow += static_cast<std::uint32_t>(it->first.first - m_nElapsed);
    m_nElapsed = it->first.first;
    std::function<void()> event = std::move(it->second);
    m_events.erase(it);
    event();
  }
  m_nNow += static_cast<std::uint32_t>(target - m_nElapsed);
  m_nElapsed = target;
}

}  // namespace suite
