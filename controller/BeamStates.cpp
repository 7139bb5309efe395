// The beam counts, the beam-state bits and the runs of blocked beams.
#include "controller/BeamStates.h"

namespace suite {

namespace {

constexpr int FIRST_BEAM_BYTE = 3;
constexpr int COUNT_BYTE_X = 3;
constexpr int COUNT_BYTE_Y = 4;

void AddFlags(CBlockedRunCounter& counter, const std::int32_t* flags, int count) {
  for (int i = 0; i < count; ++i) counter.Add(flags[i] == 1);
}

}  // namespace

BeamCounts ReadBeamCounts(const ControllerPacket& first) {
  return BeamCounts{first[COUNT_BYTE_X], first[COUNT_BYTE_Y]};
}

int BeamStateRecords(int nX, int nY) { return (nX + nY + BEAMS_PER_RECORD - 1) / BEAMS_PER_RECORD; }

bool IsBeamBlocked(const ControllerPacket* records, int k) {
  const ControllerPacket& record = records[k / BEAMS_PER_RECORD];
  const int byte = FIRST_BEAM_BYTE + (k % BEAMS_PER_RECORD) / 8;
  return (record[byte] & (0x80 >> (k % 8))) != 0;
}

void UnpackBeamFlags(const ControllerPacket* records, int nX, int nY, std::int32_t* xFlags, std::int32_t* yFlags) {
  for (int i = 0; i < nX; ++i) xFlags[i] = IsBeamBlocked(records, i) ? 1 : 0;
  for (int j = 0; j < nY; ++j) yFlags[j] = IsBeamBlocked(records, nX + j) ? 1 : 0;
}

int LongestBlockedRun(const std::int32_t* flags, int count) {
  CBlockedRunCounter counter;
  AddFlags(counter, flags, count);
  return counter.GetLongest();
}

int LongestBlockedRunAcross(const std::int32_t* xFlags, int nX, const std::int32_t* yFlags, int nY) {
  CBlockedRunCounter counter;
  AddFlags(counter, xFlags, nX);
  AddFlags(counter, yFlags, nY);
  return counter.GetLongest();
}

bool FindBlockedRun(const std::int32_t* xFlags, int nX, const std::int32_t* yFlags, int nY,
                    std::int32_t threshold) {
  // Every run length from 1 up to the longest occurs on the way, so a run
  // reaches the threshold exactly when the longest one does.
  const int longest = LongestBlockedRunAcross(xFlags, nX, yFlags, nY);
  return longest > 0 && longest >= threshold;
}

}  // namespace suite
