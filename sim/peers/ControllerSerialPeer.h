// The simulated controller on the line of a sim serial port: what the host
// writes reaches the controller's serial input, what the controller sends
// is read back, and its DSR line is the port's modem status.
//
// Not part of the freestanding core (that has no virtual functions): this
// adapter is where the simulator meets the sim ports' peer interface, one
// floor above both.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sim/SerialPeer.h"
#include "sim/ControllerSimulator.h"

namespace suite {

class ControllerSerialPeer : public ISerialPeer {
 public:
  // controller must outlive this object.
  explicit ControllerSerialPeer(ControllerSimulator& controller) : m_controller(controller) {}

  void TakeFromHost(const std::uint8_t* data, std::size_t size) override;
  std::size_t GiveToHost(std::uint8_t* data, std::size_t size) override;
  bool Dsr() const override;

 private:
  ControllerSimulator& m_controller;
};

}  // namespace suite
