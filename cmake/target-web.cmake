# The browser, built with Emscripten: the SDL2 family built by
# scripts/third-party.sh web as static archives, SDL_mixer and its decoder
# linked in; the POSIX room's files (the page's memory behaves as POSIX files)
# with the web room; programs for the page, and the page's own files.
add_library(sdl2_family INTERFACE)
# Linked by path: a bare -lSDL2_mixer is taken for Emscripten's own port,
# which would be downloaded.
foreach(lib SDL2_image SDL2_ttf SDL2 freetype)
  find_library(KURURIRA_WEB_${lib} NAMES lib${lib}.a REQUIRED)
  target_link_libraries(sdl2_family INTERFACE ${KURURIRA_WEB_${lib}})
endforeach()
find_path(KURURIRA_WEB_SDL2_INCLUDE SDL.h PATH_SUFFIXES SDL2 REQUIRED)
target_include_directories(sdl2_family INTERFACE ${KURURIRA_WEB_SDL2_INCLUDE})
add_library(sdl2_mixer INTERFACE)
foreach(lib SDL2_mixer vorbisfile vorbis ogg)
  find_library(KURURIRA_WEB_${lib} NAMES lib${lib}.a REQUIRED)
  target_link_libraries(sdl2_mixer INTERFACE ${KURURIRA_WEB_${lib}})
endforeach()

add_library(os STATIC platform/os/posix/os.cpp platform/os/web/process.cpp platform/os/web/page.cpp)
include(${CMAKE_SOURCE_DIR}/cmake/platform-sdl.cmake)
# No threads in a page that is served without cross-origin isolation.
set(KURURIRA_THREADS OFF)

include(${CMAKE_SOURCE_DIR}/cmake/shipped-font.cmake)
# A program for the page: its waits yield to the browser (ASYNCIFY, which
# instruments only the functions a direct call chain leads from to a wait:
# no wait is reached through a function pointer, SDL's drawing included, see
# os::YieldAfterPresent), returning from main ends it (the page then offers a new game), the data and
# the font are packed beside it, and platform/os/web/page/ is its side of the
# page: a file a subject, run in this order before the program starts, after
# the picture's numbers.
set(KURURIRA_PAGE_SCRIPTS ${CMAKE_BINARY_DIR}/generated/picture.js)
foreach(subject base settings replays kept table view touch keys program offline tabs setup)
  list(APPEND KURURIRA_PAGE_SCRIPTS ${CMAKE_SOURCE_DIR}/platform/os/web/page/${subject}.js)
endforeach()
function(kururira_target_program name)
  set(library_js ${CMAKE_SOURCE_DIR}/platform/os/web/library.js)
  set(pre_js "")
  foreach(script IN LISTS KURURIRA_PAGE_SCRIPTS)
    list(APPEND pre_js "SHELL:--pre-js ${script}")
  endforeach()
  set_target_properties(${name} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${KURURIRA_PAGE_SCRIPTS} ${library_js})
  add_dependencies(${name} font)
  target_link_options(${name} PRIVATE -sENVIRONMENT=web -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT -sASYNCIFY_STACK_SIZE=65536 -sEXPORTED_RUNTIME_METHODS=FS
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=kururira_audio_helpers
    "SHELL:--js-library ${library_js}" ${pre_js}
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/dat@/dat"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/kururira-gothic.ttf@/fonts/kururira-gothic.ttf")
endfunction()

# The page's files beside the program: the page, its manifest and icons, and
# the service worker that keeps every file of the page for play offline, in
# a cache named by their digest.
macro(kururira_target_finish)
  configure_file(packaging/web/index.html ${CMAKE_BINARY_DIR}/index.html @ONLY)
  configure_file(packaging/web/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest COPYONLY)
  configure_file(packaging/icons/hicolor/32x32/apps/org.kururira.Kururira.png ${CMAKE_BINARY_DIR}/icon.png COPYONLY)
  configure_file(packaging/icons/hicolor/192x192/apps/org.kururira.Kururira.png ${CMAKE_BINARY_DIR}/icon-192.png COPYONLY)
  configure_file(packaging/icons/hicolor/512x512/apps/org.kururira.Kururira.png ${CMAKE_BINARY_DIR}/icon-512.png COPYONLY)
  set(KURURIRA_WEB_FILES index.html manifest.webmanifest icon.png icon-192.png icon-512.png kururira.js kururira.wasm
    kururira.data)
  # The page's files, one a line, for package-web.sh and the page's test.
  string(REPLACE ";" "\n" files "${KURURIRA_WEB_FILES};sw.js")
  file(WRITE ${CMAKE_BINARY_DIR}/page-files.txt "${files}\n")
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_SOURCE_DIR}/packaging/web/sw.js.in -DOUTPUT=${CMAKE_BINARY_DIR}/sw.js
      -DDIR=${CMAKE_BINARY_DIR} "-DFILES=${KURURIRA_WEB_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/web-sw.cmake
    DEPENDS kururira ${CMAKE_SOURCE_DIR}/packaging/web/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/web-sw.cmake
      ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/manifest.webmanifest
    VERBATIM)
  add_custom_target(web_service_worker ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
endmacro()
