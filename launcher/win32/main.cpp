// launcher.exe: stops and starts the blocked-beam monitor and the
// onboard-beeper program; the mode digit comes on the command line.
// "launcher.exe /endsuite" ends every program of the suite in every
// session, with no window.
#include <windows.h>
#include <commctrl.h>

#include "launcher/LauncherApp.h"
#include "platform/win32/DialogHost.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32VersionSource.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  InitCommonControls();
  suite::Win32FileSystem files;
  suite::Win32Clock clock;
  suite::Win32Desktop desktop;
  suite::Win32Processes processes;
  suite::Platform platform{files, clock, desktop, desktop};
  suite::DialogHost dialogs(instance, desktop);
  suite::Win32VersionSource version;
  suite::CLauncherApp app(platform, processes, dialogs, version);
  // lpCmdLine is the command line after the program name.
  app.InitInstance(commandLine != nullptr ? commandLine : "");
  return app.ExitCode();
}
