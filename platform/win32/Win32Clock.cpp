// Clock port on GetTickCount and Sleep.
#include "platform/win32/Win32Clock.h"

#include <windows.h>

namespace suite {

std::uint32_t Win32Clock::GetTickCount() { return ::GetTickCount(); }

void Win32Clock::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace suite
