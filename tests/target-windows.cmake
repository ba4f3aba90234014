# Windows: the tests run under wine, in a prefix of this build's own; the
# program in a window beside the Linux one.
# Starts a program as the desktop does: no console, no standard handles.
add_executable(bare_start windows/bare_start.cpp)
target_link_options(bare_start PRIVATE -municode)
# The tests run under wine, in a prefix of this build's own.
set(KURURIRA_WINE_ENV "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
set(KURURIRA_LINUX_TRACED "" CACHE FILEPATH "the Linux build's traced program, for the window test under wine")
if(KURURIRA_LINUX_TRACED)
  add_test(NAME wine_window COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine.sh ${CMAKE_BINARY_DIR}
    ${KURURIRA_LINUX_TRACED} ${CMAKE_BINARY_DIR}/window-tests/wine)
  set_tests_properties(wine_window PROPERTIES TIMEOUT 600 LABELS window RUN_SERIAL TRUE)
endif()

set_tests_properties(rules loop soak replay PROPERTIES ENVIRONMENT "${KURURIRA_WINE_ENV}")
