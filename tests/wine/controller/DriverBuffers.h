// Request buffers of the touch driver's control interface, for the tests
// that talk to the test driver directly.
#pragma once

#include <cstdint>
#include <vector>

#include "controller/TouchDriver.h"

namespace suite {
namespace testing_support {

// The interface version twice, the screen index or number at 12, zeros.
inline std::vector<std::uint8_t> DriverRequest(std::uint32_t size, std::uint16_t screen = 0) {
  std::vector<std::uint8_t> buffer(size, 0);
  buffer[BUFFER_VERSION_OFFSET] = buffer[BUFFER_VERSION_AGAIN_OFFSET] = DRIVER_INTERFACE_VERSION;
  buffer[BUFFER_SCREEN_OFFSET] = static_cast<std::uint8_t>(screen);
  buffer[BUFFER_SCREEN_OFFSET + 1] = static_cast<std::uint8_t>(screen >> 8);
  return buffer;
}

inline std::uint32_t Dword(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline std::uint16_t Word(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace testing_support
}  // namespace suite
