// Clock port: millisecond tick count and sleeping.
#pragma once

#include <cstdint>

namespace suite {

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since an arbitrary start, wrapping at 2^32 (GetTickCount).
  virtual std::uint32_t GetTickCount() = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;
};

// Milliseconds from start to now, correct across the 49.7-day wrap.
inline std::uint32_t TicksSince(IClock& clock, std::uint32_t start) { return clock.GetTickCount() - start; }

}  // namespace suite
