# The configurator's Windows test runs the real ryxcfg.exe beside the real
# launcher.exe, lumwatch.exe and the beeper stand-in, each copied into a
# scratch folder.
add_dependencies(wine_configurator_tests shipped_programs beeper_standin)
set_tests_properties(wine_configurator_tests PROPERTIES TIMEOUT 600)
# One run on the test display, then the TwoMonitors tests on a nested
# two-head display, as the dual-monitor dialog's test program does.
set_property(TARGET wine_configurator_tests PROPERTY CROSSCOMPILING_EMULATOR
             ${CMAKE_CURRENT_LIST_DIR}/../dualmonitor/two-displays.sh ${CMAKE_CROSSCOMPILING_EMULATOR})
