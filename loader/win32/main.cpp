// RyxVa.exe: writes the default settings into every touch screen, then
// offers to restart Windows. Takes no arguments.
#include <windows.h>
#include <commctrl.h>

#include "loader/LoaderApp.h"
#include "platform/win32/DialogHost.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32VersionSource.h"

// Builds each Win32 port on the stack; they outlive the app, which holds them only by reference.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  InitCommonControls();
  suite::Win32FileSystem files;
  suite::Win32Clock clock;
  suite::Win32Desktop desktop;
  suite::Win32Processes processes;
  suite::Win32Registry registry;
  suite::Win32VersionSource version;
  // The one desktop object fills both of the last two platform slots.
  suite::Platform platform{files, clock, desktop, desktop};
  suite::DialogHost dialogs(instance, desktop);
  suite::CLoaderApp app(suite::LoaderPorts{platform, registry, processes, version, dialogs});
  // InitInstance always returns false, so no message loop runs here; the result comes from
  // ExitCode, 0 after the dialog or EXIT_NOBODY_TO_SEE.
  app.InitInstance();
  return app.ExitCode();
}
