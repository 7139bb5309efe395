// The touch controller wired to Windows.
#include "controller/win32/Win32ControllerPorts.h"

namespace suite {

// Fields are built in declaration order, so the devices, clock and hold exist before the touch
// driver and port bundle take them; reordering the fields would hand over unbuilt objects.
CWin32ControllerPorts::CWin32ControllerPorts(IMessageBoxes& messageBoxes, IDesktopWindows& desktopWindows)
    : m_touchDriver(m_devices, messageBoxes, m_clock),
      m_ports{m_serialPorts, desktopWindows, m_clock, m_locks, m_touchDriver, &m_hold} {}

// Every finder and link made here shares the one bundle, and with it the one touch-driver object;
// none may outlive this object.
std::unique_ptr<CControllerFinder> CWin32ControllerPorts::CreateFinder() const {
  return std::make_unique<CControllerFinder>(m_ports);
}

std::unique_ptr<CControllerLink> CWin32ControllerPorts::CreateLink() const {
  return std::make_unique<CControllerLink>(m_ports);
}

}  // namespace suite
