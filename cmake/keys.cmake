# The one reader of the keys' list, packaging/keys.txt: a line each, the key
# or keys, a tab, what they do, and for the keys the game's own actions
# answer to a tab and the action's name.
#
# Included by the build, it makes generated/keys.inc (the program's help
# table: {"keys", "what they do"}, one entry a line), generated/action_keys.h
# (kSwapKey = 'a', ...: the one place the game takes its actions' letters
# from, and binds the pad's and the mouse's buttons to) and
# KURURIRA_KEYS_LINE (the page's line of keys),
# and reads the list again whenever it changes.
#
# As a script (cmake -P cmake/keys.cmake):
#   -DTEMPLATE=IN -DOUTPUT=OUT [-DVERSION=V]  writes IN with @KEYS@ as an
#       indented table and @VERSION@ (the Windows zip's README.txt);
#   -DCHECK_TABLE=README.md  fails unless the file's table has a row for
#       every action.
get_filename_component(KURURIRA_KEYS_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(KURURIRA_KEYS_FILE ${KURURIRA_KEYS_ROOT}/packaging/keys.txt)

# Fills the lists KEYS_KEYS, KEYS_ACTIONS and KEYS_NAMES (the name or "-").
function(kururira_read_keys)
  file(STRINGS ${KURURIRA_KEYS_FILE} lines)
  set(keys "")
  set(actions "")
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR NOT line MATCHES "\t")
      continue()
    endif()
    if(NOT line MATCHES "^([^\t]+)\t([^\t]+)(\t([a-z]+))?$")
      message(FATAL_ERROR "${KURURIRA_KEYS_FILE}: not keys, a tab, what they do [, a tab, a name]: ${line}")
    endif()
    # Semicolons would split the lists.
    string(REPLACE ";" "," key "${CMAKE_MATCH_1}")
    string(REPLACE ";" "," action "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_4}")
    if(name STREQUAL "")
      set(name "-")
    elseif(NOT key MATCHES "^[a-z]$")
      message(FATAL_ERROR "${KURURIRA_KEYS_FILE}: the action ${name} needs a single lower-case letter: ${line}")
    endif()
    list(APPEND keys "${key}")
    list(APPEND actions "${action}")
    list(APPEND names "${name}")
  endforeach()
  set(KEYS_KEYS "${keys}" PARENT_SCOPE)
  set(KEYS_ACTIONS "${actions}" PARENT_SCOPE)
  set(KEYS_NAMES "${names}" PARENT_SCOPE)
endfunction()

kururira_read_keys()
list(LENGTH KEYS_KEYS KEYS_COUNT)
math(EXPR KEYS_LAST "${KEYS_COUNT} - 1")

if(CMAKE_SCRIPT_MODE_FILE)
  if(DEFINED CHECK_TABLE)
    file(READ ${CHECK_TABLE} table)
    foreach(action IN LISTS KEYS_ACTIONS)
      string(FIND "${table}" "| ${action}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "${CHECK_TABLE} lacks the key that does: ${action}")
      endif()
    endforeach()
  endif()
  if(DEFINED TEMPLATE)
    set(KEYS "")
    foreach(i RANGE ${KEYS_LAST})
      list(GET KEYS_KEYS ${i} key)
      list(GET KEYS_ACTIONS ${i} action)
      string(LENGTH "${key}" width)
      set(pad "")
      if(width LESS 18)
        math(EXPR spaces "18 - ${width}")
        string(REPEAT " " ${spaces} pad)
      endif()
      if(KEYS)
        string(APPEND KEYS "\n")
      endif()
      string(APPEND KEYS "  ${key}${pad} ${action}")
    endforeach()
    configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
  endif()
  return()
endif()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KURURIRA_KEYS_FILE})
set(KURURIRA_KEYS_INC "")
set(KURURIRA_KEYS_LINE "")
set(KURURIRA_ACTION_KEYS "// Made by cmake/keys.cmake from packaging/keys.txt: the letters the game's\n")
string(APPEND KURURIRA_ACTION_KEYS "// actions answer to, typed by the keys and by the other devices.\n#pragma once\n")
foreach(i RANGE ${KEYS_LAST})
  list(GET KEYS_KEYS ${i} keys)
  list(GET KEYS_ACTIONS ${i} action)
  list(GET KEYS_NAMES ${i} name)
  if(KURURIRA_KEYS_LINE)
    string(APPEND KURURIRA_KEYS_LINE " · ")
  endif()
  string(APPEND KURURIRA_KEYS_LINE "${keys}: ${action}")
  if(NOT name STREQUAL "-")
    string(SUBSTRING "${name}" 0 1 first)
    string(SUBSTRING "${name}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND KURURIRA_ACTION_KEYS "constexpr char k${first}${rest}Key = '${keys}';\n")
  endif()
  foreach(text keys action)
    string(REPLACE "\\" "\\\\" ${text} "${${text}}")
    string(REPLACE "\"" "\\\"" ${text} "${${text}}")
  endforeach()
  string(APPEND KURURIRA_KEYS_INC "    {\"${keys}\", \"${action}\"},\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/keys.inc CONTENT "${KURURIRA_KEYS_INC}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/action_keys.h CONTENT "${KURURIRA_ACTION_KEYS}" @ONLY)
