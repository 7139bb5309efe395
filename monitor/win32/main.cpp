// lumwatch.exe: the blocked-beam monitor. It takes no arguments and shows no
// main window: the hidden main window polls the touch controller at every
// tick of its timer and raises the alert window when beams are blocked.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "controller/ControllerFinder.h"
#include "controller/ControllerLink.h"
#include "controller/ControllerPorts.h"
#include "controller/TouchDriver.h"
#include "monitor/MainWnd.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32DeviceIo.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Lock.h"
#include "platform/win32/Win32SerialPorts.h"
#include "platform/win32/Win32WindowHost.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  InitCommonControls();

  suite::Win32FileSystem files;
  suite::Win32Clock clock;
  suite::Win32Desktop desktop;
  suite::Win32SerialPorts serialPorts;
  suite::Win32DeviceIo devices;
  suite::Win32LockFactory locks;
  suite::Win32WindowHost windows;
  // The touch-driver state is one per process, shared by every link.
  suite::CTouchDriver touchDriver(devices, desktop, clock);
  const suite::ControllerPorts ports{serialPorts, desktop, clock, locks, touchDriver};

  suite::CMainWnd mainWnd(windows, desktop, files, std::make_unique<suite::CControllerFinder>(ports),
                          std::make_unique<suite::CControllerLink>(ports));
  // Start-up succeeds whatever Create says: without its window the program
  // has no timer and waits until its process is ended.
  mainWnd.Create();
  return windows.RunMessageLoop();
}
