// Virtual clock for host tests.
#include "platform/sim/SimClock.h"

namespace suite {

void SimClock::At(std::uint32_t tick, std::function<void()> event) {
  std::uint64_t when = elapsed_ + static_cast<std::uint32_t>(tick - now_);
  events_.emplace(std::make_pair(when, sequence_++), std::move(event));
}

void SimClock::Sleep(std::uint32_t milliseconds) {
  ++sleepCalls_;
  slept_ += milliseconds;
  std::uint64_t target = elapsed_ + milliseconds;
  while (!events_.empty() && events_.begin()->first.first <= target) {
    auto it = events_.begin();
    now_ += static_cast<std::uint32_t>(it->first.first - elapsed_);
    elapsed_ = it->first.first;
    std::function<void()> event = std::move(it->second);
    events_.erase(it);
    event();
  }
  now_ += static_cast<std::uint32_t>(target - elapsed_);
  elapsed_ = target;
}

}  // namespace suite
