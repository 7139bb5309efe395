// Conversions between Win32 HANDLE/HWND values and the ports' OsHandle.
#pragma once

#include <windows.h>

#include "platform/Handle.h"

namespace suite {

// INVALID_HANDLE_VALUE and NULL both mean "no handle" to the ports.
inline OsHandle FromWin32(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return NO_HANDLE;
  return reinterpret_cast<OsHandle>(handle);
}
inline HANDLE ToWin32(OsHandle handle) { return reinterpret_cast<HANDLE>(handle); }
inline OsHandle FromHwnd(HWND window) { return reinterpret_cast<OsHandle>(window); }
inline HWND ToHwnd(OsHandle window) { return reinterpret_cast<HWND>(window); }

}  // namespace suite
