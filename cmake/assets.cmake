# The one reader of the game's files' list, packaging/assets.txt: a line
# each, a name, a tab, the slot, a tab, the file under dat/.
#
# Included by the build, it makes generated/assets.inc, one
# KURURIRA_ASSET(Name, slot, "file", sound) a line, for the program to define
# KURURIRA_ASSET and include, and reads the list again whenever it changes.
# As a script (cmake -DPRINT=files|sounds -P cmake/assets.cmake) it prints
# the files, or each sound's name and file, one a line.
get_filename_component(KURURIRA_ASSETS_FILE ${CMAKE_CURRENT_LIST_DIR}/../packaging/assets.txt ABSOLUTE)
file(STRINGS ${KURURIRA_ASSETS_FILE} lines)
set(inc "// Made by cmake/assets.cmake from packaging/assets.txt.\n")
set(printed "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([A-Za-z]+)\t([A-Za-z0-9 +]+)\t((pictures|sounds)/[a-z0-9-]+\\.(png|jpg|ogg))$")
    message(FATAL_ERROR "${KURURIRA_ASSETS_FILE}: not a name, the slot and pictures/ or sounds/ FILE: ${line}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(file "${CMAKE_MATCH_3}")
  if(CMAKE_MATCH_4 STREQUAL "sounds")
    set(sound true)
  else()
    set(sound false)
  endif()
  string(APPEND inc "KURURIRA_ASSET(${name}, ${CMAKE_MATCH_2}, \"${file}\", ${sound})\n")
  if(PRINT STREQUAL "files")
    string(APPEND printed "${file}\n")
  elseif(PRINT STREQUAL "sounds" AND sound)
    string(APPEND printed "${name} ${file}\n")
  endif()
endforeach()

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${printed}")
  return()
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KURURIRA_ASSETS_FILE})
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/assets.inc CONTENT "${inc}" @ONLY)
