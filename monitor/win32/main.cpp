// lumwatch.exe: the blocked-beam monitor. It takes no arguments and shows no
// main window: the hidden main window polls the touch controller at every
// tick of its timer and raises the alert window when beams are blocked.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "controller/ControllerLock.h"
#include "controller/win32/Win32ControllerPorts.h"
#include "monitor/MainWnd.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32WindowHost.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  InitCommonControls();

  suite::Win32FileSystem files;
  suite::Win32Desktop desktop;
  suite::Win32WindowHost windows;
  // The touch-driver state is one per process, shared by the finder and the link.
  suite::CWin32ControllerPorts controller(desktop, desktop);

  // The controller's lock is opened now and kept open until the program
  // ends: a beam view that finds a monitor running but no lock knows that
  // monitor for an older one, which takes no turns.
  auto lock = std::make_unique<suite::CControllerLock>(controller.GetSharedLocks(), controller.GetPorts());
  lock->Open();

  suite::CMainWnd mainWnd(windows, desktop, files, controller.CreateFinder(), controller.CreateLink(),
                          std::move(lock));
  // Start-up succeeds whatever Create says: without its window the program
  // has no timer and waits until its process is ended.
  mainWnd.Create();
  return windows.RunMessageLoop();
}
