# Scores: the day's table (service/), a program beside the game, and the
# headless game it checks each recording with (cmake/target-headless.cmake):
# one build holds both, so the service runs the checker built with it.
include(${CMAKE_CURRENT_LIST_DIR}/target-headless.cmake)

find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(PostgreSQL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
add_executable(kururira-scores service/main.cpp service/store.cpp service/checker.cpp service/server.cpp)
target_include_directories(kururira-scores PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(kururira-scores PRIVATE PkgConfig::HTTPLIB PostgreSQL::PostgreSQL nlohmann_json::nlohmann_json
  journal Threads::Threads)
