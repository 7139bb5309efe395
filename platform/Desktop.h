// Shell/desktop port: message boxes, top-level windows of other programs,
// shell execution and screen metrics.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Handle.h"

namespace suite {

// Message-box styles and answers, with the values that Windows gives them.
namespace mb {
constexpr unsigned OK = 0x0;
constexpr unsigned OK_CANCEL = 0x1;
constexpr unsigned YES_NO = 0x4;
constexpr unsigned RETRY_CANCEL = 0x5;
constexpr unsigned ICON_HAND = 0x10;
constexpr unsigned ICON_QUESTION = 0x20;
constexpr unsigned ICON_EXCLAMATION = 0x30;
constexpr unsigned ICON_ASTERISK = 0x40;
constexpr int ID_OK = 1;
constexpr int ID_CANCEL = 2;
constexpr int ID_RETRY = 4;
constexpr int ID_YES = 6;
constexpr int ID_NO = 7;
}  // namespace mb

// Window messages the suite sends to other programs' windows.
namespace wm {
constexpr unsigned DESTROY = 0x0002;
constexpr unsigned CLOSE = 0x0010;
}  // namespace wm

// System settings the suite changes with SystemParametersInfoA, with their
// Windows values: the actions and the flag that stores a setting in the
// user's profile.
namespace spi {
constexpr unsigned SET_DOUBLE_CLICK_WIDTH = 29;   // SPI_SETDOUBLECLKWIDTH
constexpr unsigned SET_DOUBLE_CLICK_HEIGHT = 30;  // SPI_SETDOUBLECLKHEIGHT
constexpr unsigned SET_DOUBLE_CLICK_TIME = 32;    // SPI_SETDOUBLECLICKTIME
constexpr unsigned UPDATE_INI_FILE = 1;           // SPIF_UPDATEINIFILE
}  // namespace spi

// System metrics the suite reads, with their Windows indexes.
enum class Metric : int {
  CX_SCREEN = 0,
  CY_SCREEN = 1,
  CY_CAPTION = 4,
  CX_DLG_FRAME = 7,
  CY_DLG_FRAME = 8,
};

class IDesktop {
 public:
  virtual ~IDesktop() = default;

  // MessageBoxA. A null caption gives the system's default caption ("Error");
  // an empty one gives an empty caption. Returns the button pressed.
  virtual int ShowMessageBox(OsHandle owner, const std::string& text, const char* caption, unsigned style) = 0;
  // FindWindowA with a class name and an exact title ("" finds only windows
  // with an empty title). NO_HANDLE when there is none.
  virtual OsHandle FindWindowByClass(const std::string& className, const std::string& title) = 0;
  // SendMessageA; returns the window's answer.
  virtual std::intptr_t SendWindowMessage(OsHandle window, unsigned message, std::uintptr_t wParam,
                                          std::intptr_t lParam) = 0;
  virtual OsHandle GetDesktopWindow() = 0;
  // ShellExecuteA(owner, verb, file, no parameters, no directory, SW_SHOWNORMAL).
  // True when the system reports success (a result above 32).
  virtual bool ShellExecuteFile(OsHandle owner, const std::string& verb, const std::string& file) = 0;
  virtual int GetSystemMetrics(Metric metric) = 0;
  // SystemParametersInfoA(action, value, no data, flags) for the settings
  // whose new value travels in the second parameter. True on success.
  virtual bool SetSystemParameter(unsigned action, unsigned value, unsigned flags) = 0;
  // Beep: a tone of this frequency; returns when it has ended.
  virtual void PlayTone(unsigned frequencyHz, unsigned milliseconds) = 0;
  // GetWindowsDirectoryA into a buffer of 255 characters; "" when the
  // call fails or the folder does not fit.
  virtual std::string GetWindowsFolder() = 0;
  // The display devices attached to the desktop: EnumDisplayDevicesA(no
  // device name, index, ..., 0) for index 0, 1, 2, ... until it fails,
  // counting those flagged DISPLAY_DEVICE_ATTACHED_TO_DESKTOP.
  virtual int CountDesktopMonitors() = 0;
};

}  // namespace suite
