// Recording desktop ports (message boxes, windows, system information)
// with scripted answers, for host tests.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/DesktopWindows.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemInfo.h"

namespace suite {

// One object behind the three desktop ports, so that a test sees every
// box, message and setting of a run in one place.
class SimDesktop : public IMessageBoxes, public IDesktopWindows, public ISystemInfo {
 public:
  struct Box {
    WindowHandle owner;
    std::string text;
    std::optional<std::string> caption;  // none when the caller passed no caption
    unsigned style;
  };
  struct Message {
    WindowHandle window;
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  struct Execution {
    WindowHandle owner;
    std::string verb;
    std::string file;
  };
  struct Window {
    std::string className;
    std::string title;
    // Called for every message sent to the window; may remove the window.
    std::function<std::intptr_t(const Message&)> onMessage;
  };

  int ShowMessageBox(WindowHandle owner, const std::string& text, const char* caption, unsigned style) override;
  WindowHandle FindWindowByClass(const std::string& className, const std::string& title) override;
  std::intptr_t SendWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                  std::intptr_t lParam) override;
  WindowHandle GetDesktopWindow() override { return DESKTOP_WINDOW; }
  bool ShellExecuteFile(WindowHandle owner, const std::string& verb, const std::string& file) override;
  int GetSystemMetrics(Metric metric) override;
  bool SetSystemParameter(unsigned action, unsigned value, unsigned flags) override;
  void PlayTone(unsigned frequencyHz, unsigned milliseconds) override;
  std::string GetWindowsFolder() override { return windowsFolder; }
  int CountDesktopMonitors() override { return monitors; }
  OsResult<bool> IsWindowStationVisible() override;

  // Test side.
  static constexpr WindowHandle DESKTOP_WINDOW{0x10010};
  std::vector<Box> boxes;
  std::vector<Message> sent;
  std::vector<Execution> executions;
  std::deque<int> boxAnswers;                       // answers in order; IDOK when empty
  std::function<void(const Box&)> onBox;            // runs while the box is "shown"
  std::function<bool(const Execution&)> onExecute;  // result of ShellExecute; true when unset
  struct SystemParameter {
    unsigned action;
    unsigned value;
    unsigned flags;
    bool operator==(const SystemParameter& other) const {
      return action == other.action && value == other.value && flags == other.flags;
    }
  };
  struct Tone {
    unsigned frequencyHz;
    unsigned milliseconds;
  };
  std::vector<SystemParameter> systemParameters;  // every successful change, in order
  std::vector<Tone> tones;
  bool systemParametersFail = false;
  std::string windowsFolder = "C:\\WINDOWS";
  int monitors = 1;  // display devices attached to the desktop
  // The window station: a user's (WinSta0) unless a test makes it a
  // service's; its query fails with access denied when told to.
  bool windowStationVisible = true;
  bool windowStationQueryFails = false;

  WindowHandle AddWindow(Window window);
  void RemoveWindow(WindowHandle handle) { m_windows.erase(handle); }
  bool HasWindow(WindowHandle handle) const { return m_windows.count(handle) != 0; }
  void SetMetric(Metric metric, int value) { m_metrics[metric] = value; }

 private:
  std::map<WindowHandle, Window> m_windows;
  std::map<Metric, int> m_metrics{{Metric::CX_SCREEN, 1024},
                                  {Metric::CY_SCREEN, 768},
                                  {Metric::CY_CAPTION, 19},
                                  {Metric::CX_DLG_FRAME, 3},
                                  {Metric::CY_DLG_FRAME, 3}};
  std::uintptr_t m_nNextWindow = 0x20000;
};

}  // namespace suite
