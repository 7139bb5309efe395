// The controller as beamview reaches it: found as the monitor finds it (the
// touch driver first, then COM1 to COM8), then polled again and again over
// a link that stays open, so that polls follow each other as fast as the
// line carries them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controller/BeamStates.h"
#include "controller/ControllerFinder.h"
#include "controller/ControllerInfo.h"
#include "controller/ControllerLink.h"
#include "controller/ControllerPacket.h"

namespace suite {

// The replies of one answered poll.
struct PollReplies {
  BeamCounts counts;
  const ControllerPacket* states = nullptr;
  std::int32_t stateRecords = 0;
};

class CBeamPoller {
 public:
  // The finds flags: the driver's screen, then the serial ports.
  static constexpr std::uint32_t FIND_FLAGS = FIND_DRIVER | FIND_SERIAL_PORTS;

  CBeamPoller(CControllerFinder& finder, IControllerLink& link);
  // Gives the controller back.
  ~CBeamPoller();
  CBeamPoller(const CBeamPoller&) = delete;
  CBeamPoller& operator=(const CBeamPoller&) = delete;

  // Looks for the controller as the monitor does (the driver, then COM1 to
  // COM8), stops at the first that answers, and opens the link to it. True
  // when the link is open. The places after the first one found are not
  // probed: each costs its reply waits, and only the first is used.
  bool Connect();
  // A search under way stops before its next probe once stop says so (the
  // report's deadline, the window closing). Empty: never.
  void SetStop(std::function<bool()> stop) { m_stop = std::move(stop); }
  // One poll over the open link: the beam states, after the beam counts on
  // the first poll of a connection (and again whenever the states do not
  // fit the counts kept). False when a request goes unanswered or the
  // states do not fit counts just asked; replies then is not to be used.
  // The replies stay valid until the next poll.
  bool Poll(PollReplies& replies);
  // Drops the connection that Connect made, between polls; nothing when
  // not connected.
  void Disconnect();
  // The end of the poller's use, before the controller's lock is released:
  // Disconnect, and the link closed whatever it holds, also what an open
  // that failed part way left open.
  void Close();
  // Polls so far that asked the beam counts.
  std::uint64_t CountRequests() const { return m_nCountRequests; }

  bool IsConnected() const { return m_bConnected; }
  // The controller the link was last opened to.
  const CControllerInfo& GetInfo() const { return m_info; }
  // "driver" or the port's name.
  std::string GetConnectionText() const;
  // The serial ports the last search found held by another program.
  const std::vector<std::string>& GetBusyPorts() const { return m_finder.BusyPorts(); }

 private:
  CControllerFinder& m_finder;
  std::function<bool()> m_stop;
  IControllerLink& m_link;
  CControllerInfo m_info;
  bool m_bConnected = false;
  bool m_bCountsKnown = false;
  BeamCounts m_counts{};
  std::uint64_t m_nCountRequests = 0;
  std::vector<ControllerPacket> m_replies;
};

}  // namespace suite
