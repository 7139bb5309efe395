# Included by the top CMakeLists.txt after suite_platform is defined: every
# build runs CheckStandsAlone.cmake over platform/ before it builds the
# ports, and again whenever a file there changes, so an include of a layer
# above the ports fails the build at once.
file(GLOB_RECURSE platform_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*)
set(platform_stamp ${PROJECT_BINARY_DIR}/platform-stands-alone.stamp)
add_custom_command(OUTPUT ${platform_stamp}
  COMMAND ${CMAKE_COMMAND} -DPLATFORM_DIR=${CMAKE_CURRENT_LIST_DIR} -DSTAMP=${platform_stamp}
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckStandsAlone.cmake
  DEPENDS ${platform_files}
  COMMENT "Checking that platform/ includes nothing above it"
  VERBATIM)
add_custom_target(platform_stands_alone ALL DEPENDS ${platform_stamp})
add_dependencies(suite_platform platform_stands_alone)
