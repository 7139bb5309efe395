// Shell/desktop port on user32 and shell32.
#pragma once

#include "platform/Desktop.h"

namespace suite {

class Win32Desktop : public IDesktop {
 public:
  int ShowMessageBox(OsHandle owner, const std::string& text, const char* caption, unsigned style) override;
  OsHandle FindWindowByClass(const std::string& className, const std::string& title) override;
  std::intptr_t SendWindowMessage(OsHandle window, unsigned message, std::uintptr_t wParam,
                                  std::intptr_t lParam) override;
  OsHandle GetDesktopWindow() override;
  bool ShellExecuteFile(OsHandle owner, const std::string& verb, const std::string& file) override;
  int GetSystemMetrics(Metric metric) override;
  bool SetSystemParameter(unsigned action, unsigned value, unsigned flags) override;
  void PlayTone(unsigned frequencyHz, unsigned milliseconds) override;
  std::string GetWindowsFolder() override;
  int CountDesktopMonitors() override;
};

}  // namespace suite
