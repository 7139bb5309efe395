// Writing the HID settings into every HID device instance of the USB touch
// controller (the body of the loader list's UpdateHidScreens).
#pragma once

#include <array>
#include <string>

#include "common/DriverValueWait.h"
#include "platform/Registry.h"

namespace suite {

// One value written into each instance's "Device Parameters" key.
struct HidValue {
  const char* name;
  std::uint32_t number;  // written as REG_DWORD
};

// The USB controller's HID device and the values each of its instances gets.
constexpr const char* HID_CONTROLLER_KEY = "SYSTEM\\CurrentControlSet\\Enum\\HID\\Vid_7f3d&PID_0a41";
constexpr std::array<HidValue, 4> HID_VALUES{{
    {"BeepFlag", 0},
    {"MouseMode", 1},
    {"MaxDragDelay", 2500},
    {"MinDragDelay", 50},
}};

// Opens hidKey for reading and writes HID_VALUES, in order, as REG_DWORD into
// "<instance>\Device Parameters" of every instance, once the driver has
// written BeepFlag there and a second has passed. An instance whose key does
// not open is passed over; so is one whose BeepFlag never comes (wait says
// so). True when every instance reached was written, or when hidKey does
// not exist; false at the first write that fails (the instances after it
// are not written). The walk ends, as the screen search does, after 16
// failed reads of instance names in a row. Every key opened here is closed
// on every path.
bool UpdateHidInstances(IRegistry& registry, IDriverValueWait& wait,
                        const std::string& hidKey = HID_CONTROLLER_KEY);

// The pause after an instance's BeepFlag has appeared, before its values
// are written.
constexpr std::uint32_t HID_SETTLE_MS = 1000;

}  // namespace suite
