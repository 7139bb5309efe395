// Fuzz target: the touch driver's replies as the monitor's driver module
// and controller link take them: version, screen enumeration records, mode,
// the pending byte, the available count and the packets themselves.
//
// Input: flags (bit 0: the USB device is there, bit 1: the serial device is
// there, bit 2: a second screen), then for each control request in turn an
// action with its bytes (see ScriptedDevices); when the input is used up the
// simulated driver answers alone.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "controller/ControllerFinder.h"
#include "controller/ControllerInfo.h"
#include "controller/ControllerLink.h"
#include "controller/ControllerPorts.h"
#include "controller/TouchDriver.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDeviceIo.h"
#include "platform/sim/SimLock.h"
#include "platform/sim/SimSerialPorts.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/ScriptedDevices.h"
#include "sim/ControllerSimulator.h"
#include "sim/TouchDriverSimulator.h"
#include "sim/peers/TouchDriverDevicePeer.h"

namespace suite {
namespace {

// One receive through the driver: 100 availability queries, 10 ms apart,
// then the packet; each request takes 0.1 ms.
constexpr std::uint64_t RECEIVE_MS = 99 * 10 + 101 / 10 + 1;
// One send: the packet, up to 500 pending queries and the 10 ms pause.
constexpr std::uint64_t SEND_MS = 501 / 10 + 10 + 1;

// Every driver device the code opened is closed again, a failed open's
// included.
void CheckDevicesClosed(const SimDeviceIo& sim, const CTouchDriver& /*driver*/) {
  FUZZ_CHECK(sim.OpenHandles() == 0);
}

void CheckScreens(const CTouchDriver& driver) {
  FUZZ_CHECK(driver.ScreenCount() <= MAX_DRIVER_SCREENS);
  for (std::size_t i = 0; i < driver.ScreenCount(); ++i) {
    const DriverScreenEntry& entry = driver.Screen(i);
    FUZZ_CHECK(std::memchr(entry.text, 0, SCREEN_TEXT_SIZE) != nullptr);
  }
}

}  // namespace
}  // namespace suite

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace suite;
  FuzzInput input(data, size);
  const std::uint8_t flags = input.Byte();

  SimClock clock;
  ControllerSimulator controller;
  controller.SetTypeByte(9);  // code 10 on the driver: a controller the monitor uses
  TouchDriverSimulator usb(controller);
  TouchDriverSimulator serial(controller);
  if (flags & 4) usb.SetScreenCount(2);
  TouchDriverDevicePeer usbDevice(usb);
  TouchDriverDevicePeer serialDevice(serial);
  SimDeviceIo sim(clock);
  if (flags & 1) sim.AddDevice(TOUCH_DRIVER_USB_DEVICE, usbDevice);
  if (flags & 2) sim.AddDevice(TOUCH_DRIVER_SERIAL_DEVICE, serialDevice);
  sim.recordCalls = false;
  ScriptedDevices devices(sim, input);
  SimSerialPorts serialPorts(clock);  // no COM port
  SimDesktop desktop;
  SimLockFactory locks;
  {
    CTouchDriver driver(devices, desktop, clock);
    ControllerPorts ports{serialPorts, desktop, clock, locks, driver, nullptr};

    CControllerFinder finder(ports);
    finder.Find(FIND_DRIVER);
    CheckScreens(driver);
    CheckDevicesClosed(sim, driver);

    CControllerLink link(ports);
    CControllerInfo info;
    info.SetName("Driver");
    info.SetTransport(TRANSPORT_DRIVER);
    if (link.Open(info)) {
      CheckScreens(driver);
      std::uint64_t start = clock.Elapsed();
      link.Identify();
      FUZZ_CHECK(clock.Elapsed() - start <= 2 * SEND_MS + 3 * (REPLY_WAIT_MS + RECEIVE_MS));
      ControllerPacket records[32];
      for (std::uint8_t index : {std::uint8_t{0}, std::uint8_t{2}}) {
        start = clock.Elapsed();
        const std::int32_t count = link.Request(index, records, 32);
        FUZZ_CHECK(clock.Elapsed() - start <= SEND_MS + REQUEST_MAX_MS + RECEIVE_MS);
        FUZZ_CHECK(count >= 0 && count <= 32);
      }
    }
    link.Close();
    CheckDevicesClosed(sim, driver);
  }
  // The module's own end closes whatever is left.
  FUZZ_CHECK(sim.OpenHandles() == 0);
  return 0;
}
