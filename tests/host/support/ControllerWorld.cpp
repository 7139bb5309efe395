// The controller tests' world.
#include "tests/host/support/ControllerWorld.h"

#include <cstdint>

#include "platform/DesktopWindows.h"
#include "platform/sim/SimDesktop.h"

namespace suite {
namespace hosttest {

// The window's procedure answers every message with 0, and only WM_DESTROY has an effect. With
// STAYS the window stays listed. With 0 it is removed while the destroy message is still being
// handled. Any other value schedules the removal on the virtual clock: with 500, the window goes
// once the clock has moved 500 ms past the destroy.
WindowHandle ControllerWorld::AddXyLoader(std::uint32_t goneAfterMs, const std::string& title) {
  return desktop.AddWindow(SimDesktop::Window{
      "RyxXyLdrAppClass", title, [this, goneAfterMs](const SimDesktop::Message& m) -> std::intptr_t {
        if (m.message != wm::DESTROY || goneAfterMs == STAYS) return 0;
        // The handle is copied out of the message because the delayed removal runs after the
        // message reference is gone.
        WindowHandle window = m.window;
        if (goneAfterMs == 0) {
          desktop.RemoveWindow(window);
        } else {
          clock.After(goneAfterMs, [this, window] { desktop.RemoveWindow(window); });
        }
        return 0;
      }});
}

// The type set here is 2, and the driver descriptor below uses 6.
CControllerInfo SerialInfo(const std::string& name, std::int32_t baud) {
  CControllerInfo info;
  info.SetName(name);
  info.SetTransport(TRANSPORT_SERIAL);
  info.SetBaudRate(baud);
  info.SetType(2);
  return info;
}

CControllerInfo DriverInfo() {
  CControllerInfo info;
  info.SetName("Driver");
  info.SetTransport(TRANSPORT_DRIVER);
  info.SetType(6);
  return info;
}

}  // namespace hosttest
}  // namespace suite
