// Ranges of beam numbers as text.
#include "beamview/BeamRanges.h"

namespace suite {

namespace {

// Groups the beams into runs of adjacent beams with the same key; a key of
// 0 leaves the beam out. withKey adds "=key" to each run.
std::string FormatRuns(int count, const std::function<std::uint64_t(int)>& keyOf, bool withKey) {
  std::string text;
  int i = 0;
  while (i < count) {
    const std::uint64_t key = keyOf(i);
    if (key == 0) {
      ++i;
      continue;
    }
    const int first = i;
    while (i + 1 < count && keyOf(i + 1) == key) ++i;
    if (!text.empty()) text += ',';
    text += std::to_string(first);
    if (i > first) text += '-' + std::to_string(i);
    if (withKey) text += '=' + std::to_string(key);
    ++i;
  }
  return text.empty() ? std::string(NO_BEAMS_TEXT) : text;
}

}  // namespace

std::string FormatBeamRanges(int count, const std::function<bool(int)>& marked) {
  return FormatRuns(
      count, [&marked](int i) -> std::uint64_t { return marked(i) ? 1 : 0; }, false);
}

std::string FormatBeamRanges(const std::int32_t* flags, int count) {
  return FormatBeamRanges(count, [flags](int i) { return flags[i] != 0; });
}

std::string FormatBeamCounts(const std::uint64_t* counts, int count) {
  return FormatRuns(
      count, [counts](int i) { return counts[i]; }, true);
}

}  // namespace suite
