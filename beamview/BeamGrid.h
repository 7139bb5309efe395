// The beams of one touch screen as beamview shows them: the flags of the
// last poll, the runs of blocked beams, and per beam the number of polls
// that saw it blocked since the counts were last reset.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "controller/BeamStates.h"
#include "controller/ControllerPacket.h"

namespace suite {

enum class BeamAxis { X = 0, Y = 1 };

// How often a beam was blocked among the polls counted, for the shading of
// its count: a clean beam, one blocked now and then (a failing LED, a loose
// bezel) and a dead or covered one each look different.
enum class BeamShade {
  NEVER = 0,   // in no poll, or no poll counted yet
  SELDOM = 1,  // in some polls, at most half of them
  OFTEN = 2,   // in more than half of the polls, not in all
  ALWAYS = 3,  // in every poll counted
};

BeamShade ShadeOf(std::uint64_t blockedPolls, std::uint64_t polls);
// A beam is blocked in every poll only when at least one poll was counted.
bool BlockedInEveryPoll(std::uint64_t blockedPolls, std::uint64_t polls);

class CBeamGrid {
 public:
  static constexpr int MAX_BEAMS = MAX_BEAMS_PER_AXIS;

  // The controller the polls come from. A different one (another
  // connection or type code) starts afresh: no beams, no poll, counts at 0.
  // True when it did so. The same one found again keeps its counts.
  bool SetController(const std::string& connection, std::int32_t type);
  const std::string& GetConnection() const { return m_strConnection; }
  std::int32_t GetType() const { return m_nType; }

  // One answered poll: the beam counts and the flags (1 = blocked) of each
  // axis. Beam counts that differ from the last poll's mean another screen:
  // the per-beam counts start again at 0 before this poll is counted.
  // False, and nothing changes, for a count outside 0 .. MAX_BEAMS or flags
  // missing for a count above 0.
  bool AddPoll(int nX, const std::int32_t* xFlags, int nY, const std::int32_t* yFlags);
  // The same from the replies: the counts of the beam-count reply, and the
  // records that the beam-state request stored with their number. False, and
  // nothing changes, when the records carry fewer beams than the counts say.
  bool AddPoll(BeamCounts counts, const ControllerPacket* states, std::int32_t stateRecords);
  // The controller stopped answering: the last poll's flags no longer hold
  // and every beam reads clear. Beam counts and per-beam counts stay.
  void ForgetPoll();
  // Per-beam counts and the polls counted back to 0; the last poll stays.
  void ResetCounts();

  // True from an answered poll until ForgetPoll or another controller.
  bool HasPoll() const { return m_bHasPoll; }
  int GetBeamCount(BeamAxis axis) const { return Of(axis).nBeams; }
  // The last poll; false for a beam the axis does not have.
  bool IsBlocked(BeamAxis axis, int beam) const;
  // GetBeamCount(axis) flags, 1 for a blocked beam.
  const std::int32_t* GetFlags(BeamAxis axis) const { return Of(axis).flags.data(); }
  int GetBlockedCount(BeamAxis axis) const;
  int GetLongestRun(BeamAxis axis) const;
  // The longest run as the monitor's alert counts it (from the last X beams
  // on into the first Y beams): what its contiguous setting is compared with.
  int GetLongestRunAcross() const;
  // The last poll's blocked beams, "5-7,12" or "none".
  std::string GetBlockedRanges(BeamAxis axis) const;

  std::uint64_t GetPollCount() const { return m_nPolls; }
  // Polls counted that saw the beam blocked; 0 for a beam the axis does not have.
  std::uint64_t GetBlockedPolls(BeamAxis axis, int beam) const;
  // GetBeamCount(axis) counts.
  const std::uint64_t* GetBlockedPollCounts(BeamAxis axis) const { return Of(axis).blockedPolls.data(); }
  BeamShade GetShade(BeamAxis axis, int beam) const;
  bool IsBlockedInEveryPoll(BeamAxis axis, int beam) const;
  bool AnyBlockedInEveryPoll() const;
  // The beams blocked in every poll counted, "5-7,12" or "none".
  std::string GetEveryPollRanges(BeamAxis axis) const;

 private:
  struct Axis {
    int nBeams = 0;
    std::array<std::int32_t, MAX_BEAMS> flags{};
    std::array<std::uint64_t, MAX_BEAMS> blockedPolls{};
  };
  const Axis& Of(BeamAxis axis) const { return m_axes[static_cast<int>(axis)]; }
  bool Has(BeamAxis axis, int beam) const { return beam >= 0 && beam < Of(axis).nBeams; }

  std::array<Axis, 2> m_axes;
  std::uint64_t m_nPolls = 0;
  bool m_bHasPoll = false;
  std::string m_strConnection;
  std::int32_t m_nType = 0;
};

}  // namespace suite
