// A simulated infrared touch controller (freestanding core).
#include "sim/ControllerSimulator.h"

namespace suite {

namespace {

// A hand-written loop, because the simulator uses nothing of the standard library beyond <cstdint>
// and <cstddef>.
void Zero(std::uint8_t* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

// Copies exactly PACKET_SIZE (8) bytes.
void CopyPacket(std::uint8_t* to, const std::uint8_t* from) {
  for (unsigned i = 0; i < ControllerSimulator::PACKET_SIZE; ++i) to[i] = from[i];
}

}  // namespace

// Clears the settings, the reply ring, the serial parser, the pending output and the counters.
void ControllerSimulator::Reset() {
  m_nBeamsX = 32;
  m_nBeamsY = 24;
  ClearBlockedBeams();
  m_nTypeByte = 10;
  m_bDsr = true;
  m_nTouchEvery = 0;
  m_bSilent = false;
  m_nIgnoreLeft = 0;
  m_bNeverAck = false;
  m_nReplyCut = FOREVER;
  m_nStrayBytes = 0;
  m_bBadCopy = false;
  m_bFlood = false;
  m_nCorruptLeft = 0;
  m_nDropLeft = 0;
  m_nGarbleLeft = 0;
  m_nPendingPolls = 0;
  m_nDelayPolls = 0;
  m_nReplyHead = 0;
  m_nReplyCount = 0;
  // Any half-received frame is thrown away.
  m_inState = HUNTING;
  Zero(m_inPacket, PACKET_SIZE);
  m_nInIndex = 0;
  m_nInSum = 0;
  m_nStrayLeft = 0;
  m_nStrayNext = 0;
  Zero(m_outFrame, sizeof m_outFrame);
  m_nOutLength = 0;
  m_nOutPosition = 0;
  m_nPendingLeft = 0;
  m_nDelayLeft = 0;
  m_nRequests = 0;
  m_nRequestsDropped = 0;
  m_nBadFrames = 0;
  m_nBytesDropped = 0;
  m_nBytesGarbled = 0;
  m_nPacketsSent = 0;
  m_nPendingQueries = 0;
  m_nAvailableQueries = 0;
  Zero(m_lastRequest, PACKET_SIZE);
}

void ControllerSimulator::SetBeamCounts(unsigned x, unsigned y) {
  // A value of 300 becomes 255. Blocked states beyond a smaller count are kept.
  m_nBeamsX = x > MAX_BEAMS_PER_AXIS ? MAX_BEAMS_PER_AXIS : x;
  m_nBeamsY = y > MAX_BEAMS_PER_AXIS ? MAX_BEAMS_PER_AXIS : y;
}

bool ControllerSimulator::SetBeamBlocked(Axis axis, unsigned index, bool blocked) {
  if (index >= MAX_BEAMS_PER_AXIS) return false;
  // AXIS_X uses row 0 and any other value uses row 1.
  m_blocked[axis == AXIS_X ? 0 : 1][index] = blocked;
  return true;
}

bool ControllerSimulator::IsBeamBlocked(Axis axis, unsigned index) const {
  return index < MAX_BEAMS_PER_AXIS && m_blocked[axis == AXIS_X ? 0 : 1][index];
}

bool ControllerSimulator::SetBeamBlockedAt(unsigned beam, bool blocked) {
  // With 32 X beams and 24 Y beams, beam 40 is Y beam 8, and beam 56 or above is refused.
  if (beam < m_nBeamsX) return SetBeamBlocked(AXIS_X, beam, blocked);
  if (beam < m_nBeamsX + m_nBeamsY) return SetBeamBlocked(AXIS_Y, beam - m_nBeamsX, blocked);
  return false;
}

void ControllerSimulator::ClearBlockedBeams() {
  for (unsigned axis = 0; axis < 2; ++axis) {
    for (unsigned i = 0; i < MAX_BEAMS_PER_AXIS; ++i) m_blocked[axis][i] = false;
  }
}

std::uint8_t ControllerSimulator::Checksum(const std::uint8_t packet[PACKET_SIZE]) {
  // Starting at 0xFF: a packet of 0x61 followed by seven zero bytes gives 0x160 mod 256 = 0x60.
  std::uint8_t sum = 0xFF;
  for (unsigned i = 0; i < PACKET_SIZE; ++i) sum = static_cast<std::uint8_t>(sum + packet[i]);
  return sum;
}

unsigned ControllerSimulator::StateRecordCount() const {
  // Ceiling division: 32 + 24 = 56 beams need (56 + 31) / 32 = 2 records, and no beams at all need
  // 0.
  return (m_nBeamsX + m_nBeamsY + BEAMS_PER_RECORD - 1) / BEAMS_PER_RECORD;
}

void ControllerSimulator::BuildRecord(std::uint8_t index, unsigned k, std::uint8_t packet[PACKET_SIZE]) const {
  Zero(packet, PACKET_SIZE);
  // Record 0 of request 0 carries the two beam counts after the 'u', 'C' and index bytes.
  if (index == 0 && k == 0) {
    packet[0] = 'u';
    packet[1] = 'C';
    packet[2] = index;
    packet[3] = static_cast<std::uint8_t>(m_nBeamsX);
    packet[4] = static_cast<std::uint8_t>(m_nBeamsY);
    return;
  }
  if (index == 2 && k < StateRecordCount()) {
    packet[0] = 'u';
    packet[1] = 'C';
    packet[2] = index;
    unsigned total = m_nBeamsX + m_nBeamsY;
    // Each record holds 32 beams in bytes 3 to 6, high bit first, with X beams before Y beams.
    // Beam 33 is in record 1, byte 3, bit 0x40.
    for (unsigned b = k * BEAMS_PER_RECORD; b < total && b < (k + 1) * BEAMS_PER_RECORD; ++b) {
      bool blocked = b < m_nBeamsX ? m_blocked[0][b] : m_blocked[1][b - m_nBeamsX];
      if (blocked) packet[3 + (b % BEAMS_PER_RECORD) / 8] |= static_cast<std::uint8_t>(0x80u >> (b % 8));
    }
    return;
  }
  packet[0] = LETTER_FILLER;
}

void ControllerSimulator::TakeRequest(const std::uint8_t packet[PACKET_SIZE]) {
  // The request is counted and kept as the last request even when it will not be answered.
  ++m_nRequests;
  CopyPacket(m_lastRequest, packet);
  if (m_bSilent || m_bFlood) return;
  if (m_nIgnoreLeft > 0) {
    --m_nIgnoreLeft;
    return;
  }
  // A controller that never acknowledges streams its last reply until a new
  // request comes; the new request ends that stream.
  if (m_bNeverAck) m_nReplyCount = 0;
  // A full ring drops the new request, not an older one.
  if (m_nReplyCount == REQUEST_QUEUE_CAPACITY) {
    ++m_nRequestsDropped;
    return;
  }
  // The next free slot after the oldest waiting reply.
  Reply& reply = m_replies[(m_nReplyHead + m_nReplyCount) % REQUEST_QUEUE_CAPACITY];
  reply.command = packet[0];
  reply.index = packet[0] == 'u' && packet[1] == 'C' ? packet[2] : 0;
  if (packet[0] == 'u' && packet[1] != 'C') reply.command = 0;  // an unknown command: just 'A'
  reply.logical = 0;
  reply.touchDone = false;
  reply.emitted = 0;
  reply.finished = false;
  ++m_nReplyCount;
}

// 'i' gives the identity packet plus the 'A'. "uC" with index 0 gives one record plus the 'A'.
// With index 2 and 56 beams it gives 2 records plus the 'A', so 3. Anything else, 'a' included,
// gives only the 'A'.
std::uint32_t ControllerSimulator::ReplyLength(const Reply& reply) const {
  switch (reply.command) {
    case 'i':
      return 2;
    case 'u':
      if (reply.index == 0) return 2;
      if (reply.index == 2) return StateRecordCount() + 1;
      return 1;
    default:
      return 1;
  }
}

std::uint32_t ControllerSimulator::PacketsLeft(const Reply& reply) const {
  if (reply.finished) return 0;
  std::uint32_t total = FOREVER;
  if (!m_bNeverAck) {
    std::uint32_t length = ReplyLength(reply);
    total = length;
    // One 'T' goes before every nth packet: a length of 3 with n = 2 adds 2, for 5 packets in all.
    if (m_nTouchEvery > 0) total += (length + m_nTouchEvery - 1) / m_nTouchEvery;
  }
  // The cut counts every packet sent, the 'T' packets included. Without a cut, a controller that
  // never acknowledges has no end.
  if (m_nReplyCut < total) total = m_nReplyCut;
  if (total == FOREVER) return FOREVER;
  return reply.emitted < total ? total - reply.emitted : 0;
}

bool ControllerSimulator::HasPacket() const {
  for (unsigned i = 0; i < m_nReplyCount; ++i) {
    if (PacketsLeft(m_replies[(m_nReplyHead + i) % REQUEST_QUEUE_CAPACITY]) > 0) return true;
  }
  return false;
}

void ControllerSimulator::DropFinishedReplies() {
  // Only the head is dropped. A later reply leaves the ring once every reply ahead of it is done.
  while (m_nReplyCount > 0 && PacketsLeft(m_replies[m_nReplyHead]) == 0) {
    m_nReplyHead = (m_nReplyHead + 1) % REQUEST_QUEUE_CAPACITY;
    --m_nReplyCount;
  }
}

bool ControllerSimulator::NextPacket(std::uint8_t packet[PACKET_SIZE]) {
  DropFinishedReplies();
  if (m_nReplyCount == 0) return false;
  Reply& reply = m_replies[m_nReplyHead];
  ++reply.emitted;
  ++m_nPacketsSent;
  Zero(packet, PACKET_SIZE);
  // touchDone keeps the 'T' from being sent twice before the same logical packet.
  if (m_nTouchEvery > 0 && reply.logical % m_nTouchEvery == 0 && !reply.touchDone) {
    reply.touchDone = true;
    packet[0] = LETTER_TOUCH;
    // The 'T' carries the number of the logical packet that follows it.
    packet[1] = static_cast<std::uint8_t>(reply.logical);
  } else {
    std::uint32_t k = reply.logical++;
    reply.touchDone = false;
    std::uint32_t data = ReplyLength(reply) - 1;
    if (k < data && reply.command == 'i') {
      packet[0] = LETTER_IDENTITY;
      packet[7] = m_nTypeByte;
    } else if (k < data) {
      BuildRecord(reply.index, k, packet);
    } else if (!m_bNeverAck) {
      packet[0] = LETTER_ACK;
      reply.finished = true;
    } else if (reply.command == 'u' && data > 0) {
      // Where the 'A' would go: data packets for ever.
      BuildRecord(reply.index, k % data, packet);
    } else {
      packet[0] = LETTER_FILLER;
    }
  }
  // A reply that is over stays over, whatever is set up later.
  if (PacketsLeft(reply) == 0) reply.finished = true;
  // Lets HasPacket and the next call start at the next reply at once.
  DropFinishedReplies();
  return true;
}

// The parser's state lasts between calls, so a frame may arrive split over several writes.
void ControllerSimulator::SerialWrite(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t byte = data[i];
    switch (m_inState) {
      case HUNTING:
        // In HUNTING every byte other than 0x55 is skipped. Once a frame has started, a 0x55
        // counts as data.
        if (byte == LEAD_BYTE) {
          m_inState = DATA;
          m_nInIndex = 0;
          m_nInSum = 0xFF;
        }
        break;
      case DATA:
        m_inPacket[m_nInIndex++] = byte;
        m_nInSum = static_cast<std::uint8_t>(m_nInSum + byte);
        if (m_nInIndex == PACKET_SIZE) m_inState = CHECKSUM;
        break;
      case CHECKSUM:
        // The running sum started at 0xFF, so it matches Checksum.
        if (byte == m_nInSum) {
          TakeRequest(m_inPacket);
        } else {
          ++m_nBadFrames;
        }
        // A failed checksum byte is not looked at again as a possible lead byte.
        m_inState = HUNTING;
        break;
    }
  }
}

// A frame is 0x55, the 8 packet bytes and the checksum, 10 bytes in all. With the bad copy in
// front it is 20, which fills m_outFrame.
void ControllerSimulator::FillSerialFrame() {
  std::uint8_t packet[PACKET_SIZE];
  m_nOutLength = 0;
  m_nOutPosition = 0;
  if (!NextPacket(packet)) return;
  std::uint8_t sum = Checksum(packet);
  if (m_bBadCopy) {
    m_outFrame[m_nOutLength++] = LEAD_BYTE;
    for (unsigned i = 0; i < PACKET_SIZE; ++i) m_outFrame[m_nOutLength++] = packet[i];
    m_outFrame[m_nOutLength++] = static_cast<std::uint8_t>(sum + 1);
  }
  m_outFrame[m_nOutLength++] = LEAD_BYTE;
  for (unsigned i = 0; i < PACKET_SIZE; ++i) m_outFrame[m_nOutLength++] = packet[i];
  if (m_nCorruptLeft > 0) {
    --m_nCorruptLeft;
    sum = static_cast<std::uint8_t>(sum + 1);
  }
  m_outFrame[m_nOutLength++] = sum;
  // Armed after the frame is built. NextLineByte sends the stray bytes first, so they go out ahead
  // of this frame.
  m_nStrayLeft = m_nStrayBytes;
}

bool ControllerSimulator::NextLineByte(std::uint8_t* byte) {
  for (;;) {
    if (m_nStrayLeft > 0) {
      // Skipping 0x55 keeps a stray byte from starting a frame. The values count up and wrap from
      // 0xFF to 0x00.
      if (m_nStrayNext == LEAD_BYTE) ++m_nStrayNext;
      *byte = m_nStrayNext++;
      --m_nStrayLeft;
      return true;
    }
    if (m_nOutPosition < m_nOutLength) {
      *byte = m_outFrame[m_nOutPosition++];
      return true;
    }
    // Once a frame is spent, the next packet is framed. A length of 0 means there is no packet.
    FillSerialFrame();
    if (m_nOutLength == 0) return false;
  }
}

std::size_t ControllerSimulator::SerialRead(std::uint8_t* data, std::size_t size) {
  if (m_bFlood) {
    // Flooding never takes from the reply ring.
    for (std::size_t i = 0; i < size; ++i) data[i] = LEAD_BYTE;
    return size;
  }
  std::size_t n = 0;
  std::uint8_t byte;
  while (n < size && NextLineByte(&byte)) {
    // A dropped byte does not use up the garble count. Stray bytes can be dropped or garbled as
    // well.
    if (m_nDropLeft > 0) {
      --m_nDropLeft;
      ++m_nBytesDropped;
      continue;
    }
    if (m_nGarbleLeft > 0) {
      --m_nGarbleLeft;
      ++m_nBytesGarbled;
      // 0x55 arrives as 0x74.
      byte = static_cast<std::uint8_t>(byte ^ GARBLE_MASK);
    }
    data[n++] = byte;
  }
  return n;
}

void ControllerSimulator::DriverSendPacket(const std::uint8_t packet[PACKET_SIZE]) {
  TakeRequest(packet);
  // Each handed-over packet starts the pending and delay counts again.
  m_nPendingLeft = m_nPendingPolls;
  m_nDelayLeft = m_nDelayPolls;
}

bool ControllerSimulator::DriverSendPending() {
  ++m_nPendingQueries;
  if (m_nPendingLeft == 0) return false;
  // FOREVER is never counted down, so the packet stays pending.
  if (m_nPendingLeft != FOREVER) --m_nPendingLeft;
  return true;
}

std::uint16_t ControllerSimulator::DriverReplyAvailable() {
  ++m_nAvailableQueries;
  if (!HasPacket()) return 0;
  // The delay counts down only while there is a packet to report.
  if (m_nDelayLeft > 0) {
    if (m_nDelayLeft != FOREVER) --m_nDelayLeft;
    return 0;
  }
  std::uint32_t count = 0;
  for (unsigned i = 0; i < m_nReplyCount && count < 0xFFFF; ++i) {
    std::uint32_t left = PacketsLeft(m_replies[(m_nReplyHead + i) % REQUEST_QUEUE_CAPACITY]);
    // The sum stops at 0xFFFF. A reply with no end, as from a controller that never acknowledges,
    // reports 0xFFFF.
    count = left >= 0xFFFF - count ? 0xFFFF : count + left;
  }
  return static_cast<std::uint16_t>(count);
}

bool ControllerSimulator::DriverReceivePacket(std::uint8_t packet[PACKET_SIZE]) {
  std::uint8_t next[PACKET_SIZE];
  if (!NextPacket(next)) return false;
  CopyPacket(packet, next);
  // Starts the delay again, so the next reply-available queries report none before the following
  // packet.
  m_nDelayLeft = m_nDelayPolls;
  return true;
}

}  // namespace suite
