// Desktop ports on user32 and shell32.
#include "platform/win32/Win32Desktop.h"

#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32Result.h"

namespace suite {

// The asserts below tie each portable constant to its Win32 value, so the ports pass actions,
// styles, answers and message codes on without mapping them; any mismatch stops the build.
static_assert(spi::SET_DOUBLE_CLICK_WIDTH == SPI_SETDOUBLECLKWIDTH, "SPI_SETDOUBLECLKWIDTH");
static_assert(spi::SET_DOUBLE_CLICK_HEIGHT == SPI_SETDOUBLECLKHEIGHT, "SPI_SETDOUBLECLKHEIGHT");
static_assert(spi::SET_DOUBLE_CLICK_TIME == SPI_SETDOUBLECLICKTIME, "SPI_SETDOUBLECLICKTIME");
static_assert(spi::UPDATE_INI_FILE == SPIF_UPDATEINIFILE, "SPIF_UPDATEINIFILE");
static_assert(mb::OK == MB_OK && mb::OK_CANCEL == MB_OKCANCEL && mb::YES_NO == MB_YESNO &&
                  mb::RETRY_CANCEL == MB_RETRYCANCEL,
              "message-box buttons");
static_assert(mb::ICON_HAND == MB_ICONHAND && mb::ICON_QUESTION == MB_ICONQUESTION &&
                  mb::ICON_EXCLAMATION == MB_ICONEXCLAMATION && mb::ICON_ASTERISK == MB_ICONASTERISK,
              "message-box icons");
static_assert(mb::ID_OK == IDOK && mb::ID_CANCEL == IDCANCEL && mb::ID_RETRY == IDRETRY && mb::ID_YES == IDYES &&
                  mb::ID_NO == IDNO,
              "message-box answers");
static_assert(wm::DESTROY == WM_DESTROY && wm::CLOSE == WM_CLOSE, "messages sent to other programs");
// GetSystemMetrics casts a Metric straight to int, so each enumerator must equal its SM_ value.
static_assert(static_cast<int>(Metric::CX_SCREEN) == SM_CXSCREEN &&
                  static_cast<int>(Metric::CY_SCREEN) == SM_CYSCREEN &&
                  static_cast<int>(Metric::CY_CAPTION) == SM_CYCAPTION &&
                  static_cast<int>(Metric::CX_DLG_FRAME) == SM_CXDLGFRAME &&
                  static_cast<int>(Metric::CY_DLG_FRAME) == SM_CYDLGFRAME,
              "system metrics");

int Win32Desktop::ShowMessageBox(WindowHandle owner, const std::string& text, const char* caption,
                                 unsigned style) {
  // The style goes to MessageBoxA unchanged, and the button id it returns is compared against the
  // mb::ID_ values asserted above.
  return ::MessageBoxA(ToHwnd(owner), text.c_str(), caption, style);
}

WindowHandle Win32Desktop::FindWindowByClass(const std::string& className, const std::string& title) {
  return FromHwnd(::FindWindowA(className.c_str(), title.c_str()));
}

std::intptr_t Win32Desktop::SendWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                              std::intptr_t lParam) {
  // SendMessageA waits until the target window's thread has handled the message, so a program that
  // does not answer blocks this call.
  return ::SendMessageA(ToHwnd(window), message, wParam, lParam);
}

WindowHandle Win32Desktop::GetDesktopWindow() { return FromHwnd(::GetDesktopWindow()); }

bool Win32Desktop::ShellExecuteFile(WindowHandle owner, const std::string& verb, const std::string& file) {
  HINSTANCE result = ::ShellExecuteA(ToHwnd(owner), verb.c_str(), file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteA returns a value above 32 on success and 32 or less on failure; only that yes or
  // no is kept.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

int Win32Desktop::GetSystemMetrics(Metric metric) { return ::GetSystemMetrics(static_cast<int>(metric)); }

int Win32Desktop::CountDesktopMonitors() {
  int count = 0;
  // Indices run from 0 until EnumDisplayDevicesA fails past the last device; only devices attached
  // to the desktop are counted, so the result is 0 when none is.
  for (DWORD index = 0;; ++index) {
    DISPLAY_DEVICEA device{};
    // cb must be set before each call, and the struct is rebuilt on every pass.
    device.cb = sizeof device;
    if (!::EnumDisplayDevicesA(nullptr, index, &device, 0)) break;
    if ((device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0) ++count;
  }
  return count;
}

}  // namespace suite

namespace suite {

bool Win32Desktop::SetSystemParameter(unsigned action, unsigned value, unsigned flags) {
  // The value travels in uiParam with no pvParam buffer, which suits actions such as the
  // double-click ones asserted above that take their setting there.
  return ::SystemParametersInfoA(action, value, nullptr, flags) != FALSE;
}

void Win32Desktop::PlayTone(unsigned frequencyHz, unsigned milliseconds) { ::Beep(frequencyHz, milliseconds); }

OsResult<bool> Win32Desktop::IsWindowStationVisible() {
  // The station's handle belongs to the process: it is not closed.
  HWINSTA station = ::GetProcessWindowStation();
  // A failure here or in the flags query gives the failed result built by StatusOf, not a plain
  // false.
  if (station == nullptr) return StatusOf(FALSE);
  USEROBJECTFLAGS flags;
  std::memset(&flags, 0, sizeof flags);
  DWORD needed = 0;
  if (!::GetUserObjectInformationA(station, UOI_FLAGS, &flags, sizeof flags, &needed)) return StatusOf(FALSE);
  // WSF_VISIBLE is set when the station has visible display surfaces.
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

// Returns an empty string when the call fails or the path would not fit in the 255-byte buffer
// with its terminator.
std::string Win32Desktop::GetWindowsFolder() {
  char buffer[255];
  UINT length = ::GetWindowsDirectoryA(buffer, sizeof buffer);
  // A result as large as the buffer is the size the folder would need.
  if (length == 0 || length >= sizeof buffer) return std::string();
  return std::string(buffer, length);
}

}  // namespace suite
