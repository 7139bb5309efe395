// The controller's wiring over the sim ports: a simulated controller behind
// a simulated touch driver (its USB and its serial device) and the sim
// serial ports, a desktop, a lock factory and the process's touch-driver
// state, on virtual time. The host tests and the timing program run the
// finder and the link on it.
//
// It sits one floor above platform/ and sim/: the sim ports know only
// their peer interfaces, the simulators know nothing of the ports, and this
// world joins them through the adapters of sim/peers/.
#pragma once

#include <cstdint>
#include <string>

#include "controller/ControllerPorts.h"
#include "controller/TouchDriver.h"
#include "platform/Clock.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDeviceIo.h"
#include "platform/sim/SimLock.h"
#include "platform/sim/SimSerialPorts.h"
#include "sim/ControllerSimulator.h"
#include "sim/TouchDriverSimulator.h"
#include "sim/peers/ControllerSerialPeer.h"
#include "sim/peers/TouchDriverDevicePeer.h"

namespace suite {

// Nothing is attached at first: AddUsbDriver, AddSerialDriver and
// AddControllerPort put the controller where the code will look for it.
struct SimControllerWorld {
  // clock: the virtual time of the line and of the devices. codeClock: the
  // clock the touch driver and every link and finder on `ports` sleep on; it
  // must move clock's time (a wrapper that watches the code's sleeps).
  SimControllerWorld(SimClock& clock, IClock& codeClock);
  explicit SimControllerWorld(SimClock& clock) : SimControllerWorld(clock, clock) {}
  SimControllerWorld(const SimControllerWorld&) = delete;
  SimControllerWorld& operator=(const SimControllerWorld&) = delete;

  // The controller's devices under the touch driver's names.
  void AddUsbDriver();
  void AddSerialDriver();
  // A serial port with the controller on its line.
  void AddControllerPort(const std::string& name);
  // Virtual milliseconds since the clock was made.
  std::uint64_t Now() const { return m_clock.Elapsed(); }

  ControllerSimulator controller;
  TouchDriverSimulator usbDriver{controller};
  TouchDriverSimulator serialDriver{controller};
  // The simulators as the sim ports meet them.
  ControllerSerialPeer controllerLine{controller};
  TouchDriverDevicePeer usbDevice{usbDriver};
  TouchDriverDevicePeer serialDevice{serialDriver};
  SimSerialPorts serialPorts;
  SimDeviceIo devices;
  SimDesktop desktop;
  SimLockFactory locks;
  CTouchDriver touchDriver;
  ControllerPorts ports;

 private:
  SimClock& m_clock;
};

}  // namespace suite
