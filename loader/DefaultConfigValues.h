// The default settings the loader writes into a touch screen's
// "Device Parameters" key, one list per bus, in the order they are written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace suite {

// One value of a list. A calibration value takes its number from a key of
// "default.cal" when it is written; every other value carries its bytes.
struct DefaultValue {
  const char* name;
  std::uint32_t type;              // reg::TYPE_DWORD or reg::TYPE_BINARY
  std::vector<std::uint8_t> data;  // the bytes written; empty for a calibration value
  const char* calibrationKey;      // the key of "default.cal", or nullptr
};

// 41 values for a screen on the serial-port enumerator.
const std::vector<DefaultValue>& SerialValueList();
// 33 values for a USB screen.
const std::vector<DefaultValue>& UsbValueList();

// The double-click area (pixels) and time (ms) set after each screen.
constexpr unsigned DOUBLE_CLICK_SIZE = 100;
constexpr unsigned DOUBLE_CLICK_TIME = 1000;

}  // namespace suite
