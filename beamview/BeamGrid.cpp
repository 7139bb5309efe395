// The beam grid: the last poll, the runs and the per-beam counts.
#include "beamview/BeamGrid.h"

#include <algorithm>

#include "beamview/BeamRanges.h"

namespace suite {

BeamShade ShadeOf(std::uint64_t blockedPolls, std::uint64_t polls) {
  if (blockedPolls == 0 || polls == 0) return BeamShade::NEVER;
  if (blockedPolls >= polls) return BeamShade::ALWAYS;
  // At most half: blocked in no more polls than it was clear in. Doubling
  // the count instead would wrap past 2^63.
  return blockedPolls <= polls - blockedPolls ? BeamShade::SELDOM : BeamShade::OFTEN;
}

bool BlockedInEveryPoll(std::uint64_t blockedPolls, std::uint64_t polls) {
  return polls > 0 && blockedPolls >= polls;
}

bool CBeamGrid::SetController(const std::string& connection, std::int32_t type) {
  // The same connection and type return false and keep the per-beam counts, so finding the same
  // controller again carries its counts on; anything else replaces the whole grid with a default
  // one.
  if (connection == m_strConnection && type == m_nType) return false;
  *this = CBeamGrid();
  // The grid was reset to a default one just before, so the connection and type must be set after
  // the reset.
  m_strConnection = connection;
  m_nType = type;
  return true;
}

bool CBeamGrid::AddPoll(int nX, const std::int32_t* xFlags, int nY, const std::int32_t* yFlags) {
  // A count must lie in 0 .. MAX_BEAMS, and null flags pass only with a count of 0.
  const auto fits = [](int n, const std::int32_t* flags) {
    return n >= 0 && n <= MAX_BEAMS && (n == 0 || flags != nullptr);
  };
  // Both axes are checked before anything is written, so a rejected poll leaves flags, counts and
  // polls as they were.
  if (!fits(nX, xFlags) || !fits(nY, yFlags)) return false;
  // A change on either axis, say 32 x 24 then 40 x 24, zeroes the per-beam counts and the polls
  // counted before this poll is added.
  if (nX != m_axes[0].nBeams || nY != m_axes[1].nBeams) ResetCounts();
  const int counts[2] = {nX, nY};
  const std::int32_t* flags[2] = {xFlags, yFlags};
  for (int a = 0; a < 2; ++a) {
    Axis& axis = m_axes[a];
    axis.nBeams = counts[a];
    // Clearing the whole array leaves no flag from an earlier, larger poll beyond the new beam
    // count.
    axis.flags.fill(0);
    for (int i = 0; i < axis.nBeams; ++i) {
      // Only the value 1 reads as blocked; any other value, 2 included, reads clear.
      axis.flags[i] = flags[a][i] == 1 ? 1 : 0;
      if (axis.flags[i] == 1) ++axis.blockedPolls[i];
    }
  }
  // Counted once per accepted poll, whatever is blocked, so each beam's blocked polls stay at most
  // this count.
  ++m_nPolls;
  m_bHasPoll = true;
  return true;
}

bool CBeamGrid::AddPoll(BeamCounts counts, const ControllerPacket* states, std::int32_t stateRecords) {
  if (counts.x < 0 || counts.x > MAX_BEAMS || counts.y < 0 || counts.y > MAX_BEAMS) return false;
  const int needed = BeamStateRecords(counts.x, counts.y);
  // With both counts 0 no records are needed, so null states pass here.
  if (needed > 0 && (states == nullptr || stateRecords < needed)) return false;
  // Zeroed so that with no records both axes pass all-clear flags on.
  std::array<std::int32_t, MAX_BEAMS> xFlags{};
  std::array<std::int32_t, MAX_BEAMS> yFlags{};
  if (needed > 0) UnpackBeamFlags(states, counts.x, counts.y, xFlags.data(), yFlags.data());
  // The counts were checked above and the arrays are never null, so this call accepts the poll.
  return AddPoll(counts.x, xFlags.data(), counts.y, yFlags.data());
}

void CBeamGrid::ForgetPoll() {
  // The beam counts stay, so the next poll with the same counts goes on counting.
  for (Axis& axis : m_axes) axis.flags.fill(0);
  m_bHasPoll = false;
}

void CBeamGrid::ResetCounts() {
  // Flags, beam counts and HasPoll are left as they are.
  for (Axis& axis : m_axes) axis.blockedPolls.fill(0);
  m_nPolls = 0;
}

bool CBeamGrid::IsBlocked(BeamAxis axis, int beam) const { return Has(axis, beam) && Of(axis).flags[beam] == 1; }

int CBeamGrid::GetBlockedCount(BeamAxis axis) const {
  const Axis& a = Of(axis);
  // Only the first nBeams flags are counted, and only those equal to 1.
  return static_cast<int>(std::count(a.flags.begin(), a.flags.begin() + a.nBeams, 1));
}

int CBeamGrid::GetLongestRun(BeamAxis axis) const { return LongestBlockedRun(GetFlags(axis), GetBeamCount(axis)); }

int CBeamGrid::GetLongestRunAcross() const {
  return LongestBlockedRunAcross(GetFlags(BeamAxis::X), GetBeamCount(BeamAxis::X), GetFlags(BeamAxis::Y),
                                 GetBeamCount(BeamAxis::Y));
}

std::string CBeamGrid::GetBlockedRanges(BeamAxis axis) const {
  return FormatBeamRanges(GetFlags(axis), GetBeamCount(axis));
}

std::uint64_t CBeamGrid::GetBlockedPolls(BeamAxis axis, int beam) const {
  // Has keeps a beam outside 0 .. nBeams-1 from reading past the counted beams.
  return Has(axis, beam) ? Of(axis).blockedPolls[beam] : 0;
}

BeamShade CBeamGrid::GetShade(BeamAxis axis, int beam) const {
  return ShadeOf(GetBlockedPolls(axis, beam), m_nPolls);
}

bool CBeamGrid::IsBlockedInEveryPoll(BeamAxis axis, int beam) const {
  return Has(axis, beam) && BlockedInEveryPoll(GetBlockedPolls(axis, beam), m_nPolls);
}

bool CBeamGrid::AnyBlockedInEveryPoll() const {
  for (BeamAxis axis : {BeamAxis::X, BeamAxis::Y}) {
    for (int i = 0; i < GetBeamCount(axis); ++i) {
      // Stops at the first beam found, X before Y.
      if (IsBlockedInEveryPoll(axis, i)) return true;
    }
  }
  return false;
}

std::string CBeamGrid::GetEveryPollRanges(BeamAxis axis) const {
  // For example, beams 5, 6, 7 and 12 blocked in every poll give "5-7,12".
  return FormatBeamRanges(GetBeamCount(axis), [this, axis](int i) { return IsBlockedInEveryPoll(axis, i); });
}

}  // namespace suite
