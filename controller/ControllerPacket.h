// The 8-byte packet that the touch controller speaks, and its serial frame.
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite {

constexpr std::size_t CONTROLLER_PACKET_SIZE = 8;
constexpr std::size_t SERIAL_FRAME_SIZE = 10;
constexpr std::uint8_t SERIAL_FRAME_LEAD = 0x55;

// Reply letters the monitor acts on.
constexpr std::uint8_t PACKET_LETTER_ACK = 'A';
constexpr std::uint8_t PACKET_LETTER_IDENTITY = 'I';
constexpr std::uint8_t PACKET_LETTER_TOUCH = 'T';

// Byte 0 is the letter (the command in a request, the reply letter in a
// reply), bytes 1..7 are data.
struct ControllerPacket {
  std::uint8_t bytes[CONTROLLER_PACKET_SIZE] = {};

  std::uint8_t Letter() const { return bytes[0]; }
  std::uint8_t& operator[](std::size_t i) { return bytes[i]; }
  std::uint8_t operator[](std::size_t i) const { return bytes[i]; }
};

// Command templates: the command's characters, then zero bytes.
ControllerPacket MakeSyncCommand();                      // "a"
ControllerPacket MakeIdentifyCommand();                  // "i"
ControllerPacket MakeStatusRequest(std::uint8_t index);  // "uC", index in byte 2

// (0xFF + sum of the 8 packet bytes) modulo 256; the lead byte is not summed.
std::uint8_t PacketChecksum(const ControllerPacket& packet);
// 0x55, the 8 packet bytes, the checksum.
void BuildSerialFrame(const ControllerPacket& packet, std::uint8_t frame[SERIAL_FRAME_SIZE]);

// Takes a serial line byte by byte and finds the next good frame. Before a
// frame it skips at most 499 bytes other than 0x55: the 500th ends the
// receive. A frame with a wrong checksum is dropped (its checksum byte is not
// taken as a new lead byte) and its 10 bytes are charged to the same budget,
// so no line can hold one receive for more than about 500 bytes: a line
// that sends nothing but 0x55 ends it after 50 rejected frames.
class CFrameReceiver {
 public:
  static constexpr int HUNT_BUDGET = 500;
  enum class Result { MORE, PACKET, GIVE_UP };

  // Result::PACKET: `packet` holds the frame's 8 bytes.
  Result Feed(std::uint8_t byte, ControllerPacket& packet);
  // Bytes the frame under way still lacks: 0 while hunting for a lead byte,
  // 9 just after one, 1 before the checksum.
  std::size_t Awaited() const;
  // The letter of the frame under way; -1 before it has come.
  std::int32_t Letter() const;

 private:
  enum class State { HUNTING, DATA, CHECKSUM };
  State m_state = State::HUNTING;
  int m_nBudget = HUNT_BUDGET;
  std::size_t m_nIndex = 0;
  std::uint8_t m_nSum = 0;
  ControllerPacket m_packet;
};

}  // namespace suite
