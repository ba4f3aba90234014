# Headless: the golden replays played by the program itself, and the
# recordings it must refuse.
add_test(NAME headless_replays COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/headless/replays.sh $<TARGET_FILE:kururira>
  ${CMAKE_CURRENT_SOURCE_DIR}/replays ${CMAKE_BINARY_DIR}/headless-tests)
set_tests_properties(headless_replays PROPERTIES LABELS quick)
# --check on a table of recordings (the desktop program runs the same table).
add_test(NAME check COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/replays/check.sh $<TARGET_FILE:kururira>
  ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/check-tests)
set_tests_properties(check PROPERTIES LABELS quick)
