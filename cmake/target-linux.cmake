# Linux (and other X11 systems): SDL2 from the system, with SDL2_image,
# SDL2_ttf and SDL2_mixer either built by scripts/third-party.sh linux
# (KURURIRA_LINUX_LIBS) or the system's; the POSIX room with fontconfig and
# Xlib; the program installed as Debian keeps games, and packaged.
set(KURURIRA_LINUX_LIBS "" CACHE PATH
  "where scripts/third-party.sh linux put SDL2_image, SDL2_ttf and SDL2_mixer (empty: the system's)")

find_package(PkgConfig REQUIRED)
pkg_check_modules(POSIX_OS REQUIRED IMPORTED_TARGET fontconfig x11)
add_library(sdl2_family INTERFACE)
if(KURURIRA_LINUX_LIBS)
  # Static, with the built-in PNG and JPEG decoders, no text shaping and Ogg
  # Vorbis alone, so that the game does not load libjpeg, libtiff, libwebp,
  # HarfBuzz, GLib or FluidSynth.
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 freetype2)
  pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
  foreach(lib SDL2_image SDL2_ttf)
    set(archive ${KURURIRA_LINUX_LIBS}/lib/lib${lib}.a)
    if(NOT EXISTS ${archive})
      message(FATAL_ERROR "${archive} is missing: run scripts/third-party.sh linux")
    endif()
    target_link_libraries(sdl2_family INTERFACE ${archive})
  endforeach()
  target_include_directories(sdl2_family BEFORE INTERFACE ${KURURIRA_LINUX_LIBS}/include/SDL2)
  # The mixer and its decoder are linked in.
  add_library(sdl2_mixer INTERFACE)
  target_link_libraries(sdl2_mixer INTERFACE ${KURURIRA_LINUX_LIBS}/lib/libSDL2_mixer.a PkgConfig::VORBISFILE)
else()
  # The system's SDL_mixer is loaded at run time (platform/sdl/mixer_library.cpp).
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
endif()
target_link_libraries(sdl2_family INTERFACE PkgConfig::SDL2)

add_library(os STATIC platform/os/posix/os.cpp platform/os/posix/process.cpp platform/os/posix/fonts.cpp
  platform/os/posix/display_x11.cpp platform/os/posix/libraries.cpp platform/os/posix/http.cpp)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
target_link_libraries(os PUBLIC PkgConfig::POSIX_OS ${CMAKE_DL_LIBS} Threads::Threads CURL::libcurl)
target_link_libraries(os PRIVATE sdl2_family)
include(${CMAKE_SOURCE_DIR}/cmake/platform-sdl.cmake)

# A program needs nothing of its own here; the built one finds its data
# beside itself, as an installed one does.
function(kururira_target_program name)
endfunction()
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/dat ${CMAKE_BINARY_DIR}/dat SYMBOLIC)

macro(kururira_target_finish)
  include(${CMAKE_SOURCE_DIR}/cmake/package-linux.cmake)
endmacro()
