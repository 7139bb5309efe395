# The controller test program meets a simulated controller twice: on a pty
# mapped as a COM port of the Wine prefix, and behind the kernel-mode test
# driver that it loads itself. ctest runs it through with-simulator.sh,
# which takes the Linux tools (ctlsim-pty, libptymodem.so) from the host
# build tree (SUITE_HOST_BUILD_DIR).
set_property(TARGET wine_controller_tests PROPERTY CROSSCOMPILING_EMULATOR
  ${CMAKE_CURRENT_LIST_DIR}/with-simulator.sh ${SUITE_HOST_BUILD_DIR} ${CMAKE_BINARY_DIR}/bin
  ${CMAKE_CROSSCOMPILING_EMULATOR})
add_dependencies(wine_controller_tests xyloader Polyscr ryxusbtest)
target_link_libraries(wine_controller_tests PRIVATE suite_controller_win32)
