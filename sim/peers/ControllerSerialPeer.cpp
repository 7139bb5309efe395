// The simulated controller on the line of a sim serial port.
#include "sim/peers/ControllerSerialPeer.h"

namespace suite {

void ControllerSerialPeer::TakeFromHost(const std::uint8_t* data, std::size_t size) {
  m_controller.SerialWrite(data, size);
}

std::size_t ControllerSerialPeer::GiveToHost(std::uint8_t* data, std::size_t size) {
  return m_controller.SerialRead(data, size);
}

bool ControllerSerialPeer::Dsr() const { return m_controller.Dsr(); }

}  // namespace suite
