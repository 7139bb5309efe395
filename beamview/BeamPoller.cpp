// Finding and polling the controller for beamview.
#include "beamview/BeamPoller.h"

#include "beamview/BeamReport.h"

namespace suite {

CBeamPoller::CBeamPoller(CControllerFinder& finder, IControllerLink& link)
    : m_finder(finder), m_link(link), m_replies(POLL_REPLY_CAPACITY) {}

CBeamPoller::~CBeamPoller() { Disconnect(); }

bool CBeamPoller::Connect() {
  Disconnect();
  m_finder.SetGiveUp([this] {
    CControllerInfo found;
    return (m_stop && m_stop()) || m_finder.GetController(0, found);
  });
  const std::int32_t count = m_finder.Find(FIND_FLAGS);
  m_finder.SetGiveUp(nullptr);
  CControllerInfo info;
  if (count <= 0 || !m_finder.GetController(0, info) || !info.IsValid()) return false;
  if (!m_link.Open(info)) return false;
  m_info = info;
  m_bConnected = true;
  return true;
}

bool CBeamPoller::Poll(PollReplies& replies) {
  if (!m_bConnected) return false;
  // The counts of a controller do not change while it stays connected: a
  // poll asks them once per connection, and again when the states do not
  // fit them, so that a poll is the beam states alone.
  for (bool freshCounts = false;; freshCounts = true) {
    if (!m_bCountsKnown || freshCounts) {
      if (m_link.Request(REQUEST_BEAM_COUNTS, m_replies.data(), POLL_REPLY_CAPACITY) == 0) return false;
      ++m_nCountRequests;
      m_counts = ReadBeamCounts(m_replies[0]);
      m_bCountsKnown = true;
      freshCounts = true;
    }
    const std::int32_t records = m_link.Request(REQUEST_BEAM_STATES, m_replies.data(), POLL_REPLY_CAPACITY);
    const int needed = BeamStateRecords(m_counts.x, m_counts.y);
    if (records == 0 && needed > 0) return false;
    // Counts just asked take a reply with room to spare, as the monitor
    // does; counts kept from before must match the reply exactly.
    const bool fits = freshCounts ? records >= needed : records == needed;
    if (fits) {
      replies.counts = m_counts;
      replies.states = m_replies.data();
      replies.stateRecords = records;
      return true;
    }
    if (freshCounts) return false;
  }
}

void CBeamPoller::Disconnect() {
  m_bCountsKnown = false;
  if (!m_bConnected) return;
  m_link.Close();
  m_bConnected = false;
}

void CBeamPoller::Close() {
  Disconnect();
  m_link.Close();
}

std::string CBeamPoller::GetConnectionText() const {
  return ConnectionText(m_info.GetTransport(), m_info.GetName());
}

}  // namespace suite
