# Headless: the game on a platform that shows and plays nothing
# (platform/headless/). It plays a recording back as fast as the game runs
# and prints how it ended, to check recordings in bulk:
#   kururira --replay FILE    status 0 when the game followed it to its end
# The POSIX room without its display and font parts; no SDL at all.
add_library(os STATIC platform/os/posix/os.cpp platform/os/posix/process.cpp)
find_package(Threads REQUIRED)
target_link_libraries(os PUBLIC Threads::Threads)

add_library(platform_headless STATIC platform/headless/headless.cpp)
target_link_libraries(platform_headless PUBLIC journal os)
set(KURURIRA_PLATFORM platform_headless)

function(kururira_target_program name)
endfunction()
# The data beside the program, where the game looks for it.
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/dat ${CMAKE_BINARY_DIR}/dat SYMBOLIC)
macro(kururira_target_finish)
endmacro()
