# x86_64 Windows build of the Wine tests: the Windows test programs, the
# tools and stand-ins, the kernel-mode test driver. It uses the posix-thread
# mingw-w64 runtime because GoogleTest needs std::mutex, which only the
# posix variant offers. The programs under test are not built here: the
# tree builds them the shipped way (mingw-x86_64-programs.cmake) in its
# programs/ folder, and the tests start them from there.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
set(SUITE_WINDOWS_PROGRAMS OFF CACHE BOOL "Build the programs the way they ship" FORCE)
