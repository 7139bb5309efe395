// The touch driver's devices, screen table, control requests and packets.
#include "controller/TouchDriver.h"

#include <cstdio>
#include <cstring>

#include "platform/LittleEndian.h"

namespace suite {

const char* const TOUCH_DRIVER_USB_DEVICE = "\\\\.\\RYXUSB";
const char* const TOUCH_DRIVER_SERIAL_DEVICE = "\\\\.\\kvpoint";

namespace {

const char VERSION_MESSAGE[] = "IoctlResult Version %d gVersion %d ReturnValue %d";

// The driver waits this long between its queries of a packet's progress.
constexpr std::uint32_t PACKET_POLL_SLEEP_MS = 10;
constexpr int SEND_PENDING_QUERIES = 500;
constexpr int REPLY_AVAILABLE_QUERIES = 100;

// A zeroed request buffer with the interface version in words 0 and 1.
void PrepareHead(std::uint8_t* buffer, std::uint32_t size, std::uint16_t version) {
  std::memset(buffer, 0, size);
  PutLe16(buffer, BUFFER_VERSION_OFFSET, version);
  PutLe16(buffer, BUFFER_VERSION_AGAIN_OFFSET, version);
}

}  // namespace

CTouchDriver::CTouchDriver(IDeviceIo& devices, IMessageBoxes& messageBoxes, IClock& clock)
    : m_devices(devices), m_messageBoxes(messageBoxes), m_clock(clock) {}

CTouchDriver::~CTouchDriver() { CloseTouchDriver(); }

ScopedDevice CTouchDriver::OpenChecked(const char* name, bool* opened, std::uint16_t* version,
                                       std::int32_t* returnValue) {
  *opened = false;
  // Closed again unless its version is the one this interface speaks.
  ScopedDevice device(m_devices, m_devices.Open(name));
  if (!device) return device;
  *opened = true;
  std::uint8_t buffer[VERSION_BUFFER_SIZE];
  PrepareHead(buffer, sizeof buffer, m_nInterfaceVersion);
  std::uint32_t returned = 0;
  const OsStatus asked =
      m_devices.Control(device.Get(), IOCTL_TOUCH_GET_VERSION, buffer, sizeof buffer, &returned);
  *version = GetLe16(buffer, BUFFER_VERSION_OFFSET);
  *returnValue = static_cast<std::int32_t>(GetLe32(buffer, BUFFER_RESULT_OFFSET));
  if (!asked || *version != m_nInterfaceVersion) device.Reset();
  return device;
}

void CTouchDriver::ShowVersionMessage(std::uint16_t version, std::int32_t returnValue) {
  if (m_bVersionMessageShown) return;
  char text[128];
  std::snprintf(text, sizeof text, VERSION_MESSAGE, static_cast<int>(version),
                static_cast<int>(m_nInterfaceVersion), static_cast<int>(returnValue));
  m_bVersionMessageShown = true;
  m_messageBoxes.ShowMessageBox(NO_HANDLE, text, "", mb::OK);
  m_bVersionMessageShown = false;
}

std::uint32_t CTouchDriver::OpenTouchDriver() {
  if (m_hUsbDriver) return DRIVER_OK;
  bool opened = false;
  std::uint16_t version = 0;
  std::int32_t returnValue = 0;
  m_hUsbDriver = OpenChecked(TOUCH_DRIVER_USB_DEVICE, &opened, &version, &returnValue);
  if (m_hUsbDriver) return DRIVER_OK;
  // The handle is closed before the box goes up: a poll that runs while the
  // box is shown must not find a mismatching driver open.
  if (opened) ShowVersionMessage(version, returnValue);

  if (m_hSerialDriver) return DRIVER_OK;
  m_hSerialDriver = OpenChecked(TOUCH_DRIVER_SERIAL_DEVICE, &opened, &version, &returnValue);
  return m_hSerialDriver ? DRIVER_OK : DRIVER_NOT_FOUND;
}

void CTouchDriver::CloseTouchDriver() {
  m_hUsbDriver.Reset();
  m_hSerialDriver.Reset();
}

void CTouchDriver::EnumerateDevice(DeviceHandle device) {
  std::uint8_t buffer[ENUM_BUFFER_SIZE];
  for (std::uint16_t index = 0; m_nScreenCount < MAX_DRIVER_SCREENS; ++index) {
    PrepareHead(buffer, sizeof buffer, m_nInterfaceVersion);
    PutLe16(buffer, BUFFER_SCREEN_OFFSET, index);
    std::uint32_t returned = 0;
    if (!m_devices.Control(device, IOCTL_TOUCH_ENUM_SCREENS, buffer, sizeof buffer, &returned)) return;
    // The driver promises the buffer layout and the end marker, not the
    // byte count it reports: the fields are read from the buffer (ours,
    // zeroed before the request) whatever the count says. The count only
    // bounds the text, which is copied from nothing the driver did not
    // claim to have written.
    std::size_t got = returned < sizeof buffer ? returned : sizeof buffer;
    if (GetLe32(buffer, BUFFER_RESULT_OFFSET) != 0) return;

    DriverScreenEntry& entry = m_screens[m_nScreenCount++];
    entry = DriverScreenEntry();
    entry.device = device;
    entry.screenNumber = GetLe16(buffer, BUFFER_SCREEN_OFFSET);
    for (std::size_t i = 0; i < 3; ++i) entry.values[i] = GetLe32(buffer, ENUM_VALUES_OFFSET + 4 * i);
    std::memcpy(entry.data, buffer + ENUM_DATA_OFFSET, ENUM_DATA_SIZE);
    std::size_t length = 0;
    while (ENUM_TEXT_OFFSET + length < got && buffer[ENUM_TEXT_OFFSET + length] != 0 &&
           length + 1 < SCREEN_TEXT_SIZE) {
      ++length;
    }
    std::memcpy(entry.text, buffer + ENUM_TEXT_OFFSET, length);
    entry.text[length] = '\0';
  }
}

std::uint32_t CTouchDriver::EnumerateDriverScreens() {
  m_nScreenCount = 0;
  if (m_hUsbDriver) EnumerateDevice(m_hUsbDriver.Get());
  if (m_hSerialDriver) EnumerateDevice(m_hSerialDriver.Get());
  return m_nScreenCount > 0 ? DRIVER_OK : DRIVER_NOT_FOUND;
}

void CTouchDriver::SetDriverAccess(std::uint32_t value) {
  std::uint8_t buffer[ACCESS_BUFFER_SIZE];
  PrepareHead(buffer, sizeof buffer, DRIVER_INTERFACE_VERSION);
  PutLe32(buffer, BUFFER_PAYLOAD_OFFSET, value);
  // The same prepared buffer goes to both devices, as the driver expects.
  std::uint8_t sent[ACCESS_BUFFER_SIZE];
  for (DeviceHandle device : {m_hSerialDriver.Get(), m_hUsbDriver.Get()}) {
    if (device == NO_HANDLE) continue;
    std::memcpy(sent, buffer, sizeof sent);
    std::uint32_t returned = 0;
    // Nothing to do about a device that refuses: the other one still gets it.
    static_cast<void>(m_devices.Control(device, IOCTL_TOUCH_SET_ACCESS, sent, sizeof sent, &returned));
  }
}

std::uint32_t CTouchDriver::ScreenRequest(std::size_t screen, std::uint32_t code, std::uint8_t* buffer,
                                          std::uint32_t size) {
  if (screen >= m_nScreenCount) return DRIVER_NOT_FOUND;
  const DriverScreenEntry& entry = m_screens[screen];
  PutLe16(buffer, BUFFER_VERSION_OFFSET, m_nInterfaceVersion);
  PutLe16(buffer, BUFFER_VERSION_AGAIN_OFFSET, m_nInterfaceVersion);
  PutLe16(buffer, BUFFER_SCREEN_OFFSET, entry.screenNumber);
  std::uint32_t returned = 0;
  // A failed request is never DRIVER_OK, even where the driver left no
  // error code: the status then carries GEN_FAILURE.
  return m_devices.Control(entry.device, code, buffer, size, &returned).Error();
}

std::uint32_t CTouchDriver::GetScreenMode(std::size_t screen, std::uint8_t* mode) {
  std::uint8_t buffer[MODE_BUFFER_SIZE] = {};
  std::uint32_t result = ScreenRequest(screen, IOCTL_TOUCH_GET_MODE, buffer, sizeof buffer);
  if (result == DRIVER_OK) *mode = buffer[BUFFER_PAYLOAD_OFFSET];
  return result;
}

std::uint32_t CTouchDriver::SetScreenMode(std::size_t screen, std::uint8_t mode) {
  std::uint8_t buffer[MODE_BUFFER_SIZE] = {};
  buffer[BUFFER_PAYLOAD_OFFSET] = mode;
  return ScreenRequest(screen, IOCTL_TOUCH_SET_MODE, buffer, sizeof buffer);
}

std::uint32_t CTouchDriver::BeginScreen(std::size_t screen) {
  std::uint8_t buffer[BEGIN_BUFFER_SIZE] = {};
  return ScreenRequest(screen, IOCTL_TOUCH_BEGIN, buffer, sizeof buffer);
}

std::uint32_t CTouchDriver::QuerySendPending(std::size_t screen, std::uint8_t* pending) {
  std::uint8_t buffer[PENDING_BUFFER_SIZE] = {};
  std::uint32_t result = ScreenRequest(screen, IOCTL_TOUCH_SEND_PENDING, buffer, sizeof buffer);
  if (result == DRIVER_OK) *pending = buffer[BUFFER_PAYLOAD_OFFSET];
  return result;
}

std::uint32_t CTouchDriver::QueryReplyAvailable(std::size_t screen, std::uint16_t* count) {
  std::uint8_t buffer[AVAILABLE_BUFFER_SIZE] = {};
  std::uint32_t result = ScreenRequest(screen, IOCTL_TOUCH_REPLY_AVAILABLE, buffer, sizeof buffer);
  if (result == DRIVER_OK) *count = GetLe16(buffer, BUFFER_PAYLOAD_OFFSET);
  return result;
}

std::uint32_t CTouchDriver::SendScreenPacket(std::size_t screen, const ControllerPacket& packet) {
  std::uint8_t buffer[PACKET_BUFFER_SIZE] = {};
  std::memcpy(buffer + BUFFER_PAYLOAD_OFFSET, packet.bytes, CONTROLLER_PACKET_SIZE);
  return ScreenRequest(screen, IOCTL_TOUCH_SEND_PACKET, buffer, sizeof buffer);
}

std::uint32_t CTouchDriver::ReceiveScreenPacket(std::size_t screen, ControllerPacket* packet) {
  std::uint8_t buffer[PACKET_BUFFER_SIZE] = {};
  std::uint32_t result = ScreenRequest(screen, IOCTL_TOUCH_RECEIVE_PACKET, buffer, sizeof buffer);
  if (result == DRIVER_OK) std::memcpy(packet->bytes, buffer + BUFFER_PAYLOAD_OFFSET, CONTROLLER_PACKET_SIZE);
  return result;
}

bool CTouchDriver::SendDriverPacket(const ControllerPacket& packet) {
  if (SendScreenPacket(0, packet) != DRIVER_OK) return false;
  for (int query = 0; query < SEND_PENDING_QUERIES; ++query) {
    std::uint8_t pending = 0;
    if (QuerySendPending(0, &pending) != DRIVER_OK) return false;
    if (pending == 0) {
      m_clock.Sleep(PACKET_POLL_SLEEP_MS);
      return true;
    }
  }
  // The driver still calls it pending; the packet is taken as sent anyway.
  return true;
}

bool CTouchDriver::ReceiveDriverPacket(ControllerPacket& packet) {
  for (int query = 1; query <= REPLY_AVAILABLE_QUERIES; ++query) {
    std::uint16_t count = 0;
    if (QueryReplyAvailable(0, &count) != DRIVER_OK) return false;
    if (count != 0) return ReceiveScreenPacket(0, &packet) == DRIVER_OK;
    if (query == REPLY_AVAILABLE_QUERIES) break;
    m_clock.Sleep(PACKET_POLL_SLEEP_MS);
  }
  return false;
}

}  // namespace suite
