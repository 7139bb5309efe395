# Fails when a file under platform/ includes a folder of the suite above it.
# The ports are the ground floor: the subsystems, the programs, the
# simulators, the tests and the tools build on them, never the other way.
# Run as: cmake -DPLATFORM_DIR=<the platform folder> [-DSTAMP=<file>] -P CheckStandsAlone.cmake
# STAMP is written when the check passes, so the build reruns it only when
# a file of the folder changes.
set(higher controller common sim monitor launcher configurator loader beamview tests tools)
if(NOT IS_DIRECTORY "${PLATFORM_DIR}")
  message(FATAL_ERROR "no platform folder at '${PLATFORM_DIR}'")
endif()
get_filename_component(root "${PLATFORM_DIR}/.." ABSOLUTE)
string(REPLACE ";" "|" alternatives "${higher}")
# An include of a higher folder by its path from the top, or any include
# that climbs out of the folder it is written in.
set(bad_include "^[ \t]*#[ \t]*include[ \t]*[<\"](((${alternatives})/)|([^>\"]*\\.\\./))")
file(GLOB_RECURSE files LIST_DIRECTORIES false "${PLATFORM_DIR}/*.h" "${PLATFORM_DIR}/*.hpp" "${PLATFORM_DIR}/*.cpp"
     "${PLATFORM_DIR}/*.c" "${PLATFORM_DIR}/*.rc")
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources under '${PLATFORM_DIR}'")
endif()
set(found "")
foreach(file ${files})
  file(STRINGS "${file}" lines REGEX "${bad_include}")
  file(RELATIVE_PATH name "${root}" "${file}")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    list(APPEND found "${name}: ${line}")
  endforeach()
endforeach()
if(found)
  string(REPLACE ";" "\n  " found "${found}")
  string(REPLACE ";" ", " names "${higher}")
  message(FATAL_ERROR "platform/ includes a layer above it (${names}, or a path out of the folder):\n  ${found}")
endif()
if(STAMP)
  file(WRITE "${STAMP}" "${count} files\n")
endif()
