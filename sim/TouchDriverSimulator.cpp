// A simulated touch driver device (freestanding).
#include "sim/TouchDriverSimulator.h"

#include "platform/LittleEndian.h"

namespace suite {

namespace {

constexpr std::uint32_t kCodes[TouchDriverSimulator::kCodeCount] = {
    TouchDriverSimulator::kGetVersion,  TouchDriverSimulator::kSetAccess,      TouchDriverSimulator::kEnumScreens,
    TouchDriverSimulator::kSendPending, TouchDriverSimulator::kReplyAvailable, TouchDriverSimulator::kBegin,
    TouchDriverSimulator::kSetMode,     TouchDriverSimulator::kGetMode,        TouchDriverSimulator::kSendPacket,
    TouchDriverSimulator::kReceivePacket};
constexpr std::uint32_t kSizes[TouchDriverSimulator::kCodeCount] = {92, 24, 308, 24, 24, 20, 24, 24, 28, 28};

constexpr std::size_t kResult = 8;
constexpr std::size_t kScreen = 12;
constexpr std::size_t kPayload = 20;
constexpr std::size_t kData = 32;
constexpr std::size_t kText = 288;

}  // namespace

void TouchDriverSimulator::Reset() {
  version_ = 12;
  returnValue_ = 0;
  for (unsigned i = 0; i < kMaxScreens; ++i) {
    Screen& s = screens_[i];
    s.number = static_cast<std::uint16_t>(0x10 + i);
    s.values[0] = s.values[1] = s.values[2] = 0;
    for (unsigned k = 0; k < kTextSize; ++k) s.text[k] = 0;
    s.textLength = 0;
    s.mode = 0;
    s.begins = 0;
  }
  screenCount_ = 1;
  enumReplySize_ = 308;
  for (unsigned i = 0; i < kCodeCount; ++i) {
    failError_[i] = 0;
    failLeft_[i] = 0;
    requests_[i] = 0;
  }
  access_ = 0;
  accessCount_ = 0;
}

unsigned TouchDriverSimulator::CodeIndex(std::uint32_t code) {
  for (unsigned i = 0; i < kCodeCount; ++i) {
    if (kCodes[i] == code) return i;
  }
  return kCodeCount;
}

std::uint32_t TouchDriverSimulator::BufferSize(std::uint32_t code) {
  unsigned i = CodeIndex(code);
  return i < kCodeCount ? kSizes[i] : 0;
}

std::uint32_t TouchDriverSimulator::Requests(std::uint32_t code) const {
  unsigned i = CodeIndex(code);
  return i < kCodeCount ? requests_[i] : 0;
}

void TouchDriverSimulator::SetScreenCount(unsigned count) {
  screenCount_ = count > kMaxScreens ? kMaxScreens : count;
}

bool TouchDriverSimulator::SetScreenNumber(unsigned screen, std::uint16_t number) {
  if (screen >= kMaxScreens) return false;
  screens_[screen].number = number;
  return true;
}

bool TouchDriverSimulator::SetScreenValues(unsigned screen, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  if (screen >= kMaxScreens) return false;
  screens_[screen].values[0] = a;
  screens_[screen].values[1] = b;
  screens_[screen].values[2] = c;
  return true;
}

bool TouchDriverSimulator::SetScreenText(unsigned screen, const char* text, std::size_t length) {
  if (screen >= kMaxScreens || length > kTextSize) return false;
  Screen& s = screens_[screen];
  for (unsigned k = 0; k < kTextSize; ++k) s.text[k] = k < length ? text[k] : 0;
  s.textLength = static_cast<std::uint8_t>(length);
  return true;
}

bool TouchDriverSimulator::SetScreenMode(unsigned screen, std::uint8_t mode) {
  if (screen >= kMaxScreens) return false;
  screens_[screen].mode = mode;
  return true;
}

bool TouchDriverSimulator::FailCode(std::uint32_t code, std::uint32_t error, std::uint32_t times) {
  unsigned i = CodeIndex(code);
  if (i == kCodeCount) return false;
  failError_[i] = error;
  failLeft_[i] = times;
  return true;
}

unsigned TouchDriverSimulator::FindScreen(const std::uint8_t* buffer) const {
  std::uint16_t number = GetLe16(buffer, kScreen);
  for (unsigned i = 0; i < screenCount_; ++i) {
    if (screens_[i].number == number) return i;
  }
  return kMaxScreens;
}

std::uint32_t TouchDriverSimulator::Control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t size,
                                            std::uint32_t* returned) {
  *returned = 0;
  unsigned c = CodeIndex(code);
  if (c == kCodeCount) return kErrorInvalidFunction;
  ++requests_[c];
  if (failLeft_[c] > 0) {
    if (failLeft_[c] != kForever) --failLeft_[c];
    return failError_[c];
  }
  if (buffer == nullptr || size != kSizes[c]) return kErrorInvalidParameter;

  switch (code) {
    case kGetVersion:
      PutLe16(buffer, 0, version_);
      PutLe32(buffer, kResult, returnValue_);
      *returned = size;
      return 0;
    case kSetAccess:
      access_ = GetLe32(buffer, kPayload);
      ++accessCount_;
      *returned = size;
      return 0;
    case kEnumScreens: {
      unsigned index = GetLe16(buffer, kScreen);
      if (index >= screenCount_) {
        PutLe32(buffer, kResult, 1);
      } else {
        const Screen& s = screens_[index];
        PutLe32(buffer, kResult, 0);
        PutLe16(buffer, kScreen, s.number);
        for (unsigned k = 0; k < 3; ++k) PutLe32(buffer, kPayload + 4 * k, s.values[k]);
        // A data block that tells screens apart: byte k of screen i is i + k.
        for (unsigned k = 0; k < 256; ++k) buffer[kData + k] = static_cast<std::uint8_t>(index + k);
        for (unsigned k = 0; k < kTextSize; ++k) buffer[kText + k] = static_cast<std::uint8_t>(s.text[k]);
      }
      *returned = enumReplySize_;
      return 0;
    }
    default:
      break;
  }

  // Requests to one screen.
  unsigned screen = FindScreen(buffer);
  if (screen == kMaxScreens) return kErrorInvalidParameter;
  switch (code) {
    case kSendPending:
      buffer[kPayload] = controller_.DriverSendPending() ? 1 : 0;
      break;
    case kReplyAvailable:
      PutLe16(buffer, kPayload, controller_.DriverReplyAvailable());
      break;
    case kBegin:
      ++screens_[screen].begins;
      break;
    case kSetMode:
      screens_[screen].mode = buffer[kPayload];
      break;
    case kGetMode:
      buffer[kPayload] = screens_[screen].mode;
      break;
    case kSendPacket:
      controller_.DriverSendPacket(buffer + kPayload);
      break;
    case kReceivePacket:
      if (!controller_.DriverReceivePacket(buffer + kPayload)) return kErrorGenFailure;
      break;
    default:
      return kErrorInvalidFunction;
  }
  *returned = size;
  return 0;
}

}  // namespace suite
