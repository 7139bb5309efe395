// The touch controller wired to Windows as lumwatch.exe ships it: the serial
// ports, device I/O, lock and clock of the system, and the one touch-driver
// module of the process over them. The program, the Wine tests and the
// measuring programs all build their finders and links here.
//
// It sits one floor above platform/: the Win32 ports know nothing of the
// controller, and this is where the controller's code meets them.
#pragma once

#include <memory>

#include "controller/ControllerFinder.h"
#include "controller/ControllerHold.h"
#include "controller/ControllerLink.h"
#include "controller/ControllerPorts.h"
#include "controller/TouchDriver.h"
#include "platform/DesktopWindows.h"
#include "platform/MessageBoxes.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32DeviceIo.h"
#include "platform/win32/Win32Lock.h"
#include "platform/win32/Win32SerialPorts.h"
#include "platform/win32/Win32SharedLock.h"

namespace suite {

class CWin32ControllerPorts {
 public:
  // messageBoxes: where the touch-driver module shows its messages;
  // desktopWindows: where the serial link finds the loader window. The
  // program passes its own, a test may pass a recorder. Both must outlive
  // this object.
  CWin32ControllerPorts(IMessageBoxes& messageBoxes, IDesktopWindows& desktopWindows);
  CWin32ControllerPorts(const CWin32ControllerPorts&) = delete;
  CWin32ControllerPorts& operator=(const CWin32ControllerPorts&) = delete;

  // The bundle that every finder and link made here keeps; valid while this
  // object lives.
  const ControllerPorts& GetPorts() const { return m_ports; }
  // The device-I/O port under the touch-driver module (a test reaches the
  // driver past the link through it).
  IDeviceIo& GetDevices() { return m_devices; }
  // The lock that programs take turns on the controller with, and the
  // record of what an open changed, which every link made here keeps.
  ISharedLocks& GetSharedLocks() { return m_shared; }
  ISharedRecords& GetSharedRecords() { return m_shared; }

  std::unique_ptr<CControllerFinder> CreateFinder() const;
  std::unique_ptr<CControllerLink> CreateLink() const;

 private:
  Win32SerialPorts m_serialPorts;
  Win32DeviceIo m_devices;
  Win32Clock m_clock;
  Win32LockFactory m_locks;
  Win32SharedLocks m_shared;
  CControllerHold m_hold{m_shared};
  CTouchDriver m_touchDriver;
  ControllerPorts m_ports;
};

}  // namespace suite
