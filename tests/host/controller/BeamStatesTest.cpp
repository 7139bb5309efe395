// The beam counts and bits of the beam-status replies, and the runs of
// blocked beams that the monitor and beamview count.
#include "controller/BeamStates.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace suite {
namespace {

// "..##." -> flags 0 0 1 1 0; a digit is that flag value.
std::vector<std::int32_t> Flags(const std::string& pattern) {
  // Collects one flag per pattern character so each run case can be written as a short string.
  std::vector<std::int32_t> flags;
  // A '#' gives 1, a digit gives its own value and anything else gives 0. So "#2#" yields 1 2 1,
  // which lets a case show that only a flag of exactly 1 counts as a blocked beam.
  for (char c : pattern) flags.push_back(c == '#' ? 1 : (c >= '0' && c <= '9' ? c - '0' : 0));
  return flags;
}

// Bytes 2 and 5 get other values so that a count read from the wrong byte would show; only bytes 3
// and 4 may end up as the X and Y counts.
TEST(BeamStatesTest, CountsAreTheUnsignedBytesThreeAndFour) {
  ControllerPacket first;
  first[2] = 9;
  first[3] = 0x20;
  first[4] = 0x18;
  first[5] = 7;
  EXPECT_EQ(ReadBeamCounts(first).x, 32);
  EXPECT_EQ(ReadBeamCounts(first).y, 24);
  // 0xFF and 0x80 have the top bit set. Read as signed bytes they would come out as -1 and -128,
  // so these lines prove the counts are taken unsigned.
  first[3] = 0xFF;
  first[4] = 0x80;
  EXPECT_EQ(ReadBeamCounts(first).x, 255);
  EXPECT_EQ(ReadBeamCounts(first).y, 128);
}

// The record count is the total beams rounded up to 32 per record: 16+16=32 gives 1, 32+1=33 gives
// 2, and 255+255=510 gives 16 because 510/32 is about 15.9.
TEST(BeamStatesTest, StateRecordsCarryThirtyTwoBeamsEach) {
  EXPECT_EQ(BeamStateRecords(0, 0), 0);
  EXPECT_EQ(BeamStateRecords(16, 16), 1);
  EXPECT_EQ(BeamStateRecords(32, 1), 2);
  EXPECT_EQ(BeamStateRecords(0, 33), 2);
  EXPECT_EQ(BeamStateRecords(255, 255), 16);
}

// One set bit and the beam it stands for.
struct BitCase {
  const char* name;
  int record;
  int byte;
  std::uint8_t mask;
  // Index over all records, with the X beams numbered first and the Y beams after them.
  int beam;  // k, X beams first
};
void PrintTo(const BitCase& c, std::ostream* os) { *os << c.name; }

class BeamBitTest : public testing::TestWithParam<BitCase> {};

TEST_P(BeamBitTest, OneBitMarksExactlyItsBeam) {
  const BitCase& c = GetParam();
  // Sixteen records is the most BeamStateRecords yields, for 255 X and 255 Y beams, so every beam
  // index fits.
  ControllerPacket records[16];
  records[c.record][c.byte] = c.mask;
  // Checks every beam slot, not only the one set, so a bit that marked two beams or the wrong beam
  // would fail.
  for (int k = 0; k < 16 * BEAMS_PER_RECORD; ++k)
    EXPECT_EQ(IsBeamBlocked(records, k), k == c.beam) << "beam " << k;
}

// Beams run from the top bit down through bytes 3 to 6, eight per byte and 32 per record. In the
// last case, record 15 starts at beam 480 and byte 6 starts at 480+24=504; mask 0x04 is the sixth
// bit from the top, giving 504+5=509, the last of 510 beams.
INSTANTIATE_TEST_SUITE_P(Layout, BeamBitTest,
                         testing::Values(BitCase{"FirstBeamIsTheTopBitOfByte3", 0, 3, 0x80, 0},
                                         BitCase{"EighthBeamIsTheLowBitOfByte3", 0, 3, 0x01, 7},
                                         BitCase{"NinthBeamOpensByte4", 0, 4, 0x80, 8},
                                         BitCase{"LastBeamOfARecordIsByte6Bit0", 0, 6, 0x01, 31},
                                         BitCase{"SecondRecordStartsAt32", 1, 3, 0x80, 32},
                                         BitCase{"LastBeamOf255Plus255", 15, 6, 0x04, 509}));

TEST(BeamStatesTest, BytesOtherThanThreeToSixCarryNoBeam) {
  ControllerPacket records[2];
  // All bits of bytes 0, 1, 2 and 7 are set in both records, yet no beam may read as blocked.
  for (int b : {0, 1, 2, 7}) records[0][b] = records[1][b] = 0xFF;
  for (int k = 0; k < 64; ++k) EXPECT_FALSE(IsBeamBlocked(records, k)) << "beam " << k;
}

TEST(BeamStatesTest, UnpacksXBeamsFirstThenYBeamsAndLeavesTheRestAlone) {
  // 32 X and 24 Y beams: X 0 and 31 in record 0, Y 0 and 23 (beams 32 and
  // 55) in bytes 3 and 5 of record 1.
  ControllerPacket records[2];
  records[0][3] = 0x80;
  records[0][6] = 0x01;
  records[1][3] = 0x80;
  records[1][5] = 0x01;
  // The arrays are two longer than the counts and are filled with 7, so any write past the counts
  // would show.
  std::vector<std::int32_t> x(34, 7);
  std::vector<std::int32_t> y(26, 7);
  UnpackBeamFlags(records, 32, 24, x.data(), y.data());
  // Unblocked beams must come out as 0, which overwrites the 7 in every slot up to the count.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(x[i], i == 0 || i == 31 ? 1 : 0) << "X beam " << i;
  for (int j = 0; j < 24; ++j) EXPECT_EQ(y[j], j == 0 || j == 23 ? 1 : 0) << "Y beam " << j;
  EXPECT_EQ(x[32], 7);
  EXPECT_EQ(y[24], 7);
}

// Runs of blocked beams over one axis and across both.
struct RunCase {
  const char* name;
  std::string x;
  std::string y;
  int longestX;
  int longestY;
  int across;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class BlockedRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(BlockedRunTest, LongestRunsPerAxisAndAsTheMonitorCountsThem) {
  const RunCase& c = GetParam();
  const std::vector<std::int32_t> x = Flags(c.x);
  const std::vector<std::int32_t> y = Flags(c.y);
  const int nX = static_cast<int>(x.size());
  const int nY = static_cast<int>(y.size());
  EXPECT_EQ(LongestBlockedRun(x.data(), nX), c.longestX);
  EXPECT_EQ(LongestBlockedRun(y.data(), nY), c.longestY);
  // The across count lets a run that ends on the last X beam go on into the first Y beam, as in
  // the case that carries 2+3=5.
  EXPECT_EQ(LongestBlockedRunAcross(x.data(), nX, y.data(), nY), c.across);
  // The alert's test agrees with the longest run at every threshold.
  for (int threshold = 1; threshold <= nX + nY + 1; ++threshold) {
    EXPECT_EQ(FindBlockedRun(x.data(), nX, y.data(), nY, threshold), c.across >= threshold)
        << "threshold " << threshold;
  }
}

// In CarriedFromLastXIntoFirstY the X run of 2 reaches the axis end and joins the Y run of 3,
// giving 5. In BrokenAtTheLastXBeam the last X beam is clear, so the across value stays at the
// larger single run, 3.
INSTANTIATE_TEST_SUITE_P(Runs, BlockedRunTest,
                         testing::Values(RunCase{"NothingBlocked", "........", "....", 0, 0, 0},
                                         RunCase{"NoBeams", "", "", 0, 0, 0},
                                         RunCase{"LongestOfSeveral", "##.###.#", "#.##", 3, 2, 3},
                                         RunCase{"RunAtTheVeryEnd", ".....###", "....", 3, 0, 3},
                                         RunCase{"CarriedFromLastXIntoFirstY", "......##", "###.", 2, 3, 5},
                                         RunCase{"BrokenAtTheLastXBeam", ".....##.", "###.", 2, 3, 3},
                                         RunCase{"EveryBeam", "########", "####", 8, 4, 12},
                                         RunCase{"OnlyYBeams", "", ".##.", 0, 2, 2},
                                         RunCase{"FlagsOtherThanOneAreClear", "#2#", "", 1, 0, 1}));

TEST(BeamStatesTest, LongestRunOfTheLargestAxis) {
  const std::vector<std::int32_t> all(MAX_BEAMS_PER_AXIS, 1);
  // MAX_BEAMS_PER_AXIS all blocked gives 255 on one axis and 510 when both axes are joined.
  EXPECT_EQ(LongestBlockedRun(all.data(), MAX_BEAMS_PER_AXIS), 255);
  EXPECT_EQ(LongestBlockedRunAcross(all.data(), MAX_BEAMS_PER_AXIS, all.data(), MAX_BEAMS_PER_AXIS), 510);
}

TEST(BeamStatesTest, ARunNeedsABlockedBeamWhateverTheThreshold) {
  const std::vector<std::int32_t> clear = Flags("....");
  const std::vector<std::int32_t> one = Flags("..#.");
  // Thresholds of 0 and below must still need at least one blocked beam: an all-clear panel never
  // reports a run, and a single blocked beam always does.
  for (int threshold : {-1, 0, 1}) {
    EXPECT_FALSE(FindBlockedRun(clear.data(), 4, clear.data(), 4, threshold)) << "threshold " << threshold;
    EXPECT_TRUE(FindBlockedRun(one.data(), 4, clear.data(), 4, threshold)) << "threshold " << threshold;
  }
}

}  // namespace
}  // namespace suite
