// The simulated touch driver as a device of the sim device I/O port: each
// control request goes to the driver simulator on the port's copy of the
// buffer.
//
// Not part of the freestanding core (that has no virtual functions): this
// adapter is where the simulator meets the sim ports' peer interface, one
// floor above both.
#pragma once

#include <cstdint>

#include "platform/sim/DevicePeer.h"
#include "sim/TouchDriverSimulator.h"

namespace suite {

class TouchDriverDevicePeer : public IDevicePeer {
 public:
  // driver must outlive this object.
  explicit TouchDriverDevicePeer(TouchDriverSimulator& driver) : m_driver(driver) {}

  std::uint32_t Control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t size,
                        std::uint32_t* returned) override;

 private:
  TouchDriverSimulator& m_driver;
};

}  // namespace suite
