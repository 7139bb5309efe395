// The simulated touch controller speaks the controller's protocol on both
// transports, and its faults are the ones the tests ask for.
#include "sim/ControllerSimulator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "sim/SimulatorCommands.h"
#include "sim/ctlsim.h"

namespace suite {
namespace {

using Packet = std::array<std::uint8_t, 8>;

// Copies the text into the packet up to eight bytes and leaves the rest zero; for a 'u' request
// byte 2 then holds the index, so Command("uC", 2) gives {'u', 'C', 2, 0, 0, 0, 0, 0}.
Packet Command(const char* text, std::uint8_t index = 0) {
  Packet p{};
  for (std::size_t i = 0; text[i] != '\0' && i < 8; ++i) p[i] = static_cast<std::uint8_t>(text[i]);
  if (p[0] == 'u') p[2] = index;
  return p;
}

// The checksum starts at 0xFF and adds each packet byte modulo 256; checksumDelta is added last so
// a test can build a frame that fails its check. For "a": 0xFF + 0x61 = 0x160, giving 0x60.
std::vector<std::uint8_t> Frame(const Packet& p, int checksumDelta = 0) {
  std::vector<std::uint8_t> frame{0x55};
  std::uint8_t sum = 0xFF;
  for (std::uint8_t b : p) {
    frame.push_back(b);
    sum = static_cast<std::uint8_t>(sum + b);
  }
  frame.push_back(static_cast<std::uint8_t>(sum + checksumDelta));
  return frame;
}

void SendFrame(ControllerSimulator& sim, const Packet& p) {
  auto frame = Frame(p);
  sim.SerialWrite(frame.data(), frame.size());
}

// Reads in chunks of 7 so that frames are split across reads. The limit bounds streams that never
// end, but it is checked only between chunks, so up to 6 bytes more can come back: a limit of 1000
// yields 1001 bytes.
std::vector<std::uint8_t> ReadAll(ControllerSimulator& sim, std::size_t limit = 100000) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[7];
  while (bytes.size() < limit) {
    std::size_t n = sim.SerialRead(chunk, sizeof chunk);
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

// Decodes a byte stream the way the host's receiver does.
struct Decoded {
  std::vector<Packet> packets;
  int badFrames = 0;
  int strayBytes = 0;
};
// A byte other than 0x55 counts as one stray byte. A 0x55 with fewer than ten bytes left ends the
// decode uncounted. Any other 0x55 takes ten bytes, good or bad, so a 0x55 inside a bad frame is
// never tried as a lead.
Decoded Decode(const std::vector<std::uint8_t>& bytes) {
  Decoded d;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != 0x55) {
      ++d.strayBytes;
      ++i;
      continue;
    }
    if (i + 10 > bytes.size()) break;
    Packet p;
    std::uint8_t sum = 0xFF;
    for (int k = 0; k < 8; ++k) {
      p[k] = bytes[i + 1 + k];
      sum = static_cast<std::uint8_t>(sum + p[k]);
    }
    if (bytes[i + 9] == sum) {
      d.packets.push_back(p);
    } else {
      ++d.badFrames;
    }
    // Skipping the whole frame even when it fails is what makes a cut frame swallow the next lead:
    // nine bytes of 'I' plus the 'A' frame's 0x55 as checksum make one bad frame, and the nine
    // bytes after it become stray.
    i += 10;
  }
  return d;
}

// Each packet's first byte, its letter, in order, so a reply sequence can be compared as a string
// such as "uuA".
std::string Letters(const std::vector<Packet>& packets) {
  std::string s;
  for (const Packet& p : packets) s += static_cast<char>(p[0]);
  return s;
}

// Drains replies for as long as the simulator reports any. The cap of 1000 stops a stream that
// never ends, and every receive the report allows must succeed.
std::vector<Packet> DriverExchange(ControllerSimulator& sim, const Packet& request) {
  sim.DriverSendPacket(request.data());
  std::vector<Packet> replies;
  Packet p;
  while (sim.DriverReplyAvailable() != 0 && replies.size() < 1000) {
    EXPECT_TRUE(sim.DriverReceivePacket(p.data()));
    replies.push_back(p);
  }
  return replies;
}

// 0xFF + 'a' (0x61) = 0x160, which wraps to 0x60.
TEST(ControllerSimulatorTest, ChecksumOfTheAFrameIs0x60) {
  Packet a = Command("a");
  EXPECT_EQ(ControllerSimulator::Checksum(a.data()), 0x60);
  EXPECT_EQ(Frame(a).back(), 0x60);
}

TEST(ControllerSimulatorTest, AnswersEachRequestOnTheSerialLine) {
  ControllerSimulator sim;
  sim.SetTypeByte(0x31);
  sim.SetBeamCounts(40, 30);
  SendFrame(sim, Command("a"));
  SendFrame(sim, Command("i"));
  SendFrame(sim, Command("uC", 0));
  SendFrame(sim, Command("uC", 2));
  SendFrame(sim, Command("uC", 7));
  auto bytes = ReadAll(sim);
  // Every byte sent belongs to a whole ten-byte frame.
  EXPECT_EQ(bytes.size() % 10, 0u);
  Decoded d = Decode(bytes);
  EXPECT_EQ(d.badFrames, 0);
  EXPECT_EQ(d.strayBytes, 0);
  // a: A; i: I A; uC 0: record A; uC 2: 3 records A (70 beams); uC 7: A.
  EXPECT_EQ(Letters(d.packets), "AIAuAuuuAA");
  // Packet 1 is the 'I' reply, whose byte 7 carries the type byte.
  EXPECT_EQ(d.packets[1][7], 0x31);
  // Packet 3 is the only record of "uC" 0, which carries the X and Y beam counts in bytes 3 and 4.
  EXPECT_EQ(d.packets[3][3], 40);
  EXPECT_EQ(d.packets[3][4], 30);
  EXPECT_EQ(sim.RequestsReceived(), 5u);
  // Five requests bring 1 + 2 + 2 + 4 + 1 = 10 packets.
  EXPECT_EQ(sim.PacketsSent(), 10u);
}

// Beams are numbered X first, then Y. Flat beam n goes to record n / 32, byte 3 + (n % 32) / 8,
// bit 0x80 >> (n % 8). Y beam 23 is n = 55: record 1, byte 5, bit 0x01.
TEST(ControllerSimulatorTest, StateBitsRunXBeamsThenYBeamsMsbFirst) {
  ControllerSimulator sim;
  sim.SetBeamCounts(32, 24);
  sim.SetBeamBlocked(ControllerSimulator::AXIS_X, 0, true);   // beam 0: record 0 byte 3 bit 0x80
  sim.SetBeamBlocked(ControllerSimulator::AXIS_X, 9, true);   // beam 9: byte 4 bit 0x40
  sim.SetBeamBlocked(ControllerSimulator::AXIS_X, 31, true);  // beam 31: byte 6 bit 0x01
  sim.SetBeamBlocked(ControllerSimulator::AXIS_Y, 0, true);   // beam 32: record 1 byte 3 bit 0x80
  sim.SetBeamBlocked(ControllerSimulator::AXIS_Y, 23, true);  // beam 55: record 1 byte 5 bit 0x01
  sim.SetBeamBlocked(ControllerSimulator::AXIS_Y, 30, true);  // beyond the 24 Y beams: not reported
  auto replies = DriverExchange(sim, Command("uC", 2));
  ASSERT_EQ(Letters(replies), "uuA");
  EXPECT_EQ((std::vector<int>{replies[0][3], replies[0][4], replies[0][5], replies[0][6]}),
            (std::vector<int>{0x80, 0x40, 0x00, 0x01}));
  EXPECT_EQ((std::vector<int>{replies[1][3], replies[1][4], replies[1][5], replies[1][6]}),
            (std::vector<int>{0x80, 0x00, 0x01, 0x00}));
  // The flat index runs over X then Y: 32 + 24 = 56 beams, so 55 is the last Y beam and 56 is
  // refused.
  EXPECT_TRUE(sim.SetBeamBlockedAt(56 - 1, false));
  EXPECT_FALSE(sim.IsBeamBlocked(ControllerSimulator::AXIS_Y, 23));
  EXPECT_FALSE(sim.SetBeamBlockedAt(56, true));
}

// 255 + 255 = 510 beams need 16 records of 32 bits, followed by the 'A'. Y beam 254 is flat beam
// 509: record 15, remainder 29, byte 6, bit 0x04.
TEST(ControllerSimulatorTest, FullPanelNeedsSixteenRecords) {
  ControllerSimulator sim;
  sim.SetBeamCounts(300, 255);  // 300 is taken as 255
  EXPECT_EQ(sim.BeamCount(ControllerSimulator::AXIS_X), 255u);
  sim.SetBeamBlocked(ControllerSimulator::AXIS_Y, 254, true);  // beam 509: record 15 byte 6 bit 0x04
  auto replies = DriverExchange(sim, Command("uC", 2));
  ASSERT_EQ(replies.size(), 17u);
  EXPECT_EQ(replies[15][6], 0x04);
  EXPECT_EQ(replies[16][0], 'A');
}

// With no beams, the state request gets the acknowledgement alone, while the count request still
// sends its one record, holding zeros.
TEST(ControllerSimulatorTest, NoBeamsGiveAnEmptyStateReply) {
  ControllerSimulator sim;
  sim.SetBeamCounts(0, 0);
  EXPECT_EQ(Letters(DriverExchange(sim, Command("uC", 2))), "A");
  auto counts = DriverExchange(sim, Command("uC", 0));
  ASSERT_EQ(Letters(counts), "uA");
  EXPECT_EQ(counts[0][3], 0);
  EXPECT_EQ(counts[0][4], 0);
}

TEST(ControllerSimulatorTest, IncomingFramesAreCheckedLikeTheHostChecksThem) {
  ControllerSimulator sim;
  // The two noise bytes and the bad frame are not requests.
  std::vector<std::uint8_t> line{0x00, 0x13};  // noise before a frame
  auto bad = Frame(Command("a"), 1);
  line.insert(line.end(), bad.begin(), bad.end());
  // A request whose data holds 0x55: still one frame of 10 bytes.
  Packet withLead = Command("uC", 0x55);
  auto good = Frame(withLead);
  line.insert(line.end(), good.begin(), good.end());
  sim.SerialWrite(line.data(), line.size());
  // One bad frame and one request: the 0x55 in the good frame's data did not restart the frame.
  EXPECT_EQ(sim.BadFramesReceived(), 1u);
  EXPECT_EQ(sim.RequestsReceived(), 1u);
  EXPECT_EQ(sim.LastRequest()[2], 0x55);
  // An index of 0x55, like 7 earlier, is answered with the 'A' alone.
  EXPECT_EQ(Letters(Decode(ReadAll(sim)).packets), "A");
}

TEST(ControllerSimulatorTest, TouchPacketsAreInterleaved) {
  ControllerSimulator sim;
  // 128 beams make four records.
  sim.SetBeamCounts(64, 64);  // 4 records
  sim.SetTouchPacketEvery(2);
  // A 'T' goes out before the first reply packet and then after every second one: T u u T u u T A.
  EXPECT_EQ(Letters(DriverExchange(sim, Command("uC", 2))), "TuuTuuTA");
  sim.SetTouchPacketEvery(1);
  // With every 1, a 'T' precedes each reply packet.
  EXPECT_EQ(Letters(DriverExchange(sim, Command("i"))), "TITA");
}

TEST(ControllerSimulatorTest, SerialLineFaults) {
  ControllerSimulator sim;
  sim.SetStrayBytes(500);
  SendFrame(sim, Command("i"));
  auto bytes = ReadAll(sim);
  Decoded d = Decode(bytes);
  // 500 stray bytes go ahead of each of the two reply frames: 500 + 10 + 500 + 10 = 1020.
  EXPECT_EQ(d.strayBytes, 1000);
  EXPECT_EQ(Letters(d.packets), "IA");
  ASSERT_EQ(bytes.size(), 1020u);
  EXPECT_EQ(bytes[500], 0x55);  // the frame follows its 500 stray bytes

  sim.SetStrayBytes(0);
  // One bad frame is sent ahead of each reply frame.
  sim.SetBadFrameBeforeEach(true);
  SendFrame(sim, Command("a"));
  d = Decode(ReadAll(sim));
  EXPECT_EQ(d.badFrames, 1);
  EXPECT_EQ(Letters(d.packets), "A");

  sim.SetBadFrameBeforeEach(false);
  // Only the next frame is corrupted, so the 'I' fails its check and the 'A' arrives whole.
  sim.CorruptNextFrames(1);
  SendFrame(sim, Command("i"));
  d = Decode(ReadAll(sim));
  EXPECT_EQ(d.badFrames, 1);
  EXPECT_EQ(Letters(d.packets), "A");  // the 'I' was lost
}

// Bytes lost or changed on the line, set up by the words the soak sends:
// the reply to "i" is two frames ('I' and 'A'), 20 bytes; the fault starts
// after `readFirst` of them went out whole.
struct LineFaultCase {
  const char* name;
  // Reply bytes read intact before the fault command is applied.
  std::size_t readFirst;
  const char* command;
  const char* letters;  // what the host's receiver makes of the reply
  int badFrames;
  int strayBytes;
  // Expected totals from the simulator's own counters.
  std::uint32_t dropped;
  std::uint32_t garbled;
};
void PrintTo(const LineFaultCase& c, std::ostream* os) { *os << c.name; }

class LineFaultTest : public testing::TestWithParam<LineFaultCase> {};

TEST_P(LineFaultTest, BytesAreLostOrChangedThenTheLineIsClean) {
  const LineFaultCase& c = GetParam();
  ControllerSimulator sim;
  SendFrame(sim, Command("i"));
  std::vector<std::uint8_t> bytes(c.readFirst);
  // The whole first part must come back in one read.
  ASSERT_EQ(sim.SerialRead(bytes.data(), bytes.size()), c.readFirst);
  ASSERT_EQ(ApplySimulatorCommands(sim, c.command, std::strlen(c.command)), 0u);
  auto rest = ReadAll(sim);
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  Decoded d = Decode(bytes);
  EXPECT_EQ(Letters(d.packets), c.letters);
  EXPECT_EQ(d.badFrames, c.badFrames);
  EXPECT_EQ(d.strayBytes, c.strayBytes);
  // Dropped bytes are missing from the 20 reply bytes, not replaced.
  EXPECT_EQ(bytes.size(), 20u - c.dropped);
  EXPECT_EQ(sim.BytesDropped(), c.dropped);
  EXPECT_EQ(sim.BytesGarbled(), c.garbled);
  // What the fault did not use up is gone with the reply: the next one is whole.
  sim.DropNextBytes(0);
  // Clearing both counters leaves nothing pending that could reach the next reply.
  sim.GarbleNextBytes(0);
  SendFrame(sim, Command("i"));
  EXPECT_EQ(Letters(Decode(ReadAll(sim)).packets), "IA");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LineFaultTest,
    testing::Values(LineFaultCase{"LostLeadByte", 0, "drop 1", "A", 0, 9, 1, 0},
                    LineFaultCase{"LostWholeFrame", 0, "drop 10", "A", 0, 0, 10, 0},
                    LineFaultCase{"LostSecondFrame", 10, "drop 10", "I", 0, 0, 10, 0},
                    LineFaultCase{"FrameCutShortSwallowsTheNext", 5, "drop 1", "", 1, 9, 1, 0},
                    LineFaultCase{"MoreThanTheReplyHas", 0, "drop 500", "", 0, 0, 20, 0},
                    LineFaultCase{"ChangedLeadByte", 0, "garble 1", "A", 0, 10, 0, 1},
                    LineFaultCase{"ChangedDataByte", 1, "garble 1", "A", 1, 0, 0, 1},
                    LineFaultCase{"ChangedChecksum", 19, "garble 1", "I", 1, 0, 0, 1},
                    LineFaultCase{"BothAtOnce", 0, "drop 10; garble 3", "", 0, 10, 10, 3}),
    [](const testing::TestParamInfo<LineFaultCase>& row) { return std::string(row.param.name); });

TEST(ControllerSimulatorTest, SilenceAndIgnoredRequests) {
  ControllerSimulator sim;
  // A silent controller answers on neither transport.
  sim.SetSilent(true);
  SendFrame(sim, Command("a"));
  EXPECT_TRUE(ReadAll(sim).empty());
  EXPECT_EQ(sim.DriverReplyAvailable(), 0u);
  sim.SetSilent(false);
  sim.IgnoreRequests(1);
  SendFrame(sim, Command("i"));
  SendFrame(sim, Command("i"));
  EXPECT_EQ(Letters(Decode(ReadAll(sim)).packets), "IA");
  // Counted even when silenced or ignored: the 'a' and both 'i' requests.
  EXPECT_EQ(sim.RequestsReceived(), 3u);
}

TEST(ControllerSimulatorTest, NeverAcknowledgingControllerStreamsUntilTheNextRequest) {
  ControllerSimulator sim;
  // 64 X beams fill two records, and X beam 32 is the first bit of record 1.
  sim.SetBeamCounts(64, 0);  // 2 records
  sim.SetNeverAcknowledge(true);
  sim.SetBeamBlocked(ControllerSimulator::AXIS_X, 32, true);
  SendFrame(sim, Command("uC", 2));
  // The limit of 1000 gives 1001 bytes: 100 whole frames and one lead byte that Decode leaves
  // alone.
  Decoded d = Decode(ReadAll(sim, 1000));
  ASSERT_EQ(d.packets.size(), 100u);
  EXPECT_EQ(Letters(d.packets).find('A'), std::string::npos);
  // Packet 3 is record 1 in the repeating 0, 1, 0, 1 order.
  EXPECT_EQ(d.packets[3][3], 0x80);  // records repeat: 0, 1, 0, 1, ...
  sim.DriverSendPacket(Command("i").data());
  // While streaming, the driver path reports 0xFFFF rather than a count of queued replies.
  EXPECT_EQ(sim.DriverReplyAvailable(), 0xFFFF);
  Packet p;
  ASSERT_TRUE(sim.DriverReceivePacket(p.data()));
  EXPECT_EQ(p[0], 'I');  // the new request ended the old stream
  ASSERT_TRUE(sim.DriverReceivePacket(p.data()));
  EXPECT_EQ(p[0], ControllerSimulator::LETTER_FILLER);
}

TEST(ControllerSimulatorTest, ReplyCutLeavesTheControllerSilentMidReply) {
  ControllerSimulator sim;
  sim.SetBeamCounts(255, 255);
  sim.SetReplyCut(3);
  // The reply stops after three of its 17 packets, with no acknowledgement.
  EXPECT_EQ(Letters(DriverExchange(sim, Command("uC", 2))), "uuu");
  // FOREVER ends the cut, and the full 16 records plus 'A' come back.
  sim.SetReplyCut(ControllerSimulator::FOREVER);
  EXPECT_EQ(DriverExchange(sim, Command("uC", 2)).size(), 17u);
}

TEST(ControllerSimulatorTest, DriverPendingAndAvailableFollowTheirPolls) {
  ControllerSimulator sim;
  sim.SetSendPendingPolls(2);
  sim.SetReplyDelayPolls(3);
  sim.DriverSendPacket(Command("i").data());
  // The send counts as pending for exactly the two polls set.
  EXPECT_TRUE(sim.DriverSendPending());
  EXPECT_TRUE(sim.DriverSendPending());
  EXPECT_FALSE(sim.DriverSendPending());
  // Each reply packet is withheld for three availability polls before it is reported.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sim.DriverReplyAvailable(), 0u) << i;
  EXPECT_EQ(sim.DriverReplyAvailable(), 2u);  // 'I' and 'A'
  Packet p;
  ASSERT_TRUE(sim.DriverReceivePacket(p.data()));
  EXPECT_EQ(p[0], 'I');
  EXPECT_EQ(p[7], 10);  // the power-on type byte
  // The delay starts again for the next packet.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sim.DriverReplyAvailable(), 0u) << i;
  EXPECT_EQ(sim.DriverReplyAvailable(), 1u);
  ASSERT_TRUE(sim.DriverReceivePacket(p.data()));
  EXPECT_EQ(p[0], 'A');
  EXPECT_FALSE(sim.DriverReceivePacket(p.data()));
  // Two pending polls answered true plus one false make 3. The availability polls are 4 + 4 = 8.
  EXPECT_EQ(sim.SendPendingQueries(), 3u);
  EXPECT_EQ(sim.ReplyAvailableQueries(), 8u);

  sim.SetSendPendingPolls(ControllerSimulator::FOREVER);
  sim.DriverSendPacket(Command("a").data());
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(sim.DriverSendPending());
}

TEST(ControllerSimulatorTest, RequestQueueIsBounded) {
  ControllerSimulator sim;
  // One request more than the queue holds.
  for (unsigned i = 0; i < ControllerSimulator::REQUEST_QUEUE_CAPACITY + 1; ++i) {
    sim.DriverSendPacket(Command("a").data());
  }
  EXPECT_EQ(sim.RequestsDropped(), 1u);
  // The drain yields exactly REQUEST_QUEUE_CAPACITY replies, so the queue never held more than
  // that.
  EXPECT_EQ(DriverExchange(sim, Command("a")).size(), ControllerSimulator::REQUEST_QUEUE_CAPACITY);
}

// Command texts, as the pty server and the test driver read them.
struct CommandCase {
  const char* name;
  const char* text;
  // 1-based across the commands in the text, which ';' and line breaks separate; 0 means every
  // command was applied.
  unsigned result;  // 0, or the number of the first bad command
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class SimulatorCommandsTest : public testing::TestWithParam<CommandCase> {};

TEST_P(SimulatorCommandsTest, AppliesOrRejects) {
  ControllerSimulator sim;
  const CommandCase& c = GetParam();
  EXPECT_EQ(ApplySimulatorCommands(sim, c.text, std::strlen(c.text)), c.result);
}

// "beams 256 1" fails because a count is held in one byte, up to 255. 4294967296 is 2^32, one past
// what 32 bits hold.
INSTANTIATE_TEST_SUITE_P(
    Texts, SimulatorCommandsTest,
    testing::Values(CommandCase{"Empty", "", 0}, CommandCase{"BlankAndComment", "\n  # nothing\n", 0},
                    CommandCase{"AllWords",
                                "reset; beams 40 30; block x 1,3-5; unblock x 4; clear; type 0x31; dsr off; "
                                "touch 2; silent off; ignore 1; noack off; cut off; cut 3; stray 499; "
                                "badcopy on; flood on; flood off; corrupt 2; drop 3; garble 0x10; pending "
                                "forever; pending 5; delay 0; delay forever",
                                0},
                    CommandCase{"UnknownWord", "beams 1 1\nfly away\nbeams 2 2", 2},
                    CommandCase{"CountTooLarge", "beams 256 1", 1}, CommandCase{"MissingArgument", "type", 1},
                    CommandCase{"ExtraArgument", "dsr on off", 1}, CommandCase{"BadAxis", "block z 1", 1},
                    CommandCase{"BeamOutOfRange", "block y 255", 1},
                    CommandCase{"ReversedRange", "block x 9-3", 1}, CommandCase{"BadNumber", "stray 12a", 1},
                    CommandCase{"DropWithoutCount", "drop", 1}, CommandCase{"Overflow", "stray 4294967296", 1},
                    CommandCase{"BadSwitch", "dsr maybe", 1}),
    [](const testing::TestParamInfo<CommandCase>& row) { return std::string(row.param.name); });

TEST(SimulatorCommandsTest, CommandsChangeTheController) {
  ControllerSimulator sim;
  // '#' starts a comment that runs to the end of its line. 0x1d is Y beam 29.
  const char text[] = "beams 40 30; block x 1,3-5; block y 0x1d; unblock x 4\ntype 9 # comment\ndsr off";
  ASSERT_EQ(ApplySimulatorCommands(sim, text, sizeof text - 1), 0u);
  EXPECT_EQ(sim.BeamCount(ControllerSimulator::AXIS_X), 40u);
  EXPECT_EQ(sim.BeamCount(ControllerSimulator::AXIS_Y), 30u);
  std::string x;
  for (unsigned i = 0; i < 8; ++i) x += sim.IsBeamBlocked(ControllerSimulator::AXIS_X, i) ? '1' : '0';
  // 1, 3, 4 and 5 were blocked, then 4 was cleared.
  EXPECT_EQ(x, "01010100");
  EXPECT_TRUE(sim.IsBeamBlocked(ControllerSimulator::AXIS_Y, 29));
  EXPECT_EQ(sim.TypeByte(), 9);
  EXPECT_FALSE(sim.Dsr());
  // A bad list changes nothing of the command it belongs to.
  const char bad[] = "block y 2,300";
  EXPECT_EQ(ApplySimulatorCommands(sim, bad, sizeof bad - 1), 1u);
  // The whole list is checked before any beam changes, so beam 2 stays clear although it came
  // before the bad 300.
  EXPECT_FALSE(sim.IsBeamBlocked(ControllerSimulator::AXIS_Y, 2));
}

TEST(CtlsimTest, CInterfaceBuildsInCallerMemoryAndRuns) {
  // Static and aligned to 16, so that only the deliberate offset below is misaligned.
  alignas(16) static unsigned char memory[8192];
  ASSERT_LE(ctlsim_size(), sizeof memory);
  // One byte short, and then a misaligned start, are both refused with null.
  EXPECT_EQ(ctlsim_create(memory, ctlsim_size() - 1), nullptr);
  EXPECT_EQ(ctlsim_create(memory + 1, sizeof memory - 1), nullptr);
  ctlsim* sim = ctlsim_create(memory, sizeof memory);
  ASSERT_NE(sim, nullptr);
  // 18 is the length of the command text.
  EXPECT_EQ(ctlsim_command(sim, "type 0x30; dsr off", 18), 0u);
  EXPECT_EQ(ctlsim_dsr(sim), 0);
  // Axis 2 is neither X nor Y, so nothing is set.
  EXPECT_EQ(ctlsim_set_beam_blocked(sim, 2, 0, 1), 0);
  EXPECT_EQ(ctlsim_set_beam_blocked(sim, CTLSIM_AXIS_Y, 3, 1), 1);
  EXPECT_EQ(ctlsim_is_beam_blocked(sim, CTLSIM_AXIS_Y, 3), 1);
  auto frame = Frame(Command("i"));
  ctlsim_serial_write(sim, frame.data(), frame.size());
  unsigned char out[32];
  // The 'I' and 'A' frames, 20 bytes. out[1] is the letter after the lead, and out[8] is packet
  // byte 7, the type byte.
  ASSERT_EQ(ctlsim_serial_read(sim, out, sizeof out), 20u);
  EXPECT_EQ(out[1], 'I');
  EXPECT_EQ(out[8], 0x30);
  EXPECT_EQ(ctlsim_requests_received(sim), 1u);
  // Reset restores DSR and clears the counters.
  ctlsim_reset(sim);
  EXPECT_EQ(ctlsim_dsr(sim), 1);
  EXPECT_EQ(ctlsim_requests_received(sim), 0u);
}

}  // namespace
}  // namespace suite
