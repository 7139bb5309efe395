// Conversions between Win32 HANDLE/HKEY/HWND values and the ports' handles.
#pragma once

#include <windows.h>

#include "platform/Handle.h"

namespace suite {

// INVALID_HANDLE_VALUE and NULL both mean "no handle" to the ports.
template <class Handle>
Handle FromWin32(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return NO_HANDLE;
  return Handle(reinterpret_cast<std::uintptr_t>(handle));
}
template <class Kind>
HANDLE ToWin32(TypedHandle<Kind> handle) {
  return reinterpret_cast<HANDLE>(handle.Value());
}
inline KeyHandle FromHkey(HKEY key) { return KeyHandle(reinterpret_cast<std::uintptr_t>(key)); }
inline HKEY ToHkey(KeyHandle key) { return reinterpret_cast<HKEY>(key.Value()); }
inline WindowHandle FromHwnd(HWND window) { return WindowHandle(reinterpret_cast<std::uintptr_t>(window)); }
inline HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window.Value()); }

}  // namespace suite
