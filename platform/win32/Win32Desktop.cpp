// Shell/desktop port on user32 and shell32.
#include "platform/win32/Win32Desktop.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/Win32Handle.h"

namespace suite {

int Win32Desktop::ShowMessageBox(OsHandle owner, const std::string& text, const char* caption, unsigned style) {
  return ::MessageBoxA(ToHwnd(owner), text.c_str(), caption, style);
}

OsHandle Win32Desktop::FindWindowByClass(const std::string& className, const std::string& title) {
  return FromHwnd(::FindWindowA(className.c_str(), title.c_str()));
}

std::intptr_t Win32Desktop::SendWindowMessage(OsHandle window, unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
  return ::SendMessageA(ToHwnd(window), message, wParam, lParam);
}

OsHandle Win32Desktop::GetDesktopWindow() { return FromHwnd(::GetDesktopWindow()); }

bool Win32Desktop::ShellExecuteFile(OsHandle owner, const std::string& verb, const std::string& file) {
  HINSTANCE result = ::ShellExecuteA(ToHwnd(owner), verb.c_str(), file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

int Win32Desktop::GetSystemMetrics(Metric metric) { return ::GetSystemMetrics(static_cast<int>(metric)); }

}  // namespace suite
