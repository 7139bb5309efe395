// Version port on GetVersionExA.
#include "platform/win32/Win32VersionSource.h"

#include <windows.h>

namespace suite {

static_assert(sizeof(OSVERSIONINFOA) == 148, "the size field Windows 2000 and XP expect");

bool Win32VersionSource::GetVersionNumbers(std::uint32_t* major, std::uint32_t* minor) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  // GetVersionExA is deprecated in later SDKs; XP has nothing else.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  bool ok = ::GetVersionExA(&info) != FALSE;
#pragma GCC diagnostic pop
  *major = ok ? info.dwMajorVersion : 0;
  *minor = ok ? info.dwMinorVersion : 0;
  return ok;
}

}  // namespace suite
