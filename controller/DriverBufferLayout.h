// The request buffers of the touch driver's control interface, laid out as
// structures: one buffer per request, the same buffer passed as input and
// output of DeviceIoControl (METHOD_BUFFERED), little-endian. The code fills
// and reads the buffers as bytes at the offsets of TouchDriver.h, and the
// simulated driver (sim/TouchDriverSimulator, behind the test driver) has
// figures of its own; both assert at compile time that their figures are
// these. Every field has a fixed width and lies at its natural alignment, so
// no build (i686, x86_64, host) pads or moves one: each build checks it.
// Freestanding, like the simulator that includes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite {
namespace driver_buffer {

// The head every buffer starts with.
struct Head {
  std::uint16_t version;       // interface version
  std::uint16_t versionAgain;  // interface version again
  std::uint32_t reserved4;
  std::uint32_t result;  // version request: the driver's return value; enumeration: end marker
  std::uint16_t screen;  // enumeration: index of the screen asked for, then its number; else the number
  std::uint16_t reserved14;
  std::uint32_t reserved16;
};

struct Version {  // IOCTL_TOUCH_GET_VERSION
  Head head;
  std::uint8_t reserved20[72];
};

struct Access {  // IOCTL_TOUCH_SET_ACCESS
  Head head;
  std::uint32_t value;
};

struct Enumeration {  // IOCTL_TOUCH_ENUM_SCREENS
  Head head;
  std::uint32_t values[3];
  std::uint8_t data[256];
  char text[20];  // NUL-terminated when shorter, to the end of the buffer
};

struct Begin {  // IOCTL_TOUCH_BEGIN: the head alone
  Head head;
};

struct ByteValue {  // IOCTL_TOUCH_SEND_PENDING, IOCTL_TOUCH_SET_MODE, IOCTL_TOUCH_GET_MODE
  Head head;
  std::uint8_t value;
  std::uint8_t reserved21[3];
};

struct Count {  // IOCTL_TOUCH_REPLY_AVAILABLE
  Head head;
  std::uint16_t count;
  std::uint16_t reserved22;
};

struct Packet {  // IOCTL_TOUCH_SEND_PACKET, IOCTL_TOUCH_RECEIVE_PACKET
  Head head;
  std::uint8_t bytes[8];
};

static_assert(offsetof(Head, version) == 0 && offsetof(Head, versionAgain) == 2 && offsetof(Head, result) == 8 &&
                  offsetof(Head, screen) == 12 && sizeof(Head) == 20,
              "the head: versions at 0 and 2, result at 8, screen at 12, payload from 20");
static_assert(sizeof(Version) == 92, "version request");
static_assert(offsetof(Access, value) == 20 && sizeof(Access) == 24, "access request");
static_assert(offsetof(Enumeration, values) == 20 && offsetof(Enumeration, data) == 32 &&
                  offsetof(Enumeration, text) == 288 && sizeof(Enumeration) == 308,
              "enumeration: values at 20, data at 32, text at 288 to the end (308)");
static_assert(sizeof(Begin) == 20, "begin request");
static_assert(offsetof(ByteValue, value) == 20 && sizeof(ByteValue) == 24, "pending and mode requests");
static_assert(offsetof(Count, count) == 20 && sizeof(Count) == 24, "reply-available request");
static_assert(offsetof(Packet, bytes) == 20 && sizeof(Packet) == 28, "packet requests");

}  // namespace driver_buffer
}  // namespace suite
