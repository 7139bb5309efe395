# lumwatch.exe end to end under Wine: a simulated controller on a pty as
# COM1, the real program (from the programs' tree) in a working directory
# with its bbmcfg.txt, real
# X input (xdotool) and screenshots (ImageMagick). One ctest entry, driven
# by lumwatch-end-to-end.sh; the small helper sends the end-of-session
# message, which only a Windows program can.
set(SUITE_HOST_BUILD_DIR ${CMAKE_BINARY_DIR}/../host CACHE PATH
    "Host build tree that holds the Linux tools of the Wine tests")
add_executable(lumwatch-end-session ${CMAKE_CURRENT_LIST_DIR}/helper/SendEndSession.cpp)
target_link_options(lumwatch-end-session PRIVATE -static)
add_test(NAME wine_lumwatch_end_to_end
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/lumwatch-end-to-end.sh ${SUITE_HOST_BUILD_DIR} ${SUITE_PROGRAMS_DIR}
          ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(wine_lumwatch_end_to_end PROPERTIES TIMEOUT 300)
