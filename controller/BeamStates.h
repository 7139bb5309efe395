// The beam-status replies as a poll reads them: the beam counts, one bit per
// beam, and the runs of adjacent blocked beams. The monitor's poll cycle and
// beamview read the replies through these, so both count beams alike.
#pragma once

#include <cstdint>

#include "controller/ControllerPacket.h"

namespace suite {

// The beam-count and beam-state requests.
constexpr std::uint8_t REQUEST_BEAM_COUNTS = 0;
constexpr std::uint8_t REQUEST_BEAM_STATES = 2;
// Each count is one byte of the beam-count reply.
constexpr int MAX_BEAMS_PER_AXIS = 255;
// A beam-state record carries 32 beams in its bytes 3 to 6.
constexpr int BEAMS_PER_RECORD = 32;

struct BeamCounts {
  int x = 0;
  int y = 0;
};

// Bytes 3 (X) and 4 (Y) of the first record of the beam-count reply.
BeamCounts ReadBeamCounts(const ControllerPacket& first);

// Records of the beam-state reply that carry nX + nY beams.
int BeamStateRecords(int nX, int nY);

// Beam k, counted over the X beams and then on over the Y beams (Y beam j
// is k = nX + j), is bit 0x80 >> (k % 8) of byte 3 + (k % 32) / 8 of record
// k / 32. records must hold that record.
bool IsBeamBlocked(const ControllerPacket* records, int k);

// Sets xFlags[0 .. nX-1] and yFlags[0 .. nY-1] to 1 for a blocked beam and
// 0 for a clear one; entries beyond the counts are left alone. records must
// hold BeamStateRecords(nX, nY) records.
void UnpackBeamFlags(const ControllerPacket* records, int nX, int nY, std::int32_t* xFlags, std::int32_t* yFlags);

// Counts runs of adjacent blocked beams, one beam at a time.
class CBlockedRunCounter {
 public:
  void Add(bool blocked) {
    m_nRun = blocked ? m_nRun + 1 : 0;
    if (m_nRun > m_nLongest) m_nLongest = m_nRun;
  }
  // The run under way, and the longest seen.
  int GetRun() const { return m_nRun; }
  int GetLongest() const { return m_nLongest; }

 private:
  int m_nRun = 0;
  int m_nLongest = 0;
};

// The longest run of blocked beams (flag 1) in flags[0 .. count-1].
int LongestBlockedRun(const std::int32_t* flags, int count);

// The longest run as the monitor's alert counts it: over the X flags and on
// into the Y flags, the counter not reset between the axes, so a run at the
// end of the X beams goes on into a run at the start of the Y beams.
int LongestBlockedRunAcross(const std::int32_t* xFlags, int nX, const std::int32_t* yFlags, int nY);

// The monitor's alert test: true when a run, counted as
// LongestBlockedRunAcross counts it, reaches the threshold. No blocked beam
// is never a run, whatever the threshold.
bool FindBlockedRun(const std::int32_t* xFlags, int nX, const std::int32_t* yFlags, int nY,
                    std::int32_t threshold);

}  // namespace suite
