// A device behind the sim device I/O port. The port owns this interface so
// that it needs nothing above it: a simulated touch driver (through its
// adapter in sim/peers/) or a test's own device implements it.
#pragma once

#include <cstdint>

namespace suite {

class IDevicePeer {
 public:
  virtual ~IDevicePeer() = default;

  // One control request. `buffer` is the device's own copy of the caller's
  // buffer (`size` bytes), input and output at once, as METHOD_BUFFERED
  // gives it. Returns 0 and sets *returned (the bytes written back) on
  // success, else the error code that GetLastError would give; the port
  // then copies nothing back.
  virtual std::uint32_t Control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t size,
                                std::uint32_t* returned) = 0;
};

}  // namespace suite
