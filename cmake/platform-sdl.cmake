# The SDL platform (platform/sdl/), for the targets that show the game
# through the SDL2 family: included by their cmake/target-<name>.cmake once
# sdl2_family (and sdl2_mixer, where the mixer is linked) is defined.
set(KURURIRA_PLATFORM platform_sdl)
# SDL_mixer and the Vorbis file decoder are loaded at run time
# (platform/sdl/mixer_library.cpp): their headers only. The web, and Linux
# with its own SDL2_mixer, link them (platform/sdl/mixer_linked.cpp).
find_path(SDL2_MIXER_INCLUDE_DIR SDL_mixer.h PATH_SUFFIXES SDL2 REQUIRED)
find_path(VORBISFILE_INCLUDE_DIR vorbis/vorbisfile.h REQUIRED)

set(sdl ${CMAKE_SOURCE_DIR}/platform/sdl)
add_library(platform_sdl STATIC
  ${sdl}/start.cpp ${sdl}/instance.cpp ${sdl}/events.cpp ${sdl}/pacing.cpp ${sdl}/pace.cpp
  ${sdl}/video.cpp ${sdl}/scaling.cpp ${sdl}/frame.cpp ${sdl}/present.cpp ${sdl}/graphics.cpp
  ${sdl}/picture_decoder.cpp ${sdl}/text.cpp ${sdl}/sound.cpp ${sdl}/sound_decoder.cpp ${sdl}/ogg_pages.cpp
  ${sdl}/input.cpp ${sdl}/pointer.cpp ${sdl}/gamepad.cpp ${sdl}/clock.cpp ${sdl}/replay.cpp
  ${sdl}/files.cpp ${sdl}/settings.cpp ${sdl}/viewer.cpp ${sdl}/table.cpp
  ${sdl}/overlays/pause.cpp ${sdl}/overlays/question.cpp ${sdl}/overlays/volume.cpp
  ${sdl}/overlays/notice.cpp ${sdl}/overlays/help.cpp ${sdl}/overlays/day.cpp
  ${sdl}/overlays/end.cpp)
target_include_directories(platform_sdl PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_sdl PRIVATE generated)
target_include_directories(platform_sdl PRIVATE ${sdl} ${SDL2_MIXER_INCLUDE_DIR} ${VORBISFILE_INCLUDE_DIR})
# nlohmann/json, header only, for the day's table's answers: the system's
# (Debian's nlohmann-json3-dev), seen through a folder that holds it alone, so
# that a cross compiler finds none of the build machine's other headers.
find_path(NLOHMANN_JSON_ROOT nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${NLOHMANN_JSON_ROOT}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
target_include_directories(platform_sdl SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/json-include)
if(TARGET sdl2_mixer)
  target_sources(platform_sdl PRIVATE ${sdl}/mixer_linked.cpp)
  target_link_libraries(platform_sdl PUBLIC journal os sdl2_family sdl2_mixer)
else()
  target_sources(platform_sdl PRIVATE ${sdl}/mixer_library.cpp)
  target_link_libraries(platform_sdl PUBLIC journal os sdl2_family)
endif()
