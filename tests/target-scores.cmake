# Scores: the service against a real PostgreSQL (started by the test on
# loopback) and real HTTP clients.
add_executable(record_day scores/record_day.cpp)
target_link_libraries(record_day PRIVATE game scripted_platform)
add_test(NAME scores COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scores/scores.sh $<TARGET_FILE:kururira-scores>
  $<TARGET_FILE:kururira> $<TARGET_FILE:record_day> ${CMAKE_BINARY_DIR}/scores-tests)
set_tests_properties(scores PROPERTIES TIMEOUT 900)
