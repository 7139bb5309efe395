// Beam numbers as ranges text, and per-beam counts as the report writes them.
#include "beamview/BeamRanges.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace suite {
namespace {

// One case: pattern holds one character per beam, and text is the expected output.
struct RangesCase {
  const char* name;
  std::string pattern;  // '#' a blocked beam
  const char* text;
};
// Lets gtest label each instance by its name instead of dumping the struct's bytes.
void PrintTo(const RangesCase& c, std::ostream* os) { *os << c.name; }

class BeamRangesTest : public testing::TestWithParam<RangesCase> {};

// Both FormatBeamRanges forms, the flag array and the count with a predicate, must give the same
// text for each pattern.
TEST_P(BeamRangesTest, JoinsAdjacentBeams) {
  const RangesCase& c = GetParam();
  std::vector<std::int32_t> flags;
  for (char ch : c.pattern) flags.push_back(ch == '#' ? 1 : 0);
  EXPECT_EQ(FormatBeamRanges(flags.data(), static_cast<int>(flags.size())), c.text);
  EXPECT_EQ(FormatBeamRanges(static_cast<int>(c.pattern.size()), [&c](int i) { return c.pattern[i] == '#'; }),
            c.text);
}

// In "..####", beams 2 to 5 are blocked and run to the end, so the text is "2-5". An empty pattern
// or no '#' gives "none".
INSTANTIATE_TEST_SUITE_P(
    Texts, BeamRangesTest,
    testing::Values(RangesCase{"NoBeams", "", "none"}, RangesCase{"NoneBlocked", "........", "none"},
                    RangesCase{"FirstBeamAlone", "#...", "0"}, RangesCase{"LastBeamAlone", "...#", "3"},
                    RangesCase{"TwoAdjacentAreARange", ".##.", "1-2"},
                    RangesCase{"RangeAndSingle", ".....###....#...", "5-7,12"},
                    RangesCase{"EveryOtherBeam", "#.#.#", "0,2,4"},
                    RangesCase{"RangeToTheLastBeam", "..####", "2-5"},
                    RangesCase{"EveryBeam", std::string(255, '#'), "0-254"},
                    RangesCase{"TwoDigitAndThreeDigitNumbers",
                               std::string(99, '.') + "##" + std::string(153, '.') + "#", "99-100,254"}));

// Beams with count 0 are skipped. Beam 5 also counts 10, but the zero at beam 4 breaks the run, so
// it stands alone as "5=10".
TEST(BeamCountsTest, JoinsAdjacentBeamsWithTheSameCount) {
  const std::vector<std::uint64_t> counts{0, 10, 10, 10, 0, 10, 0, 3, 4, 4};
  EXPECT_EQ(FormatBeamCounts(counts.data(), static_cast<int>(counts.size())), "1-3=10,5=10,7=3,8-9=4");
}

TEST(BeamCountsTest, NoneWhenNoBeamWasBlocked) {
  const std::vector<std::uint64_t> zeros(24, 0);
  EXPECT_EQ(FormatBeamCounts(zeros.data(), 24), "none");
  EXPECT_EQ(FormatBeamCounts(nullptr, 0), "none");
}

// 5000000000 is above the 32-bit range and must appear in full.
TEST(BeamCountsTest, LargeCountsWhole) {
  const std::vector<std::uint64_t> counts{5000000000ull, 1};
  EXPECT_EQ(FormatBeamCounts(counts.data(), 2), "0=5000000000,1=1");
}

}  // namespace
}  // namespace suite
