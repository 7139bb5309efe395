# Included by the top CMakeLists.txt after the portable libraries are
# defined: every build runs CheckStandsAlone.cmake over platform/ before it
# builds the ports, and over the programs' folders (SUITE_PROGRAM_FOLDERS)
# before it builds the programs' libraries, and again whenever a file there
# changes; so an include of a layer above the ports, or of one program's
# folder by another, fails the build at once.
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

set(program_sources)
foreach(folder ${SUITE_PROGRAM_FOLDERS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.hpp
       ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c ${PROJECT_SOURCE_DIR}/${folder}/*.rc)
  list(APPEND program_sources ${sources})
endforeach()
string(REPLACE ";" "," program_folders "${SUITE_PROGRAM_FOLDERS}")
set(programs_stamp ${PROJECT_BINARY_DIR}/programs-stand-apart.stamp)
add_custom_command(OUTPUT ${programs_stamp}
  COMMAND ${CMAKE_COMMAND} -DPROGRAMS_ROOT=${PROJECT_SOURCE_DIR} -DPROGRAMS=${program_folders}
          -DSTAMP=${programs_stamp} -P ${CMAKE_CURRENT_LIST_DIR}/CheckStandsAlone.cmake
  DEPENDS ${program_sources} ${CMAKE_CURRENT_LIST_DIR}/CheckStandsAlone.cmake
  COMMENT "Checking that no program's folder includes another program's folder"
  VERBATIM)
add_custom_target(programs_stand_apart ALL DEPENDS ${programs_stamp})
foreach(folder ${SUITE_PROGRAM_FOLDERS})
  add_dependencies(suite_${folder} programs_stand_apart)
endforeach()
