# Fails when a folder includes what its floor may not reach.
# - platform/ includes a folder of the suite above it. The ports are the
#   ground floor: the subsystems, the programs, the simulators, the tests
#   and the tools build on them, never the other way.
# - A program's folder includes another program's folder. Programs build on
#   the subsystems (controller, common) and the ports; what two programs
#   share lives in common/.
# Run as:
#   cmake -DPLATFORM_DIR=<the platform folder> [-DSTAMP=<file>] -P CheckStandsAlone.cmake
#   cmake -DPROGRAMS_ROOT=<the folder of the programs' folders> -DPROGRAMS=<folder>,<folder>,...
#         [-DSTAMP=<file>] -P CheckStandsAlone.cmake
# STAMP is written when the check passes, so the build reruns it only when
# a file of the folders checked changes.

# The lines of the sources under dir (its subfolders too) that match
# pattern, as "<path from root>: <line>", appended to the list named
# out_var; the number of files read is added to the variable named count_var.
function(find_includes dir root pattern out_var count_var)
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.cpp" "${dir}/*.c"
       "${dir}/*.rc")
  set(matches ${${out_var}})
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "${pattern}")
    file(RELATIVE_PATH name "${root}" "${file}")
    foreach(line ${lines})
      string(STRIP "${line}" line)
      list(APPEND matches "${name}: ${line}")
    endforeach()
  endforeach()
  list(LENGTH files read)
  math(EXPR read "${${count_var}} + ${read}")
  set(${out_var} ${matches} PARENT_SCOPE)
  set(${count_var} ${read} PARENT_SCOPE)
endfunction()

# The start of an include line, up to its opening bracket or quote.
set(include_start "^[ \t]*#[ \t]*include[ \t]*[<\"]")
set(count 0)
set(found "")

if(DEFINED PLATFORM_DIR)
  set(higher controller common sim monitor launcher configurator loader beamview tests tools)
  if(NOT IS_DIRECTORY "${PLATFORM_DIR}")
    message(FATAL_ERROR "no platform folder at '${PLATFORM_DIR}'")
  endif()
  get_filename_component(root "${PLATFORM_DIR}/.." ABSOLUTE)
  string(REPLACE ";" "|" alternatives "${higher}")
  # An include of a higher folder by its path from the top, or any include
  # that climbs out of the folder it is written in.
  find_includes("${PLATFORM_DIR}" "${root}" "${include_start}(((${alternatives})/)|([^>\"]*\\.\\./))" found count)
  if(count EQUAL 0)
    message(FATAL_ERROR "no sources under '${PLATFORM_DIR}'")
  endif()
  if(found)
    string(REPLACE ";" "\n  " found "${found}")
    string(REPLACE ";" ", " names "${higher}")
    message(FATAL_ERROR "platform/ includes a layer above it (${names}, or a path out of the folder):\n  ${found}")
  endif()
elseif(DEFINED PROGRAMS_ROOT AND DEFINED PROGRAMS)
  string(REPLACE "," ";" programs "${PROGRAMS}")
  list(LENGTH programs programs_count)
  if(programs_count LESS 2)
    message(FATAL_ERROR "PROGRAMS names fewer than two program folders: '${PROGRAMS}'")
  endif()
  foreach(program ${programs})
    if(NOT IS_DIRECTORY "${PROGRAMS_ROOT}/${program}")
      message(FATAL_ERROR "no program folder at '${PROGRAMS_ROOT}/${program}'")
    endif()
    set(others ${programs})
    list(REMOVE_ITEM others ${program})
    string(REPLACE ";" "|" alternatives "${others}")
    # Another program's folder by its path from the top, or by a path that
    # climbs up to it.
    find_includes("${PROGRAMS_ROOT}/${program}" "${PROGRAMS_ROOT}"
                  "${include_start}(([^>\"]*\\.\\./)*)(${alternatives})/" found count)
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "no sources in the program folders under '${PROGRAMS_ROOT}'")
  endif()
  if(found)
    string(REPLACE ";" "\n  " found "${found}")
    message(FATAL_ERROR "a program's folder includes another program's folder "
                        "(what two programs share belongs in common/):\n  ${found}")
  endif()
else()
  message(FATAL_ERROR "give PLATFORM_DIR, or PROGRAMS_ROOT and PROGRAMS")
endif()

if(STAMP)
  file(WRITE "${STAMP}" "${count} files\n")
endif()
