// The values the loader writes into a touch screen's "Device Parameters"
// key and into the HID instance of a USB controller, as the host tests and
// the Wine test of RyxVa.exe expect them: one table for both, so that the
// two tests cannot drift apart. The calibration values are those of the
// tests' default.cal (RS232 1A0, 0x20, fff, 10; USB 200, 0X1f, 180, 8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace suite {
namespace testvalues {

struct ExpectedValue {
  std::string name;
  std::uint32_t type;
  std::vector<std::uint8_t> data;
};

inline ExpectedValue D(const std::string& name, std::uint32_t n) { return {name, reg::TYPE_DWORD, DwordBytes(n)}; }
inline ExpectedValue Z(const std::string& name, std::size_t size) {
  return {name, reg::TYPE_BINARY, std::vector<std::uint8_t>(size, 0)};
}
// Bytes written out in hexadecimal, as a technician would read them.
inline ExpectedValue B(const std::string& name, const std::string& hex) {
  std::istringstream in(hex);
  std::vector<std::uint8_t> bytes;
  unsigned byte = 0;
  while (in >> std::hex >> byte) bytes.push_back(static_cast<std::uint8_t>(byte));
  return {name, reg::TYPE_BINARY, bytes};
}
// A REG_DWORD given by its four bytes.
inline ExpectedValue DB(const std::string& name, const std::string& hex) {
  ExpectedValue e = B(name, hex);
  e.type = reg::TYPE_DWORD;
  return e;
}

inline const std::vector<ExpectedValue> SERIAL_LIST = {
    D("BeepFlag", 0),
    D("BeepFreq", 768),
    D("BeepTime", 20),
    Z("ClippingBounds", 1536),
    D("DefaultDragDelay", 16),
    Z("EdgeAccelerationBounds", 24),
    D("EdgeAccelerationEnable", 0),
    D("EdgeAccelerationScale", 0),
    D("EnableQuickTouch", 0),
    D("ExclusionFlag", 0),
    B("FullScreenBounds", "AD FF 00 00 51 00 00 00 91 FF 00 00 6D 00 00 00 00 00 00 00 00 00 00 00"),
    D("FullScreenVmode", 2),
    D("LeftHandedUser", 0),
    D("MaxDragDelay", 2500),
    D("Migrated", 1),
    D("MinDragDelay", 0),
    D("MouseMode", 1),
    D("Num_Bounds", 0),
    D("PacketEnable", 1),
    D("QuickTouchDx", 0),
    D("QuickTouchDy", 0),
    D("SwapXY", 0),
    D("VirtualDeskMode", 1),
    D("WindowsMonitorNumber", 1),
    D("X_RyxDx", 416),
    D("X_Offset", 32),
    D("X_Resolution", 800),
    D("X_ScrDx", 49151),
    D("xMonLocn", 0),
    D("xVirtScrCoord", 0),
    D("xVirtScrSize", 800),
    D("Y_RyxDx", 4095),
    D("Y_Offset", 16),
    D("Y_Resolution", 600),
    D("Y_ScrDx", 49151),
    D("yMonLocn", 0),
    D("yVirtScrCoord", 0),
    D("yVirtScrSize", 600),
    D("Z_RyxDx", 0),
    D("Z_Offset", 800),
    DB("Z_ScrDx", "14 10 00 10"),
};
inline const std::vector<ExpectedValue> USB_LIST = {
    Z("ClippingBounds", 1536),
    Z("EdgeAccelerationBounds", 24),
    D("EdgeAccelerationEnable", 0),
    D("EdgeAccelerationScale", 0),
    D("EnableQuickTouch", 0),
    D("ExclusionFlag", 0),
    D("ExtPropDescSemaphore", 1),
    B("FullScreenBounds", "93 8F 00 00 23 00 00 00 A9 FF 00 00 55 00 00 00 00 00 00 00 00 00 00 00"),
    D("FullScreenVmode", 2),
    D("Num_Bounds", 0),
    D("PacketEnable", 1),
    D("QuickTouchDx", 0),
    D("QuickTouchDy", 0),
    D("SwapXY", 0),
    D("VDeskMode", 0),
    D("WindowsMonitorNumber", 1),
    D("X_RyxDx", 512),
    D("X_Offset", 31),
    D("X_Resolution", 800),
    D("X_ScrDx", 49151),
    D("xMonLocn", 0),
    D("xVirtScrCoord", 0),
    D("xVirtScrSize", 800),
    D("Y_RyxDx", 384),
    D("Y_Offset", 8),
    D("Y_Resolution", 600),
    D("Y_ScrDx", 49151),
    D("yMonLocn", 0),
    D("yVirtScrCoord", 0),
    D("yVirtScrSize", 600),
    D("Z_RyxDx", 0),
    D("Z_Offset", 800),
    DB("Z_ScrDx", "14 14 00 10"),
};
inline const std::vector<ExpectedValue> HID_LIST = {D("BeepFlag", 0), D("MouseMode", 1), D("MaxDragDelay", 2500),
                                                    D("MinDragDelay", 50)};

}  // namespace testvalues
}  // namespace suite
