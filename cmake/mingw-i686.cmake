# i686 Windows build: the executables that ship to the tills (32-bit
# Windows XP SP3, version 5.1). Nothing of this build runs here (the kernel
# has no 32-bit support): it is checked only (imports, subsystem, headers,
# structure sizes at compile time, warnings as errors).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SUITE_PE_VERSION 5.1)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-programs.cmake)
