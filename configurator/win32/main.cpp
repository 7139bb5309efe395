// ryxcfg.exe: the configurator. The panel opens the settings dialogs, stops
// a running blocked-beam monitor while it is open and starts it again when
// it closes; argument words open one dialog directly or mark an install run.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "configurator/ConfiguratorApp.h"
#include "configurator/ConfiguratorRes.h"
#include "platform/win32/DialogHost.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Processes.h"

namespace {

// The settings dialogs, as far as the program has them: each is the bare
// dialog of its resource until its behaviour is wired in.
class ConfiguratorDialogs : public suite::IConfiguratorDialogs {
 public:
  suite::CDialog& BeeperConfig() override { return beeper_; }
  suite::CDialog& MonitorConfig() override { return monitor_; }
  bool IsMonitorEnabled() override { return monitorEnabled_; }
  void SetMonitorEnabled(bool enabled) override { monitorEnabled_ = enabled; }
  std::unique_ptr<suite::CDialog> NewDualMonitor() override {
    return std::make_unique<suite::CDialog>(IDD_DUAL_MONITOR);
  }

 private:
  suite::CDialog beeper_{IDD_BEEPER_CONFIG};
  suite::CDialog monitor_{IDD_MONITOR_CONFIG};
  bool monitorEnabled_ = false;
};

class ConfiguratorSystem : public suite::IConfiguratorSystem {
 public:
  int GetOsVersion() override {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) return 0;
    if (info.dwMajorVersion == 4) return info.dwMinorVersion == 0 ? 1 : 0;
    if (info.dwMajorVersion == 5 && info.dwMinorVersion == 0) return 2;
    if (info.dwMajorVersion == 5 && info.dwMinorVersion == 1) return 3;
    return 0;
  }
  int CountDesktopMonitors() override {
    int count = 0;
    DISPLAY_DEVICEA device = {};
    device.cb = sizeof device;
    for (DWORD index = 0; EnumDisplayDevicesA(nullptr, index, &device, 0); ++index) {
      if (device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) ++count;
      device.cb = sizeof device;
    }
    return count;
  }
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  InitCommonControls();
  suite::Win32FileSystem files;
  suite::Win32Clock clock;
  suite::Win32Desktop desktop;
  suite::Win32Processes processes;
  suite::Platform platform{files, clock, desktop};
  suite::DialogHost runner(reinterpret_cast<suite::OsHandle>(instance), desktop);
  ConfiguratorDialogs dialogs;
  ConfiguratorSystem system;
  suite::CConfiguratorApp app(platform, processes, runner, dialogs, system);
  // lpCmdLine is the command line after the program name.
  app.InitInstance(commandLine != nullptr ? commandLine : "");
  return 0;
}
