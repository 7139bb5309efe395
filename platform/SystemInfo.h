// System-information port: screen metrics, system settings, the displays,
// the Windows folder, and the beeper's tone.
#pragma once

#include <string>

#include "platform/OsResult.h"

namespace suite {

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

class ISystemInfo {
 public:
  virtual ~ISystemInfo() = default;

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
  // GetProcessWindowStation, then GetUserObjectInformationA(UOI_FLAGS):
  // whether the window station this program runs on is one a user sees
  // (WSF_VISIBLE), or the system's error. A service's own station is not;
  // WinSta0 is, also in the services' session 0, where nobody looks at it.
  virtual OsResult<bool> IsWindowStationVisible() = 0;
};

}  // namespace suite
