// launcher.exe: stops and starts the blocked-beam monitor and the
// onboard-beeper program; the mode digit comes on the command line.
#include <windows.h>
#include <commctrl.h>

#include "launcher/LauncherApp.h"
#include "platform/win32/DialogHost.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Processes.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  InitCommonControls();
  suite::Win32FileSystem files;
  suite::Win32Clock clock;
  suite::Win32Desktop desktop;
  suite::Win32Processes processes;
  suite::Platform platform{files, clock, desktop, desktop};
  suite::DialogHost dialogs(instance, desktop);
  suite::CLauncherApp app(platform, processes, dialogs);
  // lpCmdLine is the command line after the program name.
  app.InitInstance(commandLine != nullptr ? commandLine : "");
  return 0;
}
