// A simulated infrared touch controller: answers the "a", "i" and "uC"
// requests on a serial line (10-byte frames) or as bare driver packets.
//
// Freestanding on purpose: the same core runs in the host tests, in the
// Linux program that serves it on a pseudo-terminal and inside a Windows
// kernel-mode test driver. So: no heap, no exceptions, no RTTI, no virtual
// functions, no standard library beyond <cstdint>/<cstddef>, fixed arrays and
// bounded queues only. Construct it in place (ctlsim.h does that for C).
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite {

class ControllerSimulator {
 public:
  static constexpr unsigned PACKET_SIZE = 8;
  static constexpr unsigned FRAME_SIZE = 10;
  static constexpr std::uint8_t LEAD_BYTE = 0x55;
  static constexpr unsigned MAX_BEAMS_PER_AXIS = 255;
  static constexpr unsigned BEAMS_PER_RECORD = 32;
  // Requests waiting for their reply; a request beyond this is dropped and
  // counted in RequestsDropped (a real controller's input buffer is small).
  static constexpr unsigned REQUEST_QUEUE_CAPACITY = 16;
  static constexpr std::uint32_t FOREVER = 0xFFFFFFFFu;

  // Letters of the replies.
  static constexpr std::uint8_t LETTER_ACK = 'A';
  static constexpr std::uint8_t LETTER_IDENTITY = 'I';
  static constexpr std::uint8_t LETTER_TOUCH = 'T';
  // Data packet sent in place of the 'A' by a controller that never
  // acknowledges, when the reply has no data record to repeat.
  static constexpr std::uint8_t LETTER_FILLER = 'D';

  enum Axis { AXIS_X = 0, AXIS_Y = 1 };

  ControllerSimulator() { Reset(); }

  // Power-on state: 32 X and 24 Y beams, none blocked, type byte 10, DSR on,
  // no faults, empty queues, counters at zero.
  void Reset();

  // ---- The controller's make-up ------------------------------------------
  // Counts above 255 are taken as 255.
  void SetBeamCounts(unsigned x, unsigned y);
  unsigned BeamCount(Axis axis) const { return axis == AXIS_X ? m_nBeamsX : m_nBeamsY; }
  // Blocked state of beam `index` (0..254) of one axis. A beam beyond the
  // axis' current count keeps its state but is not reported. False when
  // index is above 254.
  bool SetBeamBlocked(Axis axis, unsigned index, bool blocked);
  bool IsBeamBlocked(Axis axis, unsigned index) const;
  // The same by the running number of the reply: X beams first, then Y.
  // False when beam is not below BeamCount(X) + BeamCount(Y).
  bool SetBeamBlockedAt(unsigned beam, bool blocked);
  void ClearBlockedBeams();
  // Byte 7 of the 'I' reply.
  void SetTypeByte(std::uint8_t typeByte) { m_nTypeByte = typeByte; }
  std::uint8_t TypeByte() const { return m_nTypeByte; }
  // The DSR modem line that the controller holds (the serial ports read it).
  void SetDsr(bool on) { m_bDsr = on; }
  bool Dsr() const { return m_bDsr; }

  // ---- Behaviour and faults ------------------------------------------------
  // A 'T' packet goes out before every nth packet of every reply (1: before
  // each packet, the closing 'A' included). 0: none.
  void SetTouchPacketEvery(unsigned n) { m_nTouchEvery = n; }
  // Requests are taken but never answered.
  void SetSilent(bool silent) { m_bSilent = silent; }
  // The next n requests are taken but not answered.
  void IgnoreRequests(unsigned n) { m_nIgnoreLeft = n; }
  // Replies never close with 'A': where the 'A' would go, the controller
  // keeps sending data packets (the reply's records over and over, or
  // filler packets) until the next request arrives.
  void SetNeverAcknowledge(bool never) { m_bNeverAck = never; }
  // Each reply stops after n packets ('T' packets included) and the
  // controller falls silent. FOREVER: replies are complete.
  void SetReplyCut(std::uint32_t n) { m_nReplyCut = n; }

  // Serial line only: n bytes other than 0x55 go out before every frame.
  void SetStrayBytes(std::uint32_t n) { m_nStrayBytes = n; }
  // Serial line only: every frame is preceded by a copy of itself with a
  // wrong checksum.
  void SetBadFrameBeforeEach(bool on) { m_bBadCopy = on; }
  // Serial line only: the controller sends 0x55 bytes without end in place
  // of its frames (a noisy line, or a device that is no controller). What
  // the host sends is still taken and counted, but not answered.
  void SetLeadFlood(bool on) { m_bFlood = on; }
  bool LeadFlood() const { return m_bFlood; }
  bool NeverAcknowledges() const { return m_bNeverAck; }
  // Serial line only: the next n frames go out with a wrong checksum (their
  // packets are lost to the receiver).
  void CorruptNextFrames(std::uint32_t n) { m_nCorruptLeft = n; }
  // Serial line only: the next n bytes the controller sends are lost on the
  // line (the receiver never sees them). A frame that loses a byte is cut
  // short, and the receiver reads the next frame's bytes into it.
  void DropNextBytes(std::uint32_t n) { m_nDropLeft = n; }
  // Serial line only: the next n bytes the controller sends arrive changed
  // (each XORed with GARBLE_MASK), as noise on the line changes them.
  void GarbleNextBytes(std::uint32_t n) { m_nGarbleLeft = n; }
  static constexpr std::uint8_t GARBLE_MASK = 0x21;

  // Driver only: after a packet is handed over, this many send-pending
  // queries report it pending (FOREVER: it never leaves). Default 0.
  void SetSendPendingPolls(std::uint32_t n) { m_nPendingPolls = n; }
  // Driver only: before each reply packet, this many reply-available
  // queries report none yet. Default 0.
  void SetReplyDelayPolls(std::uint32_t n) { m_nDelayPolls = n; }

  // ---- Serial line -----------------------------------------------------------
  // Bytes from the host. Frames are taken as the host's receiver takes them:
  // a 0x55 starts a frame, 8 packet bytes follow, then the checksum
  // (0xFF + sum of the 8 bytes, modulo 256). A frame with a wrong checksum is
  // dropped and counted in BadFramesReceived.
  void SerialWrite(const std::uint8_t* data, std::size_t size);
  // Bytes to the host: up to `size` of what the controller has to send now.
  // 0 means the line is silent.
  std::size_t SerialRead(std::uint8_t* data, std::size_t size);

  // ---- Driver packets (IOCTL_TOUCH_SEND_PACKET and friends) --------------
  // A packet handed over by the driver (one request).
  void DriverSendPacket(const std::uint8_t packet[PACKET_SIZE]);
  // One send-pending query: true while the last packet is still pending.
  bool DriverSendPending();
  // One reply-available query: the number of reply packets that can be
  // read now (at most 0xFFFF), 0 when none.
  std::uint16_t DriverReplyAvailable();
  // Fetches one reply packet; false (packet untouched) when there is none.
  bool DriverReceivePacket(std::uint8_t packet[PACKET_SIZE]);

  // ---- What happened ---------------------------------------------------------
  std::uint32_t RequestsReceived() const { return m_nRequests; }
  std::uint32_t RequestsDropped() const { return m_nRequestsDropped; }
  std::uint32_t BadFramesReceived() const { return m_nBadFrames; }
  // Bytes lost or changed on the line by DropNextBytes / GarbleNextBytes.
  std::uint32_t BytesDropped() const { return m_nBytesDropped; }
  std::uint32_t BytesGarbled() const { return m_nBytesGarbled; }
  std::uint32_t PacketsSent() const { return m_nPacketsSent; }
  std::uint32_t SendPendingQueries() const { return m_nPendingQueries; }
  std::uint32_t ReplyAvailableQueries() const { return m_nAvailableQueries; }
  // The last request packet taken (all zero before the first).
  const std::uint8_t* LastRequest() const { return m_lastRequest; }

  // The checksum of a serial frame: (0xFF + sum of the 8 bytes) mod 256.
  static std::uint8_t Checksum(const std::uint8_t packet[PACKET_SIZE]);
  // Number of beam-state records a reply to request 2 carries.
  unsigned StateRecordCount() const;
  // Record k of the reply to request index `index` (0 or 2); other indexes
  // and k beyond the reply give a filler packet.
  void BuildRecord(std::uint8_t index, unsigned k, std::uint8_t packet[PACKET_SIZE]) const;

 private:
  struct Reply {
    std::uint8_t command;   // 'a', 'i', 'u' (uC) or another letter
    std::uint8_t index;     // request index of "uC"
    std::uint32_t logical;  // next packet of the reply proper
    bool touchDone;         // the 'T' before packet `logical` went out
    std::uint32_t emitted;  // packets sent for this reply
    bool finished;          // closed by its 'A', or cut
  };

  void TakeRequest(const std::uint8_t packet[PACKET_SIZE]);
  // Length of the reply proper (data packets and the closing 'A').
  std::uint32_t ReplyLength(const Reply& reply) const;
  std::uint32_t PacketsLeft(const Reply& reply) const;
  // Produces the next packet the controller sends; false when silent.
  bool NextPacket(std::uint8_t packet[PACKET_SIZE]);
  bool HasPacket() const;
  void DropFinishedReplies();
  void FillSerialFrame();
  // The next byte the controller puts on the line (stray or frame byte);
  // false when it has nothing to send.
  bool NextLineByte(std::uint8_t* byte);

  // Make-up.
  unsigned m_nBeamsX;
  unsigned m_nBeamsY;
  bool m_blocked[2][MAX_BEAMS_PER_AXIS];
  std::uint8_t m_nTypeByte;
  bool m_bDsr;
  // Behaviour.
  unsigned m_nTouchEvery;
  bool m_bSilent;
  std::uint32_t m_nIgnoreLeft;
  bool m_bNeverAck;
  std::uint32_t m_nReplyCut;
  std::uint32_t m_nStrayBytes;
  bool m_bBadCopy;
  bool m_bFlood;
  std::uint32_t m_nCorruptLeft;
  std::uint32_t m_nDropLeft;
  std::uint32_t m_nGarbleLeft;
  std::uint32_t m_nPendingPolls;
  std::uint32_t m_nDelayPolls;

  // Replies waiting to go out, oldest first (a ring).
  Reply m_replies[REQUEST_QUEUE_CAPACITY];
  unsigned m_nReplyHead;
  unsigned m_nReplyCount;

  // Serial input parser.
  enum InState { HUNTING, DATA, CHECKSUM };
  InState m_inState;
  std::uint8_t m_inPacket[PACKET_SIZE];
  unsigned m_nInIndex;
  std::uint8_t m_nInSum;

  // Serial output: stray bytes still to send, then the frame bytes.
  std::uint32_t m_nStrayLeft;
  std::uint8_t m_nStrayNext;
  std::uint8_t m_outFrame[2 * FRAME_SIZE];
  unsigned m_nOutLength;
  unsigned m_nOutPosition;

  // Driver state.
  std::uint32_t m_nPendingLeft;
  std::uint32_t m_nDelayLeft;

  // Counters.
  std::uint32_t m_nRequests;
  std::uint32_t m_nRequestsDropped;
  std::uint32_t m_nBadFrames;
  std::uint32_t m_nBytesDropped;
  std::uint32_t m_nBytesGarbled;
  std::uint32_t m_nPacketsSent;
  std::uint32_t m_nPendingQueries;
  std::uint32_t m_nAvailableQueries;
  std::uint8_t m_lastRequest[PACKET_SIZE];
};

}  // namespace suite
