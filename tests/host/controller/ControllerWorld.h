// A small world for the controller tests: a simulated controller behind a
// simulated touch driver and a simulated serial port, a desktop, a lock
// factory and virtual time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controller/ControllerInfo.h"
#include "controller/ControllerPorts.h"
#include "controller/TouchDriver.h"
#include "platform/LittleEndian.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDeviceIo.h"
#include "platform/sim/SimLock.h"
#include "platform/sim/SimSerialPorts.h"
#include "sim/ControllerSimulator.h"
#include "sim/TouchDriverSimulator.h"

namespace suite {

// The clock the code under test sees: it counts the code's own sleeps, while
// the sim ports move the same virtual time for line and device time.
class RecordingClock : public IClock {
 public:
  explicit RecordingClock(SimClock& clock) : clock_(clock) {}
  std::uint32_t GetTickCount() override { return clock_.GetTickCount(); }
  void Sleep(std::uint32_t milliseconds) override {
    ++sleeps;
    slept += milliseconds;
    clock_.Sleep(milliseconds);
  }
  int sleeps = 0;
  std::uint64_t slept = 0;

 private:
  SimClock& clock_;
};

struct ControllerWorld {
  SimClock clock;
  RecordingClock codeClock{clock};
  ControllerSimulator controller;
  TouchDriverSimulator usbDriver{controller};
  TouchDriverSimulator serialDriver{controller};
  SimSerialPorts serialPorts{clock};
  SimDeviceIo devices{clock};
  SimDesktop desktop;
  SimLockFactory locks;
  CTouchDriver touchDriver{devices, desktop, codeClock};
  ControllerPorts ports{serialPorts, desktop, codeClock, locks, touchDriver};

  void AddUsbDriver() { devices.AddDevice(TOUCH_DRIVER_USB_DEVICE, usbDriver); }
  void AddSerialDriver() { devices.AddDevice(TOUCH_DRIVER_SERIAL_DEVICE, serialDriver); }
  void AddControllerPort(const std::string& name) { serialPorts.AddPort(name, &controller); }
  // An XY-loader window. After WM_DESTROY it goes away after goneAfterMs
  // of virtual time (0: at once; kStays: never).
  static constexpr std::uint32_t kStays = 0xFFFFFFFFu;
  OsHandle AddXyLoader(std::uint32_t goneAfterMs = 0, const std::string& title = "") {
    return desktop.AddWindow(SimDesktop::Window{
        "RyxXyLdrAppClass", title, [this, goneAfterMs](const SimDesktop::Message& m) -> std::intptr_t {
          if (m.message != kWmDestroy || goneAfterMs == kStays) return 0;
          OsHandle window = m.window;
          if (goneAfterMs == 0) {
            desktop.RemoveWindow(window);
          } else {
            clock.After(goneAfterMs, [this, window] { desktop.RemoveWindow(window); });
          }
          return 0;
        }});
  }
  std::uint64_t Now() const { return clock.Elapsed(); }
};

// Little-endian fields of a recorded request buffer.
inline std::uint32_t Dword(const std::vector<std::uint8_t>& b, std::size_t at) { return GetLe32(b.data(), at); }
inline std::uint16_t Word(const std::vector<std::uint8_t>& b, std::size_t at) { return GetLe16(b.data(), at); }

inline CControllerInfo SerialInfo(const std::string& name = "COM1", std::int32_t baud = 9600) {
  CControllerInfo info;
  info.SetName(name);
  info.SetTransport(TRANSPORT_SERIAL);
  info.SetBaudRate(baud);
  info.SetType(2);
  return info;
}

inline CControllerInfo DriverInfo() {
  CControllerInfo info;
  info.SetName("Driver");
  info.SetTransport(TRANSPORT_DRIVER);
  info.SetType(6);
  return info;
}

}  // namespace suite
