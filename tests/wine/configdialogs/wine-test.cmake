# The settings dialogs run for real: the configurator's dialog code on the
# Win32 dialog host with ryxcfg's own resources, in a scratch folder with
# the real launcher.exe and lumwatch.exe and the 6150beep.exe stand-in.
target_sources(wine_configdialogs_tests PRIVATE ${PROJECT_SOURCE_DIR}/configurator/win32/ryxcfg.rc)
target_include_directories(wine_configdialogs_tests PRIVATE ${SUITE_PROGRAMS_TREE}/configurator/win32)
target_link_libraries(wine_configdialogs_tests PRIVATE suite_configurator)
# The programs' build draws the icon that the resources hold; the programs
# are copied from there, the stand-in from bin/.
add_dependencies(wine_configdialogs_tests shipped_programs beeper_standin)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/configurator/win32/ryxcfg.rc APPEND PROPERTY OBJECT_DEPENDS
             ${PROJECT_SOURCE_DIR}/configurator/ConfiguratorRes.h)
