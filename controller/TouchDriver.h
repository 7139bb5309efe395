// The touch driver as the monitor reaches it: its two devices, the table of
// screens they report, the per-screen control requests and the packets
// carried through screen 0. One object per program, shared by every link.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/ControllerPacket.h"
#include "controller/DriverBufferLayout.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/DeviceIo.h"
#include "platform/Handle.h"

namespace suite {

constexpr std::uint16_t DRIVER_INTERFACE_VERSION = 12;
constexpr std::size_t MAX_DRIVER_SCREENS = 16;
constexpr std::size_t SCREEN_DESCRIPTOR_SIZE = 552;

// Result codes of the module: 0 success; 2 no device, no screen or index out
// of range; anything else the system's error code of a failed request.
constexpr std::uint32_t DRIVER_OK = 0;
constexpr std::uint32_t DRIVER_NOT_FOUND = 2;

// Access values of IOCTL_TOUCH_SET_ACCESS.
constexpr std::uint32_t DRIVER_ACCESS_RELEASED = 1;  // the monitor gave the controller back
constexpr std::uint32_t DRIVER_ACCESS_MONITOR = 2;   // the monitor uses the controller

// Control codes: device type 0x9C40, FILE_ANY_ACCESS, METHOD_BUFFERED.
constexpr std::uint32_t IOCTL_TOUCH_GET_VERSION = 0x9C40243C;
constexpr std::uint32_t IOCTL_TOUCH_SET_ACCESS = 0x9C402438;
constexpr std::uint32_t IOCTL_TOUCH_ENUM_SCREENS = 0x9C402400;
constexpr std::uint32_t IOCTL_TOUCH_SEND_PENDING = 0x9C402010;
constexpr std::uint32_t IOCTL_TOUCH_REPLY_AVAILABLE = 0x9C402014;
constexpr std::uint32_t IOCTL_TOUCH_BEGIN = 0x9C402018;
constexpr std::uint32_t IOCTL_TOUCH_SET_MODE = 0x9C40201C;
constexpr std::uint32_t IOCTL_TOUCH_GET_MODE = 0x9C402020;
constexpr std::uint32_t IOCTL_TOUCH_SEND_PACKET = 0x9C402024;
constexpr std::uint32_t IOCTL_TOUCH_RECEIVE_PACKET = 0x9C402028;

// Buffer sizes of the control codes (the same buffer goes in and comes out).
constexpr std::uint32_t VERSION_BUFFER_SIZE = 92;
constexpr std::uint32_t ACCESS_BUFFER_SIZE = 24;
constexpr std::uint32_t ENUM_BUFFER_SIZE = 308;
constexpr std::uint32_t PENDING_BUFFER_SIZE = 24;
constexpr std::uint32_t AVAILABLE_BUFFER_SIZE = 24;
constexpr std::uint32_t BEGIN_BUFFER_SIZE = 20;
constexpr std::uint32_t MODE_BUFFER_SIZE = 24;
constexpr std::uint32_t PACKET_BUFFER_SIZE = 28;

// Offsets within the buffers.
constexpr std::size_t BUFFER_VERSION_OFFSET = 0;  // 16-bit, and again at 2
constexpr std::size_t BUFFER_VERSION_AGAIN_OFFSET = 2;
constexpr std::size_t BUFFER_RESULT_OFFSET = 8;   // 32-bit: return value, end marker
constexpr std::size_t BUFFER_SCREEN_OFFSET = 12;  // 16-bit: screen index or number
constexpr std::size_t BUFFER_PAYLOAD_OFFSET = 20;
constexpr std::size_t ENUM_VALUES_OFFSET = 20;  // three 32-bit values
constexpr std::size_t ENUM_DATA_OFFSET = 32;    // 256 bytes
constexpr std::size_t ENUM_DATA_SIZE = 256;
constexpr std::size_t ENUM_TEXT_OFFSET = 288;  // NUL-terminated, to the end of the buffer
constexpr std::size_t SCREEN_TEXT_SIZE = 276;

// The figures above are those of the buffers' layout.
static_assert(VERSION_BUFFER_SIZE == sizeof(driver_buffer::Version) &&
                  ACCESS_BUFFER_SIZE == sizeof(driver_buffer::Access) &&
                  ENUM_BUFFER_SIZE == sizeof(driver_buffer::Enumeration) &&
                  PENDING_BUFFER_SIZE == sizeof(driver_buffer::ByteValue) &&
                  AVAILABLE_BUFFER_SIZE == sizeof(driver_buffer::Count) &&
                  BEGIN_BUFFER_SIZE == sizeof(driver_buffer::Begin) &&
                  MODE_BUFFER_SIZE == sizeof(driver_buffer::ByteValue) &&
                  PACKET_BUFFER_SIZE == sizeof(driver_buffer::Packet),
              "buffer sizes");
static_assert(BUFFER_VERSION_OFFSET == offsetof(driver_buffer::Head, version) &&
                  BUFFER_VERSION_AGAIN_OFFSET == offsetof(driver_buffer::Head, versionAgain) &&
                  BUFFER_RESULT_OFFSET == offsetof(driver_buffer::Head, result) &&
                  BUFFER_SCREEN_OFFSET == offsetof(driver_buffer::Head, screen) &&
                  BUFFER_PAYLOAD_OFFSET == sizeof(driver_buffer::Head) &&
                  BUFFER_PAYLOAD_OFFSET == offsetof(driver_buffer::Access, value) &&
                  BUFFER_PAYLOAD_OFFSET == offsetof(driver_buffer::ByteValue, value) &&
                  BUFFER_PAYLOAD_OFFSET == offsetof(driver_buffer::Count, count) &&
                  BUFFER_PAYLOAD_OFFSET == offsetof(driver_buffer::Packet, bytes),
              "head and payload offsets");
static_assert(ENUM_VALUES_OFFSET == offsetof(driver_buffer::Enumeration, values) &&
                  ENUM_DATA_OFFSET == offsetof(driver_buffer::Enumeration, data) &&
                  ENUM_DATA_SIZE == sizeof(driver_buffer::Enumeration::data) &&
                  ENUM_TEXT_OFFSET == offsetof(driver_buffer::Enumeration, text),
              "enumeration offsets");
static_assert(CONTROLLER_PACKET_SIZE == sizeof(driver_buffer::Packet::bytes),
              "a packet fills its request's payload");

// The device names of the touch driver.
extern const char* const TOUCH_DRIVER_USB_DEVICE;     // "\\.\RYXUSB"
extern const char* const TOUCH_DRIVER_SERIAL_DEVICE;  // "\\.\kvpoint"

// One screen reported by a driver device.
struct DriverScreenEntry {
  DeviceHandle device;
  std::uint16_t screenNumber;
  std::uint32_t values[3];
  std::uint8_t data[ENUM_DATA_SIZE];
  char text[SCREEN_TEXT_SIZE];
};
// The driver's screen descriptor: 552 bytes where handles are 32 bits wide
// (the i686 build); a 64-bit handle moves the fields after it by 4 bytes
// and the end, padded to the handle's alignment, by 8.
static_assert(sizeof(DeviceHandle) == 4 || sizeof(DeviceHandle) == 8, "32-bit or 64-bit handles");
static_assert(offsetof(DriverScreenEntry, screenNumber) == sizeof(DeviceHandle) &&
                  offsetof(DriverScreenEntry, values) == 4 + sizeof(DeviceHandle) &&
                  offsetof(DriverScreenEntry, data) == 16 + sizeof(DeviceHandle) &&
                  offsetof(DriverScreenEntry, text) == 272 + sizeof(DeviceHandle),
              "screen entry fields");
static_assert(sizeof(DriverScreenEntry) ==
                  (sizeof(DeviceHandle) == 4 ? SCREEN_DESCRIPTOR_SIZE : SCREEN_DESCRIPTOR_SIZE + 8),
              "a screen entry is 552 bytes with 32-bit handles, 560 with 64-bit ones");

class CTouchDriver {
 public:
  CTouchDriver(IDeviceIo& devices, IMessageBoxes& messageBoxes, IClock& clock);
  virtual ~CTouchDriver();
  CTouchDriver(const CTouchDriver&) = delete;
  CTouchDriver& operator=(const CTouchDriver&) = delete;

  // Makes one driver device available: the USB driver first, then the
  // serial one; each must answer the version check with version 12.
  std::uint32_t OpenTouchDriver();
  // Closes both device handles; the screen table stays.
  void CloseTouchDriver();
  // Rebuilds the screen table from the open devices (USB first).
  std::uint32_t EnumerateDriverScreens();
  // Tells every open device who uses the controller; results ignored.
  void SetDriverAccess(std::uint32_t value);

  // Per-screen requests on the screen with this index into the table.
  std::uint32_t GetScreenMode(std::size_t screen, std::uint8_t* mode);
  std::uint32_t SetScreenMode(std::size_t screen, std::uint8_t mode);
  std::uint32_t BeginScreen(std::size_t screen);
  std::uint32_t QuerySendPending(std::size_t screen, std::uint8_t* pending);
  std::uint32_t QueryReplyAvailable(std::size_t screen, std::uint16_t* count);
  std::uint32_t SendScreenPacket(std::size_t screen, const ControllerPacket& packet);
  std::uint32_t ReceiveScreenPacket(std::size_t screen, ControllerPacket* packet);

  // A packet to the controller on screen 0: sent, then waited for until the
  // driver no longer reports it pending (500 queries at most).
  bool SendDriverPacket(const ControllerPacket& packet);
  // A packet from the controller on screen 0: waits up to 100 queries, 10 ms
  // apart, for one to be available.
  bool ReceiveDriverPacket(ControllerPacket& packet);

  std::size_t ScreenCount() const { return m_nScreenCount; }
  // The entry with this index; index below ScreenCount().
  const DriverScreenEntry& Screen(std::size_t index) const { return m_screens[index]; }
  bool IsUsbDriverOpen() const { return static_cast<bool>(m_hUsbDriver); }
  bool IsSerialDriverOpen() const { return static_cast<bool>(m_hSerialDriver); }

 private:
  // Opens a device and checks its version. Holds no handle when either
  // fails; *version and *returnValue then tell what the device answered.
  ScopedDevice OpenChecked(const char* name, bool* opened, std::uint16_t* version, std::int32_t* returnValue);
  void ShowVersionMessage(std::uint16_t version, std::int32_t returnValue);
  std::uint32_t ScreenRequest(std::size_t screen, std::uint32_t code, std::uint8_t* buffer, std::uint32_t size);
  void EnumerateDevice(DeviceHandle device);

  IDeviceIo& m_devices;
  IMessageBoxes& m_messageBoxes;
  IClock& m_clock;
  // Closed by CloseTouchDriver, USB first, and with the object.
  ScopedDevice m_hUsbDriver{m_devices};
  ScopedDevice m_hSerialDriver{m_devices};
  std::uint16_t m_nInterfaceVersion = DRIVER_INTERFACE_VERSION;
  std::size_t m_nScreenCount = 0;
  DriverScreenEntry m_screens[MAX_DRIVER_SCREENS] = {};
  // The version message is modal and the monitor's thread keeps handling
  // its timer while it is up, so a later poll can come back in here: it
  // then shows no second box.
  bool m_bVersionMessageShown = false;
};

}  // namespace suite
