// The controller packet, its command templates and its serial frame.
#include "controller/ControllerPacket.h"

namespace suite {

namespace {
// Copies at most 8 characters and stops at the NUL; the remaining bytes stay zero, so "uC" gives
// 'u','C',0,0,0,0,0,0.
ControllerPacket Template(const char* command) {
  ControllerPacket packet;
  for (std::size_t i = 0; command[i] != '\0' && i < CONTROLLER_PACKET_SIZE; ++i) {
    packet[i] = static_cast<std::uint8_t>(command[i]);
  }
  return packet;
}
}  // namespace

ControllerPacket MakeSyncCommand() { return Template("a"); }

ControllerPacket MakeIdentifyCommand() { return Template("i"); }

ControllerPacket MakeStatusRequest(std::uint8_t index) {
  ControllerPacket packet = Template("uC");
  // The index replaces the zero third byte: index 3 gives 'u','C',3,0,0,0,0,0.
  packet[2] = index;
  return packet;
}

std::uint8_t PacketChecksum(const ControllerPacket& packet) {
  // For the "a" packet: 0xFF + 0x61 = 0x160, which truncates to 0x60.
  std::uint8_t sum = 0xFF;
  for (std::uint8_t byte : packet.bytes) sum = static_cast<std::uint8_t>(sum + byte);
  return sum;
}

void BuildSerialFrame(const ControllerPacket& packet, std::uint8_t frame[SERIAL_FRAME_SIZE]) {
  frame[0] = SERIAL_FRAME_LEAD;
  for (std::size_t i = 0; i < CONTROLLER_PACKET_SIZE; ++i) frame[1 + i] = packet[i];
  frame[SERIAL_FRAME_SIZE - 1] = PacketChecksum(packet);
}

CFrameReceiver::Result CFrameReceiver::Feed(std::uint8_t byte, ControllerPacket& packet) {
  switch (m_state) {
    case State::HUNTING:
      if (byte == SERIAL_FRAME_LEAD) {
        m_state = State::DATA;
        m_nIndex = 0;
        m_nSum = 0xFF;
      } else if (--m_nBudget == 0) {
        return Result::GIVE_UP;
      }
      return Result::MORE;
    case State::DATA:
      // m_nIndex cannot pass 7 here, because the state switches to CHECKSUM once it reaches 8.
      m_packet[m_nIndex++] = byte;
      m_nSum = static_cast<std::uint8_t>(m_nSum + byte);
      if (m_nIndex == CONTROLLER_PACKET_SIZE) m_state = State::CHECKSUM;
      return Result::MORE;
    case State::CHECKSUM:
      // The checksum byte goes back to hunting whether or not it matches; it is never reconsidered
      // as a lead byte.
      m_state = State::HUNTING;
      if (byte == m_nSum) {
        packet = m_packet;
        return Result::PACKET;
      }
      m_nBudget -= static_cast<int>(SERIAL_FRAME_SIZE);
      return m_nBudget <= 0 ? Result::GIVE_UP : Result::MORE;
  }
  return Result::GIVE_UP;
}

std::size_t CFrameReceiver::Awaited() const {
  switch (m_state) {
    case State::HUNTING:
      return 0;
    case State::DATA:
      // Just after a lead byte, m_nIndex is 0, so this gives 8 − 0 + 1 = 9.
      return CONTROLLER_PACKET_SIZE - m_nIndex + 1;
    case State::CHECKSUM:
      return 1;
  }
  return 0;
}

std::int32_t CFrameReceiver::Letter() const {
  // m_packet can still hold an older frame, so the letter is only reported once this frame's first
  // data byte has been stored.
  bool under = m_state == State::CHECKSUM || (m_state == State::DATA && m_nIndex > 0);
  return under ? m_packet[0] : -1;
}

}  // namespace suite
