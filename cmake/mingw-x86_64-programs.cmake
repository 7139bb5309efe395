# x86_64 Windows build of the programs, exactly as the i686 one that ships
# but for x86_64 (whose oldest Windows, XP x64, is version 5.2): the
# programs that run under Wine, in the Wine tests and the scripts. The
# Wine-test tree (mingw-x86_64.cmake) builds it inside itself, as
# programs/.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SUITE_PE_VERSION 5.2)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-programs.cmake)
