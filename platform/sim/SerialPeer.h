// The device at the far end of a sim serial port's line. The sim ports own
// this interface so that they need nothing above them: whatever answers on
// the line (a simulated controller through its adapter in sim/peers/, or a
// test's own script) implements it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite {

class ISerialPeer {
 public:
  virtual ~ISerialPeer() = default;

  // Bytes the host wrote to the port, in order.
  virtual void TakeFromHost(const std::uint8_t* data, std::size_t size) = 0;
  // Up to `size` bytes that the device puts on the line now; 0 when the
  // line is silent.
  virtual std::size_t GiveToHost(std::uint8_t* data, std::size_t size) = 0;
  // The DSR modem line that the device holds.
  virtual bool Dsr() const = 0;
};

}  // namespace suite
