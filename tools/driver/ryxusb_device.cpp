// C face of the simulated touch-driver device, for the kernel glue.
// Freestanding, like the simulator it wraps.
#include "tools/driver/ryxusb_device.h"

#include <cstdint>
#include <new>

#include "sim/ControllerSimulator.h"
#include "sim/SimulatorCommands.h"
#include "sim/TouchDriverSimulator.h"

using suite::ControllerSimulator;
using suite::TouchDriverSimulator;

// The controller is declared first, so it is built before driver, which is constructed with a
// reference to it.
struct ryxusb_device {
  ControllerSimulator controller;
  TouchDriverSimulator driver{controller};
};

namespace {
// Every control code of the device, for the failures a test asks for.
const std::uint32_t CODES[] = {TouchDriverSimulator::GET_VERSION,     TouchDriverSimulator::SET_ACCESS,
                               TouchDriverSimulator::ENUM_SCREENS,    TouchDriverSimulator::SEND_PENDING,
                               TouchDriverSimulator::REPLY_AVAILABLE, TouchDriverSimulator::BEGIN,
                               TouchDriverSimulator::SET_MODE,        TouchDriverSimulator::GET_MODE,
                               TouchDriverSimulator::SEND_PACKET,     TouchDriverSimulator::RECEIVE_PACKET};
}  // namespace

extern "C" {

void ryxusb_settings_default(ryxusb_settings* settings) {
  // The defaults are version 12, a zero return value, one screen, and no failing requests.
  settings->version = 12;
  settings->return_value = 0;
  settings->screens = 1;
  settings->fail_requests = 0;
}

size_t ryxusb_device_size(void) { return sizeof(ryxusb_device); }

ryxusb_device* ryxusb_device_create(void* memory, size_t size) {
  // A NULL block, a block smaller than the device, or a block not aligned for ryxusb_device is
  // refused before anything is built.
  if (memory == nullptr || size < sizeof(ryxusb_device) ||
      reinterpret_cast<std::uintptr_t>(memory) % alignof(ryxusb_device) != 0) {
    return nullptr;
  }
  // Placement new builds the device in the caller's memory in its power-on state.
  return new (memory) ryxusb_device();
}

void ryxusb_device_apply_settings(ryxusb_device* device, const ryxusb_settings* settings) {
  TouchDriverSimulator& driver = device->driver;
  driver.SetVersion(settings->version);
  driver.SetReturnValue(settings->return_value);
  driver.SetScreenCount(settings->screens);
  for (std::uint32_t code : CODES) {
    // The bit index is bits 2 to 6 of the code, the low five bits of its function number. For
    // example, code 0x222004 shifted right by 2 is 0x88801, and 0x88801 & 31 is 1, so bit 1 of
    // fail_requests selects it.
    bool fail = (settings->fail_requests >> ((code >> 2) & 31)) & 1;
    // Every listed code is set on each call: FOREVER when its bit is on, 0 when it is off.
    driver.FailCode(code, TouchDriverSimulator::ERR_INVALID_FUNCTION, fail ? TouchDriverSimulator::FOREVER : 0);
  }
}

unsigned ryxusb_device_command(ryxusb_device* device, const char* text, size_t length) {
  // Commands act on the controller, beneath the driver.
  return suite::ApplySimulatorCommands(device->controller, text, length);
}

uint32_t ryxusb_device_control(ryxusb_device* device, uint32_t code, uint8_t* buffer, uint32_t size,
                               uint32_t* returned) {
  return device->driver.Control(code, buffer, size, returned);
}

void ryxusb_device_state(const ryxusb_device* device, ryxusb_state* state) {
  state->access = device->driver.Access();
  // Index 0 is the first screen, as ryxusb_state describes.
  state->begins = device->driver.BeginCount(0);
  state->mode = device->driver.ScreenMode(0);
}

}  // extern "C"
