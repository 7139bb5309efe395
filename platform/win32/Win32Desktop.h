// Desktop ports on user32 and shell32.
#pragma once

#include "platform/DesktopWindows.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemInfo.h"

namespace suite {

// The three desktop ports of the system: message boxes, windows and system
// information.
class Win32Desktop : public IMessageBoxes, public IDesktopWindows, public ISystemInfo {
 public:
  int ShowMessageBox(WindowHandle owner, const std::string& text, const char* caption, unsigned style) override;
  WindowHandle FindWindowByClass(const std::string& className, const std::string& title) override;
  std::intptr_t SendWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                  std::intptr_t lParam) override;
  WindowHandle GetDesktopWindow() override;
  // True only when the shell reports success; the file opens in a normally sized window.
  bool ShellExecuteFile(WindowHandle owner, const std::string& verb, const std::string& file) override;
  int GetSystemMetrics(Metric metric) override;
  // action, value and flags reach SystemParametersInfoA as they are; spi::UPDATE_INI_FILE in flags
  // keeps the change in the user profile.
  bool SetSystemParameter(unsigned action, unsigned value, unsigned flags) override;
  void PlayTone(unsigned frequencyHz, unsigned milliseconds) override;
  std::string GetWindowsFolder() override;
  // Counts display devices attached to the desktop, returning 0 when none is.
  int CountDesktopMonitors() override;
  // Holds the visibility on success, or a failed status when the station or its flags cannot be
  // read.
  OsResult<bool> IsWindowStationVisible() override;
};

}  // namespace suite
