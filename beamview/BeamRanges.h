// Beam numbers as the report and the view write them: adjacent beams joined
// into ranges, "5-7,12", or "none".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace suite {

constexpr const char* NO_BEAMS_TEXT = "none";

// The beams i in 0 .. count-1 for which marked(i) is true, in ascending
// order: two or more adjacent beams as "first-last", a lone beam as its
// number, joined by ",", no spaces. "none" when no beam is marked.
std::string FormatBeamRanges(int count, const std::function<bool(int)>& marked);

// The same for a flag list: a beam is marked when its flag is not 0.
std::string FormatBeamRanges(const std::int32_t* flags, int count);

// Per-beam counts: adjacent beams with the same count not 0 joined into one
// range, each written as range=count ("5-7=10,12=10,20=3"). Beams with a
// count of 0 are left out; "none" when every count is 0.
std::string FormatBeamCounts(const std::uint64_t* counts, int count);

}  // namespace suite
