# The way the programs are built for Windows, shared by the two toolchains
# that build them: mingw-i686.cmake (the executables that ship to the tills)
# and mingw-x86_64-programs.cmake (the same programs for x86_64, the ones the
# Wine tests and the scripts run). Each names its processor and the oldest
# Windows its programs load on (SUITE_PE_VERSION, written into the PE
# header), then includes this file: the two builds differ in the target
# alone. The top CMakeLists.txt holds them to MinSizeRel and to this thread
# model, and gives both the same compile and link options.
#
# The win32-thread mingw-w64 runtime: the posix-thread one imports
# GetTickCount64, which XP does not have, and brings winpthreads along.
set(CMAKE_SYSTEM_NAME Windows)
set(TOOLCHAIN_PREFIX ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER  ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(SUITE_WINDOWS_PROGRAMS ON CACHE BOOL "Build the programs the way they ship" FORCE)
set(SUITE_PE_VERSION ${SUITE_PE_VERSION} CACHE STRING "Oldest Windows version in the programs' PE header" FORCE)
