// The controller's wiring over the sim ports.
#include "sim/world/SimControllerWorld.h"

namespace suite {

// Members are built in declaration order, so the ports, devices, desktop and locks already exist
// when touchDriver and ports take references to them.
SimControllerWorld::SimControllerWorld(SimClock& clock, IClock& codeClock)
    : serialPorts(clock),
      devices(clock),
      touchDriver(devices, desktop, codeClock),
      ports{serialPorts, desktop, codeClock, locks, touchDriver, nullptr},
      m_clock(clock) {}

// The USB device peer is registered under the touch driver's USB device name.
void SimControllerWorld::AddUsbDriver() { devices.AddDevice(TOUCH_DRIVER_USB_DEVICE, usbDevice); }

void SimControllerWorld::AddSerialDriver() { devices.AddDevice(TOUCH_DRIVER_SERIAL_DEVICE, serialDevice); }

// Every port added here shares controllerLine, so all of them reach the one controller.
void SimControllerWorld::AddControllerPort(const std::string& name) { serialPorts.AddPort(name, &controllerLine); }

}  // namespace suite
