// ryxcfg.exe: the configurator. The panel opens the settings dialogs, stops
// a running blocked-beam monitor while it is open and starts it again when
// it closes; argument words open one dialog directly or mark an install run.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "configurator/ConfiguratorApp.h"
#include "configurator/ConfiguratorDialogs.h"
#include "platform/win32/DialogHost.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32VersionSource.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  InitCommonControls();
  suite::Win32FileSystem files;
  suite::Win32Clock clock;
  suite::Win32Desktop desktop;
  suite::Win32Processes processes;
  suite::Platform platform{files, clock, desktop, desktop};
  suite::DialogHost runner(instance, desktop);
  suite::Win32VersionSource versions;
  suite::COsVersion osVersion(versions);
  suite::Win32Registry registry;
  suite::CConfiguratorDialogs dialogs(platform, processes, registry);
  suite::CConfiguratorApp app(platform, processes, runner, dialogs, osVersion);
  // lpCmdLine is the command line after the program name.
  app.InitInstance(commandLine != nullptr ? commandLine : "");
  return app.ExitCode();
}
