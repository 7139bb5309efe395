// The default settings the loader writes, per bus.
#include "loader/DefaultConfigValues.h"

#include "platform/Registry.h"

namespace suite {

namespace {

// A REG_DWORD value carrying its bytes and no calibration key, so the writer writes the data
// exactly as built here.
DefaultValue Dword(const char* name, std::uint32_t value) {
  return {name, reg::TYPE_DWORD, DwordBytes(value), nullptr};
}

// A binary value of size zero bytes: ClippingBounds gets 1536 and EdgeAccelerationBounds 24.
DefaultValue Zeros(const char* name, std::size_t size) {
  return {name, reg::TYPE_BINARY, std::vector<std::uint8_t>(size, 0), nullptr};
}

// Six little-endian 32-bit numbers.
DefaultValue Bounds(const char* name, std::initializer_list<std::uint32_t> numbers) {
  // Each number appends its DwordBytes encoding in the order given, so the first number's bytes
  // come first in the value.
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t n : numbers) {
    std::vector<std::uint8_t> four = DwordBytes(n);
    bytes.insert(bytes.end(), four.begin(), four.end());
  }
  return {name, reg::TYPE_BINARY, bytes, nullptr};
}

// Empty data with a default.cal key: the writer replaces the data with the parsed key value, or
// skips the value when the key is missing or not hexadecimal, so the empty data itself is never
// written.
DefaultValue Calibration(const char* name, const char* key) { return {name, reg::TYPE_DWORD, {}, key}; }

// Shared by both lists, so the serial and USB screens get zero-filled bounds of the same sizes.
constexpr std::size_t CLIPPING_BOUNDS_BYTES = 1536;
constexpr std::size_t EDGE_BOUNDS_BYTES = 24;
// Shared by X_ScrDx and Y_ScrDx in both lists.
constexpr std::uint32_t SCREEN_DX = 0xBFFF;

}  // namespace

// Built once, on the first call, and returned by reference; the list order is the write order, and
// a failed write leaves every later value unwritten.
const std::vector<DefaultValue>& SerialValueList() {
  static const std::vector<DefaultValue> values = {
      Dword("BeepFlag", 0),
      Dword("BeepFreq", 768),
      Dword("BeepTime", 20),
      Zeros("ClippingBounds", CLIPPING_BOUNDS_BYTES),
      Dword("DefaultDragDelay", 16),
      Zeros("EdgeAccelerationBounds", EDGE_BOUNDS_BYTES),
      Dword("EdgeAccelerationEnable", 0),
      Dword("EdgeAccelerationScale", 0),
      Dword("EnableQuickTouch", 0),
      Dword("ExclusionFlag", 0),
      Bounds("FullScreenBounds", {65453, 81, 65425, 109, 0, 0}),
      Dword("FullScreenVmode", 2),
      Dword("LeftHandedUser", 0),
      Dword("MaxDragDelay", 2500),
      Dword("Migrated", 1),
      Dword("MinDragDelay", 0),
      Dword("MouseMode", 1),
      Dword("Num_Bounds", 0),
      Dword("PacketEnable", 1),
      Dword("QuickTouchDx", 0),
      Dword("QuickTouchDy", 0),
      Dword("SwapXY", 0),
      Dword("VirtualDeskMode", 1),
      Dword("WindowsMonitorNumber", 1),
      Calibration("X_RyxDx", "RS232XDX"),
      Calibration("X_Offset", "RS232XOFFSET"),
      Dword("X_Resolution", 800),
      Dword("X_ScrDx", SCREEN_DX),
      Dword("xMonLocn", 0),
      Dword("xVirtScrCoord", 0),
      Dword("xVirtScrSize", 800),
      Calibration("Y_RyxDx", "RS232YDX"),
      Calibration("Y_Offset", "RS232YOFFSET"),
      Dword("Y_Resolution", 600),
      Dword("Y_ScrDx", SCREEN_DX),
      Dword("yMonLocn", 0),
      Dword("yVirtScrCoord", 0),
      Dword("yVirtScrSize", 600),
      Dword("Z_RyxDx", 0),
      Dword("Z_Offset", 800),
      Dword("Z_ScrDx", 0x10001014),
  };
  return values;
}

// The writer tells this list from the serial one by comparing addresses with this function's
// result, which holds because the static is the same object on every call.
const std::vector<DefaultValue>& UsbValueList() {
  static const std::vector<DefaultValue> values = {
      Zeros("ClippingBounds", CLIPPING_BOUNDS_BYTES),
      Zeros("EdgeAccelerationBounds", EDGE_BOUNDS_BYTES),
      Dword("EdgeAccelerationEnable", 0),
      Dword("EdgeAccelerationScale", 0),
      Dword("EnableQuickTouch", 0),
      Dword("ExclusionFlag", 0),
      Dword("ExtPropDescSemaphore", 1),
      Bounds("FullScreenBounds", {36755, 35, 65449, 85, 0, 0}),
      Dword("FullScreenVmode", 2),
      Dword("Num_Bounds", 0),
      Dword("PacketEnable", 1),
      Dword("QuickTouchDx", 0),
      Dword("QuickTouchDy", 0),
      Dword("SwapXY", 0),
      Dword("VDeskMode", 0),
      Dword("WindowsMonitorNumber", 1),
      Calibration("X_RyxDx", "USBXDX"),
      Calibration("X_Offset", "USBXOFFSET"),
      Dword("X_Resolution", 800),
      Dword("X_ScrDx", SCREEN_DX),
      Dword("xMonLocn", 0),
      Dword("xVirtScrCoord", 0),
      Dword("xVirtScrSize", 800),
      Calibration("Y_RyxDx", "USBYDX"),
      Calibration("Y_Offset", "USBYOFFSET"),
      Dword("Y_Resolution", 600),
      Dword("Y_ScrDx", SCREEN_DX),
      Dword("yMonLocn", 0),
      Dword("yVirtScrCoord", 0),
      Dword("yVirtScrSize", 600),
      Dword("Z_RyxDx", 0),
      Dword("Z_Offset", 800),
      Dword("Z_ScrDx", 0x10001414),
  };
  return values;
}

}  // namespace suite
