# beamview.exe under Wine, the real program from the programs' tree: its
# report and its window against the simulated controller on a pty as COM1
# (with-simulator.sh of the controller tests sets it up) and behind the
# kernel-mode test driver, which the test program loads as the controller
# tests do.
target_sources(wine_beamview_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../controller/TestDriverService.cpp)
target_include_directories(wine_beamview_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../controller)
target_link_libraries(wine_beamview_tests PRIVATE suite_beamview)
set_property(TARGET wine_beamview_tests PROPERTY CROSSCOMPILING_EMULATOR
  ${CMAKE_CURRENT_LIST_DIR}/../controller/with-simulator.sh ${SUITE_HOST_BUILD_DIR} ${CMAKE_BINARY_DIR}/bin
  ${CMAKE_CROSSCOMPILING_EMULATOR})
add_dependencies(wine_beamview_tests xyloader Polyscr ryxusbtest shipped_programs)
set_tests_properties(wine_beamview_tests PROPERTIES TIMEOUT 900)
