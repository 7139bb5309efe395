// The beam grid: the last poll, its runs and ranges, the per-beam counts,
// their shades, the reset, and a change of beam counts or controller.
#include "beamview/BeamGrid.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace suite {
namespace {

// One poll as patterns: '#' a blocked beam, '.' a clear one; the length is
// the axis's beam count.
struct Poll {
  // Each character stands for one beam in order, so an empty string is an axis with no beams; the
  // grid then gets a count of 0 for that axis.
  std::string x;
  std::string y;
};

// Any character other than '#' gives 0, so only '#' marks a blocked beam.
std::vector<std::int32_t> Flags(const std::string& pattern) {
  std::vector<std::int32_t> flags;
  for (char c : pattern) flags.push_back(c == '#' ? 1 : 0);
  return flags;
}

// The beam counts passed are the pattern lengths, so a poll's shape comes from its strings alone.
// The result is AddPoll's own, which the tests assert true for every well-formed poll.
bool Add(CBeamGrid& grid, const Poll& poll) {
  const std::vector<std::int32_t> x = Flags(poll.x);
  const std::vector<std::int32_t> y = Flags(poll.y);
  return grid.AddPoll(static_cast<int>(x.size()), x.data(), static_cast<int>(y.size()), y.data());
}

// A pattern of count beams with the given ones blocked; with mark '1', the
// per-beam counts of that one poll.
std::string Pattern(int count, std::initializer_list<int> blocked, char mark = '#') {
  // Every entry in blocked must be below count, since the index is not checked. For example,
  // Pattern(4, {1, 3}) gives ".#.#" and Pattern(4, {1}, '1') gives "0100". Any mark other than '#'
  // uses '0' for the unblocked beams.
  std::string pattern(static_cast<std::size_t>(count), mark == '#' ? '.' : '0');
  for (int beam : blocked) pattern[static_cast<std::size_t>(beam)] = mark;
  return pattern;
}

// The per-beam counts of an axis as digits, one per beam.
std::string Counts(const CBeamGrid& grid, BeamAxis axis) {
  std::string digits;
  // A count of 10 or more would add two digits for one beam, so the cases keep each count below 10
  // to read one digit per beam.
  for (int i = 0; i < grid.GetBeamCount(axis); ++i) digits += std::to_string(grid.GetBlockedPolls(axis, i));
  return digits;
}

// The flags of the last poll as a pattern.
std::string Shown(const CBeamGrid& grid, BeamAxis axis) {
  std::string pattern;
  // Built through IsBlocked, so it compares the grid's view of the last poll beam by beam against
  // that poll's pattern.
  for (int i = 0; i < grid.GetBeamCount(axis); ++i) pattern += grid.IsBlocked(axis, i) ? '#' : '.';
  return pattern;
}

// The expected state after all polls of a case. Ranges are comma-separated, runs of adjacent beams
// join as "a-b", and "none" stands for no beam.
struct GridCase {
  const char* name;
  std::vector<Poll> polls;
  // After the last poll:
  int blockedX, blockedY;
  // across is the longest run when the X beams are followed directly by the Y beams, so a run at
  // the end of X carries into the start of Y.
  int longestX, longestY, across;
  const char* rangesX;
  const char* rangesY;
  // Polls counted since the beam counts last changed, not the number of polls fed in.
  std::uint64_t pollsCounted;
  std::string countsX, countsY;  // per beam, digits
  // In the range format, the beams that were blocked in every counted poll.
  const char* everyX;            // blocked in every poll counted
  const char* everyY;
};
// Gives gtest the case's name, so a failure reports which case it was.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class BeamGridPollTest : public testing::TestWithParam<GridCase> {};

TEST_P(BeamGridPollTest, CountsRunsRangesAndPerBeamCounts) {
  const GridCase& c = GetParam();
  CBeamGrid grid;
  // ASSERT stops a case whose poll is refused, because every later check would then read an older
  // state.
  for (const Poll& poll : c.polls) ASSERT_TRUE(Add(grid, poll));
  const Poll& last = c.polls.back();
  EXPECT_TRUE(grid.HasPoll());
  // The beam counts and the shown flags come from the last poll only, even when earlier polls had
  // other counts.
  EXPECT_EQ(grid.GetBeamCount(BeamAxis::X), static_cast<int>(last.x.size()));
  EXPECT_EQ(grid.GetBeamCount(BeamAxis::Y), static_cast<int>(last.y.size()));
  EXPECT_EQ(Shown(grid, BeamAxis::X), last.x);
  EXPECT_EQ(Shown(grid, BeamAxis::Y), last.y);
  EXPECT_EQ(grid.GetBlockedCount(BeamAxis::X), c.blockedX);
  EXPECT_EQ(grid.GetBlockedCount(BeamAxis::Y), c.blockedY);
  EXPECT_EQ(grid.GetLongestRun(BeamAxis::X), c.longestX);
  EXPECT_EQ(grid.GetLongestRun(BeamAxis::Y), c.longestY);
  EXPECT_EQ(grid.GetLongestRunAcross(), c.across);
  EXPECT_EQ(grid.GetBlockedRanges(BeamAxis::X), c.rangesX);
  EXPECT_EQ(grid.GetBlockedRanges(BeamAxis::Y), c.rangesY);
  EXPECT_EQ(grid.GetPollCount(), c.pollsCounted);
  EXPECT_EQ(Counts(grid, BeamAxis::X), c.countsX);
  EXPECT_EQ(Counts(grid, BeamAxis::Y), c.countsY);
  EXPECT_EQ(grid.GetEveryPollRanges(BeamAxis::X), c.everyX);
  EXPECT_EQ(grid.GetEveryPollRanges(BeamAxis::Y), c.everyY);
  // This must match the two range strings, so the any-axis answer and the per-axis ranges cannot
  // drift apart.
  EXPECT_EQ(grid.AnyBlockedInEveryPoll(), std::string(c.everyX) != "none" || std::string(c.everyY) != "none");
}

// In SeveralPolls, X gets "#...", "##.." and "#.#.", so the per-beam counts are 3,1,1,0 and only
// beam 0 is in all three. The last poll gives ranges "0,2", 2 blocked and a longest run of 1. In
// BeamCountsChangeStartsAgain, the third poll's 2 X and 1 Y beams restart the counting at 1 poll.
// Its across value of 3 is the two blocked X beams at the end plus Y beam 0.
INSTANTIATE_TEST_SUITE_P(
    Polls, BeamGridPollTest,
    testing::Values(GridCase{"CleanScreen",
                             {{"........", "...."}},
                             0,
                             0,
                             0,
                             0,
                             0,
                             "none",
                             "none",
                             1,
                             "00000000",
                             "0000",
                             "none",
                             "none"},
                    GridCase{"RunsPerAxis",
                             {{"..###..#", "##.#"}},
                             4,
                             3,
                             3,
                             2,
                             3,
                             "2-4,7",
                             "0-1,3",
                             1,
                             "00111001",
                             "1101",
                             "2-4,7",
                             "0-1,3"},
                    // The monitor's count goes on from the last X beams into the first Y beams.
                    GridCase{"RunCarriedAcrossTheAxes",
                             {{"......##", "###."}},
                             2,
                             3,
                             2,
                             3,
                             5,
                             "6-7",
                             "0-2",
                             1,
                             "00000011",
                             "1110",
                             "6-7",
                             "0-2"},
                    GridCase{"SeveralPolls",
                             {{"#...", ".."}, {"##..", "#."}, {"#.#.", ".."}},
                             2,
                             0,
                             1,
                             0,
                             1,
                             "0,2",
                             "none",
                             3,
                             "3110",
                             "10",
                             "0",
                             "none"},
                    GridCase{"BlockedInSomePollsOnly",
                             {{"##..", "#."}, {"....", ".."}, {"##..", "#."}},
                             2,
                             1,
                             2,
                             1,
                             2,
                             "0-1",
                             "0",
                             3,
                             "2200",
                             "20",
                             "none",
                             "none"},
                    GridCase{"LargestController",
                             {{Pattern(255, {0, 254}), Pattern(255, {254})}},
                             2,
                             1,
                             1,
                             1,
                             1,
                             "0,254",
                             "254",
                             1,
                             Pattern(255, {0, 254}, '1'),
                             Pattern(255, {254}, '1'),
                             "0,254",
                             "254"},
                    GridCase{"NoBeams", {{"", ""}}, 0, 0, 0, 0, 0, "none", "none", 1, "", "", "none", "none"},
                    GridCase{
                        "OnlyYBeams", {{"", ".##."}}, 0, 2, 0, 2, 2, "none", "1-2", 1, "", "0110", "none", "1-2"},
                    // Other beam counts mean another screen: its counts start at 0.
                    GridCase{"BeamCountsChangeStartsAgain",
                             {{"#...", "#."}, {"#...", "#."}, {"##", "#"}},
                             2,
                             1,
                             2,
                             1,
                             3,
                             "0-1",
                             "0",
                             1,
                             "11",
                             "1",
                             "0-1",
                             "0"},
                    GridCase{"BackToTheOldCountsStartsAgainToo",
                             {{"#...", ".."}, {"##", ""}, {"#...", ".."}},
                             1,
                             0,
                             1,
                             0,
                             1,
                             "0",
                             "none",
                             1,
                             "1000",
                             "00",
                             "0",
                             "none"},
                    GridCase{"OnlyYCountChanges",
                             {{"#...", ".."}, {"#...", "..."}},
                             1,
                             0,
                             1,
                             0,
                             1,
                             "0",
                             "none",
                             1,
                             "1000",
                             "000",
                             "0",
                             "none"}));

struct ShadeCase {
  std::uint64_t blocked;
  std::uint64_t polls;
  BeamShade shade;
};

// The cases mark the borders between shades. 0 blocked is NEVER, even with 0 polls. All polls is
// ALWAYS. Up to half is SELDOM, as in 5 of 10 and 1 of 2. More than half but not all is OFTEN, as
// in 6 of 10 and 2 of 3. In the last case, doubling 2^63+1 modulo 2^64 gives 2, which would fall
// below half.
TEST(BeamShadeTest, NeverSeldomOftenAlways) {
  const ShadeCase cases[] = {
      {0, 0, BeamShade::NEVER},
      {0, 10, BeamShade::NEVER},
      {1, 10, BeamShade::SELDOM},
      {5, 10, BeamShade::SELDOM},
      {6, 10, BeamShade::OFTEN},
      {9, 10, BeamShade::OFTEN},
      {10, 10, BeamShade::ALWAYS},
      {1, 1, BeamShade::ALWAYS},
      {1, 2, BeamShade::SELDOM},
      {2, 3, BeamShade::OFTEN},
      {1, 1000000, BeamShade::SELDOM},
      {999999, 1000000, BeamShade::OFTEN},
      // Past 2^63 a doubled count would wrap.
      {(1ull << 63) + 1, (1ull << 63) + 2, BeamShade::OFTEN},
  };
  for (const ShadeCase& c : cases) {
    EXPECT_EQ(ShadeOf(c.blocked, c.polls), c.shade) << c.blocked << " of " << c.polls;
    // Every-poll agrees with ALWAYS in each case, so 0 of 0 does not count as blocked in every
    // poll.
    EXPECT_EQ(BlockedInEveryPoll(c.blocked, c.polls), c.shade == BeamShade::ALWAYS)
        << c.blocked << " of " << c.polls;
  }
}

// Four polls: beam 0 never blocked, beam 1 in one, beam 2 in two, beam 3 in
// three, beam 4 in all four.
class BeamGridCountsTest : public testing::Test {
 protected:
  // Y beam 0 is blocked in all four polls and Y beam 1 in none, so the Y axis shows both ends of
  // the scale.
  void SetUp() override {
    for (const char* x : {"....#", "...##", "..###", ".####"}) ASSERT_TRUE(Add(grid, Poll{x, "#."}));
  }
  CBeamGrid grid;
};

// Beam 2 is blocked in exactly half the polls (2 of 4) and stays SELDOM. Beam 3 at 3 of 4 is
// OFTEN.
TEST_F(BeamGridCountsTest, ShadesTellTheBeamsApart) {
  EXPECT_EQ(grid.GetPollCount(), 4u);
  const BeamShade shades[] = {BeamShade::NEVER, BeamShade::SELDOM, BeamShade::SELDOM, BeamShade::OFTEN,
                              BeamShade::ALWAYS};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.GetShade(BeamAxis::X, i), shades[i]) << "X beam " << i;
  EXPECT_EQ(grid.GetShade(BeamAxis::Y, 0), BeamShade::ALWAYS);
  EXPECT_EQ(grid.GetShade(BeamAxis::Y, 1), BeamShade::NEVER);
  EXPECT_TRUE(grid.IsBlockedInEveryPoll(BeamAxis::X, 4));
  EXPECT_FALSE(grid.IsBlockedInEveryPoll(BeamAxis::X, 3));
}

TEST_F(BeamGridCountsTest, ResetClearsTheCountsAndKeepsTheLastPoll) {
  // The reset zeroes the poll count and every per-beam count, but leaves the last poll's flags,
  // runs and ranges in place.
  grid.ResetCounts();
  EXPECT_EQ(grid.GetPollCount(), 0u);
  EXPECT_EQ(Counts(grid, BeamAxis::X), "00000");
  EXPECT_EQ(Counts(grid, BeamAxis::Y), "00");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.GetShade(BeamAxis::X, i), BeamShade::NEVER) << "X beam " << i;
  EXPECT_FALSE(grid.AnyBlockedInEveryPoll());
  EXPECT_EQ(grid.GetEveryPollRanges(BeamAxis::X), "none");
  // The view still shows what the last poll saw.
  EXPECT_TRUE(grid.HasPoll());
  EXPECT_EQ(Shown(grid, BeamAxis::X), ".####");
  EXPECT_EQ(grid.GetLongestRun(BeamAxis::X), 4);

  // Counting restarts at this poll, so beam 0 is blocked in 1 of 1 poll and shows ALWAYS.
  ASSERT_TRUE(Add(grid, Poll{"#....", ".#"}));
  EXPECT_EQ(grid.GetPollCount(), 1u);
  EXPECT_EQ(Counts(grid, BeamAxis::X), "10000");
  EXPECT_EQ(Counts(grid, BeamAxis::Y), "01");
  EXPECT_EQ(grid.GetShade(BeamAxis::X, 0), BeamShade::ALWAYS);
}

TEST_F(BeamGridCountsTest, ALostControllerClearsTheCellsAndKeepsTheCounts) {
  // ForgetPoll clears only the view of the last poll. The blocked count, runs and ranges read as
  // if no beam were blocked, while the per-beam counts stay.
  grid.ForgetPoll();
  EXPECT_FALSE(grid.HasPoll());
  EXPECT_EQ(Shown(grid, BeamAxis::X), ".....");
  EXPECT_EQ(grid.GetBlockedCount(BeamAxis::X), 0);
  EXPECT_EQ(grid.GetLongestRunAcross(), 0);
  EXPECT_EQ(grid.GetBlockedRanges(BeamAxis::Y), "none");
  EXPECT_EQ(grid.GetPollCount(), 4u);
  EXPECT_EQ(Counts(grid, BeamAxis::X), "01234");

  // Found again with the same beams: counting goes on.
  ASSERT_TRUE(Add(grid, Poll{"....#", ".."}));
  EXPECT_EQ(grid.GetPollCount(), 5u);
  EXPECT_EQ(Counts(grid, BeamAxis::X), "01235");
  EXPECT_EQ(Counts(grid, BeamAxis::Y), "40");
}

TEST_F(BeamGridCountsTest, TheSameControllerFoundAgainKeepsItsCounts) {
  CBeamGrid named;
  // A new grid's connection is empty, so naming any controller counts as a change and returns
  // true.
  EXPECT_TRUE(named.SetController("COM1", 11));
  ASSERT_TRUE(Add(named, Poll{"#.", "."}));
  ASSERT_TRUE(Add(named, Poll{"#.", "#"}));
  // The same connection and type return false and leave the polls, counts and last poll as they
  // were.
  EXPECT_FALSE(named.SetController("COM1", 11));
  EXPECT_EQ(named.GetPollCount(), 2u);
  EXPECT_EQ(Counts(named, BeamAxis::X), "20");
  EXPECT_TRUE(named.HasPoll());
}

struct ControllerCase {
  const char* name;
  const char* connection;
  std::int32_t type;
};
void PrintTo(const ControllerCase& c, std::ostream* os) { *os << c.name; }

class BeamGridControllerTest : public testing::TestWithParam<ControllerCase> {};

TEST_P(BeamGridControllerTest, AnotherControllerStartsAfresh) {
  const ControllerCase& c = GetParam();
  CBeamGrid grid;
  grid.SetController("COM1", 11);
  ASSERT_TRUE(Add(grid, Poll{"##..", "#."}));
  ASSERT_TRUE(Add(grid, Poll{"##..", ".."}));

  // A different connection or a different type returns true and clears the beam counts, the
  // per-beam counts and the last poll.
  EXPECT_TRUE(grid.SetController(c.connection, c.type));
  EXPECT_EQ(grid.GetConnection(), c.connection);
  EXPECT_EQ(grid.GetType(), c.type);
  EXPECT_FALSE(grid.HasPoll());
  EXPECT_EQ(grid.GetPollCount(), 0u);
  EXPECT_EQ(grid.GetBeamCount(BeamAxis::X), 0);
  EXPECT_EQ(grid.GetBeamCount(BeamAxis::Y), 0);
  EXPECT_FALSE(grid.IsBlocked(BeamAxis::X, 0));
  EXPECT_EQ(grid.GetBlockedPolls(BeamAxis::X, 0), 0u);

  // Same beam counts as before, yet counted from 0.
  ASSERT_TRUE(Add(grid, Poll{"...#", ".."}));
  EXPECT_EQ(grid.GetPollCount(), 1u);
  EXPECT_EQ(Counts(grid, BeamAxis::X), "0001");
  EXPECT_EQ(Counts(grid, BeamAxis::Y), "00");
}

INSTANTIATE_TEST_SUITE_P(Controllers, BeamGridControllerTest,
                         testing::Values(ControllerCase{"OtherPort", "COM2", 11},
                                         ControllerCase{"TheDriver", "driver", 11},
                                         ControllerCase{"OtherTypeOnTheSamePort", "COM1", 13}));

// nX and nY are the counts handed to AddPoll; xFlags and yFlags choose between a real flag array
// and a null pointer.
struct BadPollCase {
  const char* name;
  int nX;
  bool xFlags;
  int nY;
  bool yFlags;
};
void PrintTo(const BadPollCase& c, std::ostream* os) { *os << c.name; }

class BeamGridBadPollTest : public testing::TestWithParam<BadPollCase> {};

TEST_P(BeamGridBadPollTest, IsRefusedAndChangesNothing) {
  const BadPollCase& c = GetParam();
  CBeamGrid grid;
  ASSERT_TRUE(Add(grid, Poll{"#...", ".#"}));
  // 300 flags cover every count tried, so each refusal comes from the count or the null pointer,
  // not from a short array.
  const std::vector<std::int32_t> flags(300, 1);
  // A refused poll leaves the poll count, the shown flags and the per-beam counts unchanged.
  EXPECT_FALSE(grid.AddPoll(c.nX, c.xFlags ? flags.data() : nullptr, c.nY, c.yFlags ? flags.data() : nullptr));
  EXPECT_EQ(grid.GetPollCount(), 1u);
  EXPECT_EQ(Shown(grid, BeamAxis::X), "#...");
  EXPECT_EQ(Shown(grid, BeamAxis::Y), ".#");
  EXPECT_EQ(Counts(grid, BeamAxis::X), "1000");
}

// 255 beams are accepted (see LargestController) but 256 are refused on either axis. A negative
// count is refused, and so is a null flag array for an axis with beams.
INSTANTIATE_TEST_SUITE_P(Polls, BeamGridBadPollTest,
                         testing::Values(BadPollCase{"MoreXBeamsThanAByteCounts", 256, true, 2, true},
                                         BadPollCase{"MoreYBeamsThanAByteCounts", 4, true, 300, true},
                                         BadPollCase{"NegativeCount", -1, true, 2, true},
                                         BadPollCase{"NoXFlags", 4, false, 2, true},
                                         BadPollCase{"NoYFlags", 4, true, 2, false}));

TEST(BeamGridTest, AnAxisWithNoBeamsNeedsNoFlags) {
  CBeamGrid grid;
  const std::vector<std::int32_t> y = Flags(".#");
  // A count of 0 lets the flag pointer be null; the other axis is still read.
  EXPECT_TRUE(grid.AddPoll(0, nullptr, 2, y.data()));
  EXPECT_EQ(grid.GetBlockedRanges(BeamAxis::Y), "1");
}

TEST(BeamGridTest, ANewGridHasNothingToShow) {
  CBeamGrid grid;
  EXPECT_FALSE(grid.HasPoll());
  EXPECT_EQ(grid.GetPollCount(), 0u);
  EXPECT_EQ(grid.GetBeamCount(BeamAxis::X), 0);
  EXPECT_EQ(grid.GetLongestRunAcross(), 0);
  EXPECT_EQ(grid.GetBlockedRanges(BeamAxis::X), "none");
  EXPECT_FALSE(grid.AnyBlockedInEveryPoll());
  EXPECT_EQ(grid.GetConnection(), "");
}

TEST(BeamGridTest, BeamsOutsideTheAxisAreNeitherBlockedNorCounted) {
  CBeamGrid grid;
  ASSERT_TRUE(Add(grid, Poll{"####", "##"}));
  // Indexes below 0, at the beam count or far past it are answered as clear, uncounted and NEVER
  // instead of being refused.
  for (int beam : {-1, 4, 255, 1000}) {
    EXPECT_FALSE(grid.IsBlocked(BeamAxis::X, beam)) << beam;
    EXPECT_EQ(grid.GetBlockedPolls(BeamAxis::X, beam), 0u) << beam;
    EXPECT_EQ(grid.GetShade(BeamAxis::X, beam), BeamShade::NEVER) << beam;
    EXPECT_FALSE(grid.IsBlockedInEveryPoll(BeamAxis::X, beam)) << beam;
  }
  EXPECT_FALSE(grid.IsBlocked(BeamAxis::Y, 2));
}

// --- Polls straight from the replies -----------------------------------------

TEST(BeamGridRepliesTest, UnpacksTheStateRecordsWithTheCounts) {
  // 32 X and 24 Y beams: X 0 and 31 in record 0, Y 0 and 23 (beams 32 and
  // 55) in record 1.
  ControllerPacket states[2];
  // Each record carries 32 beams in bytes 3 to 6, with the first beam in the high bit, and X beams
  // come before Y beams. Beam 31 is the low bit of byte 6. In record 1, beam 32 is byte 3's high
  // bit and beam 55 is byte 5's low bit.
  states[0][3] = 0x80;
  states[0][6] = 0x01;
  states[1][3] = 0x80;
  states[1][5] = 0x01;
  CBeamGrid grid;
  // The 56 beams need two records of 32.
  ASSERT_TRUE(grid.AddPoll(BeamCounts{32, 24}, states, 2));
  EXPECT_EQ(grid.GetBlockedRanges(BeamAxis::X), "0,31");
  EXPECT_EQ(grid.GetBlockedRanges(BeamAxis::Y), "0,23");
  EXPECT_EQ(grid.GetPollCount(), 1u);
}

TEST(BeamGridRepliesTest, AReplyTooShortForTheCountsIsNotAPoll) {
  ControllerPacket states[2];
  states[0][3] = 0x80;
  states[1][5] = 0x01;  // would be Y beam 23, but the reply said one record
  CBeamGrid grid;
  ASSERT_TRUE(grid.AddPoll(BeamCounts{32, 24}, states, 2));
  // One record holds only 32 of the 56 beams, so the reply is refused. A null record array or 256
  // X beams is refused too, and the first poll, with its Y beam 23, stays shown.
  EXPECT_FALSE(grid.AddPoll(BeamCounts{32, 24}, states, 1));
  EXPECT_FALSE(grid.AddPoll(BeamCounts{32, 24}, nullptr, 2));
  EXPECT_FALSE(grid.AddPoll(BeamCounts{256, 0}, states, 2));
  EXPECT_EQ(grid.GetPollCount(), 1u);
  EXPECT_EQ(grid.GetBlockedRanges(BeamAxis::Y), "23");
}

TEST(BeamGridRepliesTest, NoBeamsNeedNoRecords) {
  CBeamGrid grid;
  // Zero beams need zero records, so a null array is accepted and still counts as a poll.
  EXPECT_TRUE(grid.AddPoll(BeamCounts{0, 0}, nullptr, 0));
  EXPECT_TRUE(grid.HasPoll());
  EXPECT_EQ(grid.GetPollCount(), 1u);
}

TEST(BeamGridRepliesTest, TheLargestControllerIsSixteenRecords) {
  ControllerPacket states[16];
  states[15][6] = 0x04;  // beam 509: Y beam 254
  states[7][6] = 0x01;   // beam 255: Y beam 0
  states[7][6] |= 0x02;  // beam 254: X beam 254
  CBeamGrid grid;
  // 255 + 255 = 510 beams need ceil(510 / 32) = 16 records, so 15 are refused. Beams 254 and 255
  // are the last X beam and the first Y beam, which makes a run of 2 across the axes.
  EXPECT_FALSE(grid.AddPoll(BeamCounts{255, 255}, states, 15));
  ASSERT_TRUE(grid.AddPoll(BeamCounts{255, 255}, states, 16));
  EXPECT_EQ(grid.GetBlockedRanges(BeamAxis::X), "254");
  EXPECT_EQ(grid.GetBlockedRanges(BeamAxis::Y), "0,254");
  EXPECT_EQ(grid.GetLongestRunAcross(), 2);
}

}  // namespace
}  // namespace suite
