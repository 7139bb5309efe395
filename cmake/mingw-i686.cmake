# i686 Windows build: the executables that ship to the tills (32-bit
# Windows XP SP3). It uses the win32-thread mingw-w64 runtime because the
# posix-thread runtime imports GetTickCount64, which XP does not have.
# Nothing of this build runs here (the kernel has no 32-bit support), so it
# builds the programs only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER  ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(SUITE_BUILD_WINE_TESTS OFF CACHE BOOL "Build the Windows test programs" FORCE)
set(SUITE_SHIPPED_XP ON CACHE BOOL "Build the shipped XP executables" FORCE)
