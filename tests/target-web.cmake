# The web: the tests run under node, with the machine's files as the
# program's own (the golden replays are read from the source tree); the page
# in headless Chromium, driven by web/drive.js. No threads in the page.
foreach(test rules_test loop_test soak replay_test record_golden)
  target_link_options(${test} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endforeach()
set(KURURIRA_LINUX_TRACED "" CACHE FILEPATH "the Linux build's traced program, to replay the page's recording")
add_test(NAME web_page COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/page.sh ${CMAKE_BINARY_DIR}
  ${CMAKE_BINARY_DIR}/window-tests/web_page ${KURURIRA_LINUX_TRACED})
set_tests_properties(web_page PROPERTIES TIMEOUT 300 LABELS window)
