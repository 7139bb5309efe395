// Request buffers of the touch driver's control interface, for the tests
// that talk to the test driver directly.
#pragma once

#include <cstdint>
#include <vector>

#include "controller/TouchDriver.h"
#include "platform/LittleEndian.h"

namespace suite {
namespace wine {

// The interface version twice, the screen index or number at 12, zeros.
inline std::vector<std::uint8_t> DriverRequest(std::uint32_t size, std::uint16_t screen = 0) {
  std::vector<std::uint8_t> buffer(size, 0);
  buffer[BUFFER_VERSION_OFFSET] = buffer[BUFFER_VERSION_AGAIN_OFFSET] = DRIVER_INTERFACE_VERSION;
  PutLe16(buffer.data(), BUFFER_SCREEN_OFFSET, screen);
  return buffer;
}

inline std::uint32_t Dword(const std::vector<std::uint8_t>& b, std::size_t at) { return GetLe32(b.data(), at); }
inline std::uint16_t Word(const std::vector<std::uint8_t>& b, std::size_t at) { return GetLe16(b.data(), at); }

}  // namespace wine
}  // namespace suite
