// Command templates, the serial frame and the frame receiver.
#include "controller/ControllerPacket.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace suite {
namespace {

std::vector<std::uint8_t> FrameOf(const ControllerPacket& packet, int checksumDelta = 0) {
  std::uint8_t frame[SERIAL_FRAME_SIZE];
  BuildSerialFrame(packet, frame);
  frame[SERIAL_FRAME_SIZE - 1] = static_cast<std::uint8_t>(frame[SERIAL_FRAME_SIZE - 1] + checksumDelta);
  return std::vector<std::uint8_t>(frame, frame + SERIAL_FRAME_SIZE);
}

TEST(ControllerPacketTest, TemplatesAndTheAFrame) {
  EXPECT_EQ(FrameOf(MakeSyncCommand()), (std::vector<std::uint8_t>{0x55, 0x61, 0, 0, 0, 0, 0, 0, 0, 0x60}));
  EXPECT_EQ(FrameOf(MakeIdentifyCommand()), (std::vector<std::uint8_t>{0x55, 0x69, 0, 0, 0, 0, 0, 0, 0, 0x68}));
  // "uC" with index 2: 0xFF + 0x75 + 0x43 + 2 = 0x1B9 -> 0xB9.
  EXPECT_EQ(FrameOf(MakeStatusRequest(2)), (std::vector<std::uint8_t>{0x55, 0x75, 0x43, 2, 0, 0, 0, 0, 0, 0xB9}));
}

ControllerPacket Data(std::uint8_t letter, std::uint8_t fill) {
  ControllerPacket p;
  p[0] = letter;
  for (int i = 1; i < 8; ++i) p[i] = fill;
  return p;
}

std::vector<std::uint8_t> Stray(int n) { return std::vector<std::uint8_t>(static_cast<std::size_t>(n), 0x00); }

std::vector<std::uint8_t> Repeat(const std::vector<std::uint8_t>& part, int times) {
  std::vector<std::uint8_t> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// What the receiver makes of a line: the packet it delivers (letter and
// byte 1) or that it gives up, and at which byte.
struct ReceiveCase {
  const char* name;
  std::vector<std::uint8_t> line;
  bool packet;             // true: a packet, false: gives up
  std::size_t endsAtByte;  // 1-based position of the byte that ends the receive
  std::uint8_t letter;     // of the packet
  std::uint8_t byte1;
};
void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.name; }

class FrameReceiverTest : public testing::TestWithParam<ReceiveCase> {};

TEST_P(FrameReceiverTest, EndsWhereTheHostEnds) {
  const ReceiveCase& c = GetParam();
  CFrameReceiver receiver;
  ControllerPacket packet;
  std::size_t position = 0;
  CFrameReceiver::Result result = CFrameReceiver::Result::MORE;
  while (result == CFrameReceiver::Result::MORE && position < c.line.size()) {
    result = receiver.Feed(c.line[position++], packet);
  }
  EXPECT_EQ(result, c.packet ? CFrameReceiver::Result::PACKET : CFrameReceiver::Result::GIVE_UP);
  EXPECT_EQ(position, c.endsAtByte);
  if (c.packet) {
    EXPECT_EQ(packet[0], c.letter);
    EXPECT_EQ(packet[1], c.byte1);
  }
}

const ControllerPacket ACK = Data('A', 0);
const ControllerPacket LEAD_INSIDE = Data('u', 0x55);  // 0x55 in every data byte

INSTANTIATE_TEST_SUITE_P(
    Lines, FrameReceiverTest,
    testing::Values(
        ReceiveCase{"PlainFrame", FrameOf(ACK), true, 10, 'A', 0},
        ReceiveCase{"LeadByteInsideData", FrameOf(LEAD_INSIDE), true, 10, 'u', 0x55},
        ReceiveCase{"WrongChecksumThenGoodFrame", Join({FrameOf(Data('x', 1), 1), FrameOf(ACK)}), true, 20, 'A',
                    0},
        ReceiveCase{"Stray499ThenFrame", Join({Stray(499), FrameOf(ACK)}), true, 509, 'A', 0},
        ReceiveCase{"Stray500", Join({Stray(500), FrameOf(ACK)}), false, 500, 0, 0},
        // The budget is not given back by a bad frame in between, and the
        // bad frame's 10 bytes are charged to it.
        ReceiveCase{"BudgetSpansABadFrame", Join({Stray(300), FrameOf(Data('x', 1), 1), Stray(200), FrameOf(ACK)}),
                    false, 500, 0, 0},
        // Rejected frames alone use up the budget: 49 of them leave room for
        // a good frame, 50 end the receive.
        ReceiveCase{"FortyNineBadFramesThenGood", Join({Repeat(FrameOf(Data('x', 1), 1), 49), FrameOf(ACK)}), true,
                    500, 'A', 0},
        ReceiveCase{"FiftyBadFrames", Join({Repeat(FrameOf(Data('x', 1), 1), 50), FrameOf(ACK)}), false, 500, 0,
                    0},
        // A line that sends nothing but 0x55: every frame fails its checksum
        // (0xFF + 8 x 0x55 is 0xA7).
        ReceiveCase{"EndlessLeadBytes", std::vector<std::uint8_t>(100000, 0x55), false, 500, 0, 0},
        // A bad frame whose checksum byte is 0x55 ('x' sums to 0x77): that
        // byte does not start a frame, so the 9 bytes after it (a good 'B'
        // frame if it did) are stray and the frame after them counts.
        ReceiveCase{"ChecksumByteIsNoLead",
                    Join({FrameOf(Data('x', 0), 0x55 - 0x77), {'B', 0, 0, 0, 0, 0, 0, 0, 0x41}, FrameOf(ACK)}),
                    true, 29, 'A', 0}),
    [](const testing::TestParamInfo<ReceiveCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace suite
