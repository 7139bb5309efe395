// The serial receive takes what the port has queued in one read and hands
// it to the frame parser a byte at a time: frames split across reads, stray
// bytes, more queued than one read takes, and silence, on a line whose
// bytes arrive at the line rate in virtual time.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "controller/ControllerLink.h"
#include "controller/ControllerPacket.h"
#include "platform/sim/SerialPeer.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimSerialPorts.h"
#include "tests/host/support/ControllerWorld.h"

namespace suite {
namespace {

using hosttest::ControllerWorld;
using hosttest::SerialInfo;

using Bytes = std::vector<std::uint8_t>;

Bytes Frame(char letter) {
  ControllerPacket packet;
  packet[0] = static_cast<std::uint8_t>(letter);
  packet[3] = 0x20;
  std::uint8_t frame[SERIAL_FRAME_SIZE];
  BuildSerialFrame(packet, frame);
  return Bytes(frame, frame + SERIAL_FRAME_SIZE);
}

// Bytes [from, to) of a frame.
Bytes FramePart(char letter, std::size_t from, std::size_t to) {
  Bytes frame = Frame(letter);
  return Bytes(frame.begin() + static_cast<std::ptrdiff_t>(from), frame.begin() + static_cast<std::ptrdiff_t>(to));
}

Bytes Strays(std::size_t count) { return Bytes(count, 0x11); }

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A device that sends pieces of bytes, each `pauseMs` after the one before
// it has gone out at 9600 baud (the first: pauseMs after Start), its bytes
// back to back at the line rate. The schedule is fixed at Start, so it does
// not matter when the port asks for the bytes.
class PiecesLine : public ISerialPeer {
 public:
  struct Piece {
    std::uint32_t pauseMs;
    Bytes bytes;
  };

  PiecesLine(SimClock& clock, std::vector<Piece> pieces) : m_clock(clock), m_pieces(std::move(pieces)) {}

  void Start() {
    m_nPiece = 0;
    m_nByte = 0;
    m_starts.clear();
    double at = static_cast<double>(m_clock.Elapsed());
    for (const Piece& piece : m_pieces) {
      at += piece.pauseMs;
      m_starts.push_back(at);
      at += static_cast<double>(piece.bytes.size()) * 10.0 / 9.6;
    }
  }
  void TakeFromHost(const std::uint8_t*, std::size_t) override {}
  std::size_t GiveToHost(std::uint8_t* data, std::size_t size) override {
    if (size == 0 || m_nPiece >= m_pieces.size()) return 0;
    if (m_nByte == 0 && static_cast<double>(m_clock.Elapsed()) < m_starts[m_nPiece]) return 0;
    data[0] = m_pieces[m_nPiece].bytes[m_nByte++];
    if (m_nByte == m_pieces[m_nPiece].bytes.size()) {
      m_nByte = 0;
      ++m_nPiece;
    }
    return 1;
  }
  bool Dsr() const override { return true; }

 private:
  SimClock& m_clock;
  std::vector<Piece> m_pieces;
  std::vector<double> m_starts;  // virtual milliseconds
  std::size_t m_nPiece = 0;
  std::size_t m_nByte = 0;
};

struct ReceiveCase {
  const char* name;
  std::vector<PiecesLine::Piece> pieces;
  // Virtual time the host lets pass before it receives: what arrives
  // meanwhile waits at the port.
  std::uint32_t waitMs;
  // One letter per ReceivePacket in turn; '-' for a receive that fails.
  std::string letters;
  // Reads of the port in all (a read per byte would make one for each).
  int reads;
  // Virtual milliseconds the last receive took.
  std::uint64_t lastMs;
};
void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.name; }

class SerialReceiveTest : public testing::TestWithParam<ReceiveCase> {
 protected:
  void SetUp() override {
    world.AddUsbDriver();
    world.serialPorts.AddPort("COM2", &line);
  }
  ControllerWorld world;
  PiecesLine line{world.clock, GetParam().pieces};
};

TEST_P(SerialReceiveTest, EveryByteReachesTheParserOnceAndInOrder) {
  const ReceiveCase& c = GetParam();
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo("COM2")));
  line.Start();
  world.clock.Advance(c.waitMs);
  int readsBefore = world.serialPorts.Calls(SerialOp::READ);
  std::string letters;
  std::uint64_t took = 0;
  for (std::size_t i = 0; i < c.letters.size(); ++i) {
    ControllerPacket packet;
    std::uint64_t before = world.Now();
    bool ok = link.ReceivePacket(packet);
    took = world.Now() - before;
    letters += ok ? static_cast<char>(packet.Letter()) : '-';
    if (ok) {
      EXPECT_EQ(packet[3], 0x20) << "packet " << i;
    }
  }
  EXPECT_EQ(letters, c.letters);
  EXPECT_EQ(world.serialPorts.Calls(SerialOp::READ) - readsBefore, c.reads);
  EXPECT_EQ(took, c.lastMs);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SerialReceiveTest,
    testing::Values(
        // A frame that is all there is taken in one read.
        ReceiveCase{"QueuedFrame", {{0, Frame('A')}}, 20, "A", 1, 0},
        // Nothing queued: the lead byte is waited for (1 ms), then the line
        // is given the rest of the frame's time (10 ms) and the nine come
        // in one read.
        ReceiveCase{"FrameAsItArrives", {{0, Frame('A')}}, 0, "A", 2, 11},
        // The frame comes in two pieces 50 ms apart, its last byte at 60.4
        // ms: the lead, the rest of the first piece in one read, the wait for
        // the second, its rest in one read.
        ReceiveCase{
            "FrameSplitAcrossReads", {{0, FramePart('A', 0, 4)}, {50, FramePart('A', 4, 10)}}, 0, "A", 4, 61},
        // Stray bytes before and between frames, all queued: one read, and
        // the second frame comes from what the first read left over.
        ReceiveCase{"StrayBytesBeforeAndBetweenFrames",
                    {{0, Strays(7) + Frame('I') + Strays(3) + Frame('A')}},
                    40,
                    "IA",
                    1,
                    0},
        // More queued than one read takes (128 bytes): the rest comes in
        // the next reads, nothing lost; the first frame (bytes 250 to 259)
        // is split between the second read and the third.
        ReceiveCase{"FloodLongerThanOneRead", {{0, Strays(250) + Frame('A') + Frame('T')}}, 400, "AT", 3, 0},
        // 600 stray bytes: the receive gives up after 500; the next one
        // finds the frame behind the last 100.
        ReceiveCase{"FloodBeyondTheHuntBudget", {{0, Strays(600) + Frame('A')}}, 700, "-A", 5, 0},
        // Silence between frames ends the receive after 200 ms, the port's
        // time-out.
        ReceiveCase{"SilenceAfterAFrame", {{0, Frame('A')}}, 20, "A-", 2, 200},
        ReceiveCase{"SilenceFromTheStart", {}, 0, "-", 1, 200},
        // Silence inside a frame: the lead is waited for (1 ms), the rest of
        // the frame is given its time (10 ms) and brings three bytes, the six
        // missing ones are given theirs (7 ms) and bring none; then 200 ms
        // of silence end the receive. Read byte by byte, it would end 200 ms
        // after the fourth byte (204 ms).
        ReceiveCase{"PartialFrameThenSilence", {{0, FramePart('A', 0, 4)}}, 0, "-", 3, 218}),
    [](const testing::TestParamInfo<ReceiveCase>& row) { return std::string(row.param.name); });

// A port that cannot tell what it holds is read a byte at a time.
TEST(SerialReceiveFallbackTest, APortThatCannotCountItsQueueIsReadByteByByte) {
  ControllerWorld world;
  world.AddUsbDriver();
  PiecesLine line(world.clock, {{0, Strays(2) + Frame('A')}});
  world.serialPorts.AddPort("COM2", &line);
  world.serialPorts.FailAlways(SerialOp::GET_QUEUED);
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo("COM2")));
  line.Start();
  world.clock.Advance(20);
  ControllerPacket packet;
  ASSERT_TRUE(link.ReceivePacket(packet));
  EXPECT_EQ(packet.Letter(), 'A');
  EXPECT_EQ(world.serialPorts.Calls(SerialOp::READ), 12);
}

// The monitor's poll over the simulated controller: two requests, and the
// replies' frames come in about two reads each rather than one read per
// byte (ten), while the poll takes its line time all the same.
TEST(SerialReceivePollTest, APollReadsAboutTwicePerFrameAndKeepsToTheLineTime) {
  ControllerWorld world;
  world.AddUsbDriver();
  world.AddControllerPort("COM1");
  world.controller.SetBeamCounts(255, 255);
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));
  static ControllerPacket records[POLL_REPLY_CAPACITY];
  std::uint64_t before = world.Now();
  ASSERT_EQ(link.Request(0, records, POLL_REPLY_CAPACITY), 1);
  ASSERT_EQ(link.Request(2, records, POLL_REPLY_CAPACITY), 16);
  std::uint64_t took = world.Now() - before;
  // 21 frames of 10 bytes at 9600 baud: 218.75 ms on the line.
  EXPECT_GE(took, 218u);
  EXPECT_LE(took, 221u);
  EXPECT_LE(world.serialPorts.Calls(SerialOp::READ), 2 * 19);
}

}  // namespace
}  // namespace suite
