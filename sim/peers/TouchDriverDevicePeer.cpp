// The simulated touch driver as a device of the sim device I/O port.
#include "sim/peers/TouchDriverDevicePeer.h"

namespace suite {

std::uint32_t TouchDriverDevicePeer::Control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t size,
                                             std::uint32_t* returned) {
  return m_driver.Control(code, buffer, size, returned);
}

}  // namespace suite
