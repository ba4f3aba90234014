# The picture's numbers (platform/picture.h, each `constexpr int kName = N;`
# line) for what is not C++: KURURIRA_PICTURE_<kName> for the build's
# templates, generated/picture.js (var kPicture = {kName: N, ...}), the
# page's and its tests', and generated/picture.sh (kName=N lines), the
# window tests'. Read again whenever the header changes.
set(KURURIRA_PICTURE_HEADER ${CMAKE_SOURCE_DIR}/platform/picture.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KURURIRA_PICTURE_HEADER})
file(STRINGS ${KURURIRA_PICTURE_HEADER} lines REGEX "^constexpr int k[A-Za-z]+ = [0-9]+;")
set(fields "")
set(shell "# Made by cmake/picture.cmake from platform/picture.h.\n")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^constexpr int (k[A-Za-z]+) = ([0-9]+);.*" "\\1;\\2" pair "${line}")
  list(GET pair 0 name)
  list(GET pair 1 value)
  set(KURURIRA_PICTURE_${name} ${value})
  list(APPEND fields "${name}: ${value}")
  string(APPEND shell "${name}=${value}\n")
endforeach()
list(JOIN fields ", " fields)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/picture.js CONTENT
"// Made by cmake/picture.cmake from platform/picture.h.
var kPicture = {${fields}};
if (typeof module === 'object' && module.exports) module.exports = kPicture;
")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/picture.sh CONTENT "${shell}")
