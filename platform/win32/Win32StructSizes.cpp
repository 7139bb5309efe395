// The layouts of the Win32 structures that the suite hands to the system
// with a size it states (cbSize, dwSize, cb, DCBlength) or whose fields it
// reads and writes in place. The code always uses sizeof (and the
// TTTOOLINFOA_V2_SIZE of the headers), never a literal; these asserts prove,
// in each Windows build, that the headers give the sizes and offsets of that
// target's Windows: the 32-bit layouts in the i686 build that ships (for
// Windows XP), the 64-bit ones in the x86_64 builds that run under Wine.
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <cstddef>

#include "platform/Handle.h"

namespace suite {
namespace {

static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "a 32-bit or a 64-bit Windows target");

// The figure of the build's target: on32 for 32-bit Windows, on64 for 64-bit.
constexpr std::size_t Layout(std::size_t on32, std::size_t on64) { return sizeof(void*) == 8 ? on64 : on32; }

// Handles, which the ports keep in a TypedHandle (the driver's screen
// descriptor holds one by layout).
static_assert(sizeof(HANDLE) == Layout(4, 8) && sizeof(HWND) == sizeof(HANDLE) && sizeof(HKEY) == sizeof(HANDLE),
              "handles");
static_assert(sizeof(DeviceHandle) == sizeof(HANDLE) && sizeof(WindowHandle) == sizeof(HWND) &&
                  sizeof(KeyHandle) == sizeof(HKEY),
              "a TypedHandle holds a HANDLE, an HKEY or an HWND");

// Toolhelp process list (Process32First/Next): dwSize = sizeof, the ANSI form.
static_assert(sizeof(PROCESSENTRY32) == Layout(296, 304), "PROCESSENTRY32");
static_assert(offsetof(PROCESSENTRY32, th32ProcessID) == 8, "PROCESSENTRY32::th32ProcessID");
static_assert(offsetof(PROCESSENTRY32, th32DefaultHeapID) == Layout(12, 16), "PROCESSENTRY32::th32DefaultHeapID");
static_assert(offsetof(PROCESSENTRY32, cntThreads) == Layout(20, 28), "PROCESSENTRY32::cntThreads");
static_assert(offsetof(PROCESSENTRY32, th32ParentProcessID) == Layout(24, 32),
              "PROCESSENTRY32::th32ParentProcessID");
static_assert(offsetof(PROCESSENTRY32, szExeFile) == Layout(36, 44), "PROCESSENTRY32::szExeFile");

// CreateProcessA: STARTUPINFOA (cb = sizeof) in, PROCESS_INFORMATION out.
static_assert(sizeof(STARTUPINFOA) == Layout(68, 104), "STARTUPINFOA");
static_assert(offsetof(STARTUPINFOA, dwFlags) == Layout(44, 60), "STARTUPINFOA::dwFlags");
static_assert(offsetof(STARTUPINFOA, wShowWindow) == Layout(48, 64), "STARTUPINFOA::wShowWindow");
static_assert(offsetof(STARTUPINFOA, hStdInput) == Layout(56, 80), "STARTUPINFOA::hStdInput");
static_assert(offsetof(STARTUPINFOA, hStdError) == Layout(64, 96), "STARTUPINFOA::hStdError");
static_assert(sizeof(PROCESS_INFORMATION) == Layout(16, 24), "PROCESS_INFORMATION");
static_assert(offsetof(PROCESS_INFORMATION, hThread) == Layout(4, 8), "PROCESS_INFORMATION::hThread");
static_assert(offsetof(PROCESS_INFORMATION, dwProcessId) == Layout(8, 16), "PROCESS_INFORMATION::dwProcessId");
static_assert(offsetof(PROCESS_INFORMATION, dwThreadId) == Layout(12, 20), "PROCESS_INFORMATION::dwThreadId");

// GetVersionExA: the size field Windows 2000 and XP expect (not the EX form).
static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA");
static_assert(offsetof(OSVERSIONINFOA, dwMajorVersion) == 4 && offsetof(OSVERSIONINFOA, dwMinorVersion) == 8 &&
                  offsetof(OSVERSIONINFOA, dwBuildNumber) == 12 && offsetof(OSVERSIONINFOA, dwPlatformId) == 16 &&
                  offsetof(OSVERSIONINFOA, szCSDVersion) == 20,
              "OSVERSIONINFOA fields");

// TTM_ADDTOOLA: cbSize = TTTOOLINFOA_V2_SIZE, the tool up to lParam, the
// size that every tooltip version, XP's included, takes. (The headers'
// macro is no constant expression: it is spelt out here.)
static_assert(offsetof(TTTOOLINFOA, lParam) + sizeof(LPARAM) == Layout(44, 64), "TOOLINFO up to lParam");
static_assert(offsetof(TTTOOLINFOA, uFlags) == 4 && offsetof(TTTOOLINFOA, hwnd) == 8, "TTTOOLINFOA::uFlags, hwnd");
static_assert(offsetof(TTTOOLINFOA, uId) == Layout(12, 16), "TTTOOLINFOA::uId");
static_assert(offsetof(TTTOOLINFOA, rect) == Layout(16, 24), "TTTOOLINFOA::rect");
static_assert(offsetof(TTTOOLINFOA, hinst) == Layout(32, 40), "TTTOOLINFOA::hinst");
static_assert(offsetof(TTTOOLINFOA, lpszText) == Layout(36, 48), "TTTOOLINFOA::lpszText");
static_assert(offsetof(TTTOOLINFOA, lParam) == Layout(40, 56), "TTTOOLINFOA::lParam");

// InitCommonControlsEx: dwSize = sizeof.
static_assert(sizeof(INITCOMMONCONTROLSEX) == 8 && offsetof(INITCOMMONCONTROLSEX, dwICC) == 4,
              "INITCOMMONCONTROLSEX");

// EnumDisplayDevicesA: cb = sizeof, the ANSI form.
static_assert(sizeof(DISPLAY_DEVICEA) == 424, "DISPLAY_DEVICEA");
static_assert(offsetof(DISPLAY_DEVICEA, DeviceName) == 4 && offsetof(DISPLAY_DEVICEA, DeviceString) == 36 &&
                  offsetof(DISPLAY_DEVICEA, StateFlags) == 164 && offsetof(DISPLAY_DEVICEA, DeviceID) == 168 &&
                  offsetof(DISPLAY_DEVICEA, DeviceKey) == 296,
              "DISPLAY_DEVICEA fields");

// Get/SetCommState: DCBlength = sizeof; SetCommTimeouts.
static_assert(sizeof(DCB) == 28, "DCB");
static_assert(offsetof(DCB, BaudRate) == 4 && offsetof(DCB, XonLim) == 14 && offsetof(DCB, ByteSize) == 18 &&
                  offsetof(DCB, Parity) == 19 && offsetof(DCB, StopBits) == 20 && offsetof(DCB, EvtChar) == 25,
              "DCB fields");
static_assert(sizeof(COMMTIMEOUTS) == 20, "COMMTIMEOUTS");
static_assert(offsetof(COMMTIMEOUTS, ReadIntervalTimeout) == 0 &&
                  offsetof(COMMTIMEOUTS, ReadTotalTimeoutMultiplier) == 4 &&
                  offsetof(COMMTIMEOUTS, ReadTotalTimeoutConstant) == 8 &&
                  offsetof(COMMTIMEOUTS, WriteTotalTimeoutMultiplier) == 12 &&
                  offsetof(COMMTIMEOUTS, WriteTotalTimeoutConstant) == 16,
              "COMMTIMEOUTS fields");

// AdjustTokenPrivileges: one privilege, the buffer length given as 0.
static_assert(sizeof(TOKEN_PRIVILEGES) == 16 && offsetof(TOKEN_PRIVILEGES, Privileges) == 4 &&
                  sizeof(LUID_AND_ATTRIBUTES) == 12 && offsetof(LUID_AND_ATTRIBUTES, Attributes) == 8,
              "TOKEN_PRIVILEGES with one privilege");

// WM_GETMINMAXINFO: the window writes the maximized and tracking sizes in place.
static_assert(sizeof(MINMAXINFO) == 40 && offsetof(MINMAXINFO, ptMaxSize) == 8 &&
                  offsetof(MINMAXINFO, ptMaxTrackSize) == 32,
              "MINMAXINFO");

}  // namespace
}  // namespace suite
