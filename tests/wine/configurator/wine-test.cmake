# The configurator's Windows test runs the real ryxcfg.exe beside the real
# launcher.exe, lumwatch.exe and the beeper stand-in, each copied into a
# scratch folder (the launcher tests' support does that).
target_sources(wine_configurator_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../launcher/ScratchFolder.cpp)
target_include_directories(wine_configurator_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../launcher)
add_dependencies(wine_configurator_tests ryxcfg launcher lumwatch beeper_standin)
set_tests_properties(wine_configurator_tests PROPERTIES TIMEOUT 600)
# The panel once more on a display with two monitors (a second Wine server).
add_test(NAME wine_configurator_two_monitors
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/two-monitors.sh ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(wine_configurator_two_monitors PROPERTIES TIMEOUT 600)
