# Helpers shared by the CMake files of the suite.

# Windows sources target Windows XP, so that no later API slips in through
# the headers. Test programs and stand-ins may ask for more on their own.
set(SUITE_XP_DEFINITIONS _WIN32_WINNT=0x0501 WINVER=0x0501 _WIN32_IE=0x0600 NOMINMAX WIN32_LEAN_AND_MEAN)

# A static library of one folder's .cpp files (the folder's subfolders are
# separate libraries). Further arguments are libraries it depends on.
function(suite_portable_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
    if(WIN32)
      target_compile_definitions(${name} PUBLIC ${SUITE_XP_DEFINITIONS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# A shipped Windows program: GUI subsystem, static runtime, the suite's
# manifest and version resource (through the program's .rc), XP targets.
function(suite_windows_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} WIN32 ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBRARIES} suite_win32)
  target_compile_definitions(${name} PRIVATE ${SUITE_XP_DEFINITIONS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_options(${name} PRIVATE -static)
  if(SUITE_SHIPPED_XP)
    # The PE header must let Windows XP (5.1) load the program.
    target_link_options(${name} PRIVATE -Wl,--major-subsystem-version,5 -Wl,--minor-subsystem-version,1
                                        -Wl,--major-os-version,5 -Wl,--minor-os-version,1)
  endif()
  set_property(TARGET ${name} APPEND PROPERTY OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/platform/win32/suite.manifest
                                                       ${PROJECT_BINARY_DIR}/SuiteVersion.h)
endfunction()

# A Windows test program run by ctest under Wine: one ctest entry each.
function(suite_wine_test name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBRARIES} suite_win32 suite_sim gtest gmock gtest_main)
  # The build tree holds SuiteVersion.h, which the programs' resources that
  # a test links in include.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_options(${name} PRIVATE -static)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
endfunction()

# A host test program: every test case becomes a ctest entry.
function(suite_host_test name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBRARIES} suite_sim GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
include(GoogleTest)

# Adds every subfolder of the current folder that has a CMakeLists.txt.
function(suite_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
