// Opaque handle of an operating-system object (file, port, device, window).
#pragma once

#include <cstdint>

namespace suite {

// The win32 ports store the real HANDLE/HWND value here; the sim ports hand
// out small numbers. Zero is never a valid handle: every port returns
// NO_HANDLE for "failed" or "none".
using OsHandle = std::uintptr_t;
constexpr OsHandle NO_HANDLE = 0;

}  // namespace suite
