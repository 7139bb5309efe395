# Helpers shared by the CMake files of the suite.

# Windows sources target Windows XP, so that no later API slips in through
# the headers. Test programs and stand-ins may ask for more on their own.
set(SUITE_XP_DEFINITIONS _WIN32_WINNT=0x0501 WINVER=0x0501 _WIN32_IE=0x0600 NOMINMAX WIN32_LEAN_AND_MEAN)

# The programs that ship, from package/programs.txt: SUITE_PROGRAMS, the
# names of their executables, and SUITE_PROGRAM_FOLDERS, the folders of their
# sources, in the list's order; and ShippedPrograms.h in the build tree,
# the same list for the Wine tests (suite::SHIPPED_PROGRAMS).
function(suite_read_program_list)
  set(list ${PROJECT_SOURCE_DIR}/package/programs.txt)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} lines)
  set(names)
  set(folders)
  set(entries "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX MATCHALL "[^ \t]+" fields "${line}")
    list(LENGTH fields count)
    if(count EQUAL 0)
      continue()
    endif()
    list(GET fields 0 name)
    if(NOT count EQUAL 4 OR NOT name MATCHES "\\.exe$")
      message(FATAL_ERROR "package/programs.txt: '${line}' is not an executable, a folder, a component number and its packages")
    endif()
    list(GET fields 3 packages)
    if(NOT packages MATCHES "^(x86|x64|x86\\+x64)$")
      message(FATAL_ERROR "package/programs.txt: ${name} is in the packages '${packages}': x86, x64 or x86+x64")
    endif()
    list(GET fields 1 folder)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/win32/CMakeLists.txt)
      message(FATAL_ERROR "package/programs.txt: ${name} is built in ${folder}/win32, which has no CMakeLists.txt")
    endif()
    list(APPEND names ${name})
    list(APPEND folders ${folder})
    string(APPEND entries "    \"${name}\",\n")
  endforeach()
  set(SUITE_PROGRAMS ${names} PARENT_SCOPE)
  set(SUITE_PROGRAM_FOLDERS ${folders} PARENT_SCOPE)
  file(WRITE ${PROJECT_BINARY_DIR}/ShippedPrograms.h.new
       "// The programs that ship, written by CMake from package/programs.txt.\n"
       "#pragma once\n\nnamespace suite {\n\n"
       "constexpr const char* SHIPPED_PROGRAMS[] = {\n${entries}};\n\n}  // namespace suite\n")
  configure_file(${PROJECT_BINARY_DIR}/ShippedPrograms.h.new ${PROJECT_BINARY_DIR}/ShippedPrograms.h COPYONLY)
endfunction()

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

# A Windows program: GUI subsystem, static runtime, the suite's manifest and
# version resource (through the program's .rc), XP targets. In the trees of
# the programs (SUITE_WINDOWS_PROGRAMS) the PE header names the oldest
# Windows of the target, and a warning of the linker fails the build as the
# compiler's do.
function(suite_windows_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} WIN32 ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBRARIES} suite_win32)
  target_compile_definitions(${name} PRIVATE ${SUITE_XP_DEFINITIONS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_options(${name} PRIVATE -static)
  if(SUITE_WINDOWS_PROGRAMS)
    string(REPLACE "." ";" version "${SUITE_PE_VERSION}")
    list(GET version 0 major)
    list(GET version 1 minor)
    target_link_options(${name} PRIVATE -Wl,--fatal-warnings
                        -Wl,--major-subsystem-version,${major} -Wl,--minor-subsystem-version,${minor}
                        -Wl,--major-os-version,${major} -Wl,--minor-os-version,${minor})
  endif()
  # The resource compiler's output depends on the files that the .rc takes
  # in by other means than #include (the manifest): a source property, so
  # that a changed manifest rebuilds every program's resources.
  foreach(source IN LISTS P_SOURCES)
    if(source MATCHES "\\.rc$")
      set_property(SOURCE ${source} APPEND PROPERTY OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/platform/win32/suite.manifest
                                                                 ${PROJECT_BINARY_DIR}/SuiteVersion.h)
    endif()
  endforeach()
endfunction()

# A Windows build is one of two kinds, and each holds to its way: the
# programs as they ship (win32 threads, MinSizeRel, a PE version), or the
# Wine tests (posix threads, which GoogleTest needs).
function(suite_check_windows_build)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -v ERROR_VARIABLE text OUTPUT_QUIET)
  string(REGEX MATCH "Thread model: ([a-z0-9]+)" found "${text}")
  set(model "${CMAKE_MATCH_1}")
  if(SUITE_WINDOWS_PROGRAMS)
    if(NOT model STREQUAL "win32")
      message(FATAL_ERROR "The programs are built with the win32-thread runtime, as they ship; "
                          "${CMAKE_CXX_COMPILER} has the thread model '${model}'.")
    endif()
    if(NOT CMAKE_BUILD_TYPE)
      set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type" FORCE)
    elseif(NOT CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
      message(FATAL_ERROR "The programs are built MinSizeRel, as they ship, not ${CMAKE_BUILD_TYPE}.")
    endif()
    if(NOT SUITE_PE_VERSION MATCHES "^[0-9]+\\.[0-9]+$")
      message(FATAL_ERROR "SUITE_PE_VERSION (major.minor) comes from the toolchain file; it is '${SUITE_PE_VERSION}'.")
    endif()
  elseif(NOT model STREQUAL "posix")
    message(FATAL_ERROR "The Wine-test tree needs the posix-thread runtime (GoogleTest uses std::mutex); "
                        "${CMAKE_CXX_COMPILER} has the thread model '${model}'.")
  endif()
endfunction()

# In the Wine-test tree: the x86_64 programs, built the shipped way
# (cmake/mingw-x86_64-programs.cmake) as a tree of their own in programs/,
# configured when needed and brought up to date on every build of this
# tree (SUITE_PROGRAMS_TREE). SUITE_PROGRAMS_DIR is its bin/, where the
# tests and the scripts take the programs from; the target shipped_programs
# builds them.
function(suite_x86_64_programs_tree)
  include(ExternalProject)
  set(tree ${CMAKE_BINARY_DIR}/programs)
  ExternalProject_Add(shipped_programs
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${tree}
    PREFIX ${CMAKE_BINARY_DIR}/programs-steps
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-x86_64-programs.cmake
               -DCMAKE_BUILD_TYPE=MinSizeRel
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  set(SUITE_PROGRAMS_TREE ${tree} CACHE INTERNAL "The tree of the x86_64 programs that the Wine tests run")
  set(SUITE_PROGRAMS_DIR ${tree}/bin CACHE INTERNAL "The x86_64 programs that the Wine tests run")
  # Programs that this tree built itself before it took them from programs/
  # must not be found by mistake.
  foreach(old ${SUITE_PROGRAMS} minimal-dialog.exe measure-loader.exe measure-serial-poll.exe)
    file(REMOVE ${CMAKE_BINARY_DIR}/bin/${old})
  endforeach()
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
