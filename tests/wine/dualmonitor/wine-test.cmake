# The dual-monitor dialog runs for real: the configurator's dialog code on
# the Win32 dialog host with ryxcfg's own resources, against the real
# registry. ctest runs the program through two-displays.sh: once on the test
# display (one monitor) and once on a nested two-head X server.
target_sources(wine_dualmonitor_tests PRIVATE ${PROJECT_SOURCE_DIR}/configurator/win32/ryxcfg.rc)
target_include_directories(wine_dualmonitor_tests PRIVATE ${SUITE_PROGRAMS_TREE}/configurator/win32)
target_link_libraries(wine_dualmonitor_tests PRIVATE suite_configurator)
# The programs' build draws the icon that the resources hold.
add_dependencies(wine_dualmonitor_tests shipped_programs)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/configurator/win32/ryxcfg.rc APPEND PROPERTY OBJECT_DEPENDS
             ${PROJECT_SOURCE_DIR}/configurator/ConfiguratorRes.h)
set_property(TARGET wine_dualmonitor_tests PROPERTY CROSSCOMPILING_EMULATOR
             ${CMAKE_CURRENT_LIST_DIR}/two-displays.sh ${CMAKE_CROSSCOMPILING_EMULATOR})
