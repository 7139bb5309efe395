// The real Windows ports that a controller link runs on in the monitor.
#pragma once

#include "controller/ControllerPorts.h"
#include "controller/TouchDriver.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32DeviceIo.h"
#include "platform/win32/Win32Lock.h"
#include "platform/win32/Win32SerialPorts.h"

namespace suite {
namespace testing_support {

// desktop: the real one where windows and programs take part, a recording
// one where a message box would stop the test.
struct Win32ControllerWorld {
  explicit Win32ControllerWorld(IDesktop& desktop) : touchDriver(devices, desktop, clock), ports{serialPorts, desktop, clock, locks, touchDriver} {}

  Win32SerialPorts serialPorts;
  Win32DeviceIo devices;
  Win32Clock clock;
  Win32LockFactory locks;
  CTouchDriver touchDriver;
  ControllerPorts ports;
};

}  // namespace testing_support
}  // namespace suite
