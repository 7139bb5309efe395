// The 32-bit sizes of the Win32 structures that the suite hands to the
// system. The code always uses sizeof; in the build that ships (i686, for
// Windows XP) these asserts prove the sizes are the ones XP expects.
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <cstddef>

#if defined(__i386__)
static_assert(sizeof(PROCESSENTRY32) == 296, "PROCESSENTRY32 (ANSI) is 296 bytes on 32-bit Windows");
static_assert(offsetof(TTTOOLINFOA, lParam) + sizeof(LPARAM) == 44,
              "TOOLINFO up to lParam, the size XP's tooltips take, is 44 bytes");
static_assert(sizeof(STARTUPINFOA) == 68, "STARTUPINFOA is 68 bytes on 32-bit Windows");
static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA is 148 bytes");
static_assert(sizeof(HANDLE) == 4, "a handle is 32 bits wide");
#endif
