// A simulated infrared touch controller (freestanding core).
#include "sim/ControllerSimulator.h"

namespace suite {

namespace {

void Zero(std::uint8_t* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

void CopyPacket(std::uint8_t* to, const std::uint8_t* from) {
  for (unsigned i = 0; i < ControllerSimulator::kPacketSize; ++i) to[i] = from[i];
}

}  // namespace

void ControllerSimulator::Reset() {
  beamsX_ = 32;
  beamsY_ = 24;
  ClearBlockedBeams();
  typeByte_ = 10;
  dsr_ = true;
  touchEvery_ = 0;
  silent_ = false;
  ignoreLeft_ = 0;
  neverAck_ = false;
  replyCut_ = kForever;
  strayBytes_ = 0;
  badCopy_ = false;
  flood_ = false;
  corruptLeft_ = 0;
  dropLeft_ = 0;
  garbleLeft_ = 0;
  pendingPolls_ = 0;
  delayPolls_ = 0;
  replyHead_ = 0;
  replyCount_ = 0;
  inState_ = kHunting;
  Zero(inPacket_, kPacketSize);
  inIndex_ = 0;
  inSum_ = 0;
  strayLeft_ = 0;
  strayNext_ = 0;
  Zero(outFrame_, sizeof outFrame_);
  outLength_ = 0;
  outPosition_ = 0;
  pendingLeft_ = 0;
  delayLeft_ = 0;
  requests_ = 0;
  requestsDropped_ = 0;
  badFrames_ = 0;
  bytesDropped_ = 0;
  bytesGarbled_ = 0;
  packetsSent_ = 0;
  pendingQueries_ = 0;
  availableQueries_ = 0;
  Zero(lastRequest_, kPacketSize);
}

void ControllerSimulator::SetBeamCounts(unsigned x, unsigned y) {
  beamsX_ = x > kMaxBeamsPerAxis ? kMaxBeamsPerAxis : x;
  beamsY_ = y > kMaxBeamsPerAxis ? kMaxBeamsPerAxis : y;
}

bool ControllerSimulator::SetBeamBlocked(Axis axis, unsigned index, bool blocked) {
  if (index >= kMaxBeamsPerAxis) return false;
  blocked_[axis == kAxisX ? 0 : 1][index] = blocked;
  return true;
}

bool ControllerSimulator::IsBeamBlocked(Axis axis, unsigned index) const {
  return index < kMaxBeamsPerAxis && blocked_[axis == kAxisX ? 0 : 1][index];
}

bool ControllerSimulator::SetBeamBlockedAt(unsigned beam, bool blocked) {
  if (beam < beamsX_) return SetBeamBlocked(kAxisX, beam, blocked);
  if (beam < beamsX_ + beamsY_) return SetBeamBlocked(kAxisY, beam - beamsX_, blocked);
  return false;
}

void ControllerSimulator::ClearBlockedBeams() {
  for (unsigned axis = 0; axis < 2; ++axis) {
    for (unsigned i = 0; i < kMaxBeamsPerAxis; ++i) blocked_[axis][i] = false;
  }
}

std::uint8_t ControllerSimulator::Checksum(const std::uint8_t packet[kPacketSize]) {
  std::uint8_t sum = 0xFF;
  for (unsigned i = 0; i < kPacketSize; ++i) sum = static_cast<std::uint8_t>(sum + packet[i]);
  return sum;
}

unsigned ControllerSimulator::StateRecordCount() const {
  return (beamsX_ + beamsY_ + kBeamsPerRecord - 1) / kBeamsPerRecord;
}

void ControllerSimulator::BuildRecord(std::uint8_t index, unsigned k, std::uint8_t packet[kPacketSize]) const {
  Zero(packet, kPacketSize);
  if (index == 0 && k == 0) {
    packet[0] = 'u';
    packet[1] = 'C';
    packet[2] = index;
    packet[3] = static_cast<std::uint8_t>(beamsX_);
    packet[4] = static_cast<std::uint8_t>(beamsY_);
    return;
  }
  if (index == 2 && k < StateRecordCount()) {
    packet[0] = 'u';
    packet[1] = 'C';
    packet[2] = index;
    unsigned total = beamsX_ + beamsY_;
    for (unsigned b = k * kBeamsPerRecord; b < total && b < (k + 1) * kBeamsPerRecord; ++b) {
      bool blocked = b < beamsX_ ? blocked_[0][b] : blocked_[1][b - beamsX_];
      if (blocked) packet[3 + (b % kBeamsPerRecord) / 8] |= static_cast<std::uint8_t>(0x80u >> (b % 8));
    }
    return;
  }
  packet[0] = kLetterFiller;
}

void ControllerSimulator::TakeRequest(const std::uint8_t packet[kPacketSize]) {
  ++requests_;
  CopyPacket(lastRequest_, packet);
  if (silent_ || flood_) return;
  if (ignoreLeft_ > 0) {
    --ignoreLeft_;
    return;
  }
  // A controller that never acknowledges streams its last reply until a new
  // request comes; the new request ends that stream.
  if (neverAck_) replyCount_ = 0;
  if (replyCount_ == kRequestQueueCapacity) {
    ++requestsDropped_;
    return;
  }
  Reply& reply = replies_[(replyHead_ + replyCount_) % kRequestQueueCapacity];
  reply.command = packet[0];
  reply.index = packet[0] == 'u' && packet[1] == 'C' ? packet[2] : 0;
  if (packet[0] == 'u' && packet[1] != 'C') reply.command = 0;  // an unknown command: just 'A'
  reply.logical = 0;
  reply.touchDone = false;
  reply.emitted = 0;
  reply.finished = false;
  ++replyCount_;
}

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
  std::uint32_t total = kForever;
  if (!neverAck_) {
    std::uint32_t length = ReplyLength(reply);
    total = length;
    if (touchEvery_ > 0) total += (length + touchEvery_ - 1) / touchEvery_;
  }
  if (replyCut_ < total) total = replyCut_;
  if (total == kForever) return kForever;
  return reply.emitted < total ? total - reply.emitted : 0;
}

bool ControllerSimulator::HasPacket() const {
  for (unsigned i = 0; i < replyCount_; ++i) {
    if (PacketsLeft(replies_[(replyHead_ + i) % kRequestQueueCapacity]) > 0) return true;
  }
  return false;
}

void ControllerSimulator::DropFinishedReplies() {
  while (replyCount_ > 0 && PacketsLeft(replies_[replyHead_]) == 0) {
    replyHead_ = (replyHead_ + 1) % kRequestQueueCapacity;
    --replyCount_;
  }
}

bool ControllerSimulator::NextPacket(std::uint8_t packet[kPacketSize]) {
  DropFinishedReplies();
  if (replyCount_ == 0) return false;
  Reply& reply = replies_[replyHead_];
  ++reply.emitted;
  ++packetsSent_;
  Zero(packet, kPacketSize);
  if (touchEvery_ > 0 && reply.logical % touchEvery_ == 0 && !reply.touchDone) {
    reply.touchDone = true;
    packet[0] = kLetterTouch;
    packet[1] = static_cast<std::uint8_t>(reply.logical);
  } else {
    std::uint32_t k = reply.logical++;
    reply.touchDone = false;
    std::uint32_t data = ReplyLength(reply) - 1;
    if (k < data && reply.command == 'i') {
      packet[0] = kLetterIdentity;
      packet[7] = typeByte_;
    } else if (k < data) {
      BuildRecord(reply.index, k, packet);
    } else if (!neverAck_) {
      packet[0] = kLetterAck;
      reply.finished = true;
    } else if (reply.command == 'u' && data > 0) {
      // Where the 'A' would go: data packets for ever.
      BuildRecord(reply.index, k % data, packet);
    } else {
      packet[0] = kLetterFiller;
    }
  }
  // A reply that is over stays over, whatever is set up later.
  if (PacketsLeft(reply) == 0) reply.finished = true;
  DropFinishedReplies();
  return true;
}

void ControllerSimulator::SerialWrite(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t byte = data[i];
    switch (inState_) {
      case kHunting:
        if (byte == kLeadByte) {
          inState_ = kData;
          inIndex_ = 0;
          inSum_ = 0xFF;
        }
        break;
      case kData:
        inPacket_[inIndex_++] = byte;
        inSum_ = static_cast<std::uint8_t>(inSum_ + byte);
        if (inIndex_ == kPacketSize) inState_ = kChecksum;
        break;
      case kChecksum:
        if (byte == inSum_) {
          TakeRequest(inPacket_);
        } else {
          ++badFrames_;
        }
        inState_ = kHunting;
        break;
    }
  }
}

void ControllerSimulator::FillSerialFrame() {
  std::uint8_t packet[kPacketSize];
  outLength_ = 0;
  outPosition_ = 0;
  if (!NextPacket(packet)) return;
  std::uint8_t sum = Checksum(packet);
  if (badCopy_) {
    outFrame_[outLength_++] = kLeadByte;
    for (unsigned i = 0; i < kPacketSize; ++i) outFrame_[outLength_++] = packet[i];
    outFrame_[outLength_++] = static_cast<std::uint8_t>(sum + 1);
  }
  outFrame_[outLength_++] = kLeadByte;
  for (unsigned i = 0; i < kPacketSize; ++i) outFrame_[outLength_++] = packet[i];
  if (corruptLeft_ > 0) {
    --corruptLeft_;
    sum = static_cast<std::uint8_t>(sum + 1);
  }
  outFrame_[outLength_++] = sum;
  strayLeft_ = strayBytes_;
}

bool ControllerSimulator::NextLineByte(std::uint8_t* byte) {
  for (;;) {
    if (strayLeft_ > 0) {
      if (strayNext_ == kLeadByte) ++strayNext_;
      *byte = strayNext_++;
      --strayLeft_;
      return true;
    }
    if (outPosition_ < outLength_) {
      *byte = outFrame_[outPosition_++];
      return true;
    }
    FillSerialFrame();
    if (outLength_ == 0) return false;
  }
}

std::size_t ControllerSimulator::SerialRead(std::uint8_t* data, std::size_t size) {
  if (flood_) {
    for (std::size_t i = 0; i < size; ++i) data[i] = kLeadByte;
    return size;
  }
  std::size_t n = 0;
  std::uint8_t byte;
  while (n < size && NextLineByte(&byte)) {
    if (dropLeft_ > 0) {
      --dropLeft_;
      ++bytesDropped_;
      continue;
    }
    if (garbleLeft_ > 0) {
      --garbleLeft_;
      ++bytesGarbled_;
      byte = static_cast<std::uint8_t>(byte ^ kGarbleMask);
    }
    data[n++] = byte;
  }
  return n;
}

void ControllerSimulator::DriverSendPacket(const std::uint8_t packet[kPacketSize]) {
  TakeRequest(packet);
  pendingLeft_ = pendingPolls_;
  delayLeft_ = delayPolls_;
}

bool ControllerSimulator::DriverSendPending() {
  ++pendingQueries_;
  if (pendingLeft_ == 0) return false;
  if (pendingLeft_ != kForever) --pendingLeft_;
  return true;
}

std::uint16_t ControllerSimulator::DriverReplyAvailable() {
  ++availableQueries_;
  if (!HasPacket()) return 0;
  if (delayLeft_ > 0) {
    if (delayLeft_ != kForever) --delayLeft_;
    return 0;
  }
  std::uint32_t count = 0;
  for (unsigned i = 0; i < replyCount_ && count < 0xFFFF; ++i) {
    std::uint32_t left = PacketsLeft(replies_[(replyHead_ + i) % kRequestQueueCapacity]);
    count = left >= 0xFFFF - count ? 0xFFFF : count + left;
  }
  return static_cast<std::uint16_t>(count);
}

bool ControllerSimulator::DriverReceivePacket(std::uint8_t packet[kPacketSize]) {
  std::uint8_t next[kPacketSize];
  if (!NextPacket(next)) return false;
  CopyPacket(packet, next);
  delayLeft_ = delayPolls_;
  return true;
}

}  // namespace suite
