# 64-bit Windows, cross-built with mingw-w64 (cmake/mingw-w64.cmake): the SDL2
# family built by scripts/third-party.sh windows as DLLs, found through
# CMAKE_PREFIX_PATH; the Windows room; a desktop program with its icon and
# version, the C++ runtime inside it, the DLLs, data and font beside it.
find_package(SDL2 REQUIRED CONFIG)
# By their import libraries: the packages' own configurations ask for the
# decoders a static build would need (libpng, libjpeg), which this one does
# not link. SDL_mixer and the Vorbis decoder are loaded at run time.
find_library(SDL2_IMAGE_LIBRARY SDL2_image REQUIRED)
find_library(SDL2_TTF_LIBRARY SDL2_ttf REQUIRED)
add_library(sdl2_family INTERFACE)
target_link_libraries(sdl2_family INTERFACE SDL2::SDL2 ${SDL2_IMAGE_LIBRARY} ${SDL2_TTF_LIBRARY})
# One file to hand out: the C++ runtime and the threads library inside it.
add_link_options(-static)

add_library(os STATIC platform/os/windows/os.cpp platform/os/windows/process.cpp platform/os/windows/fonts.cpp
  platform/os/windows/display.cpp platform/os/windows/messages.cpp platform/os/windows/http.cpp)
find_package(Threads REQUIRED)
target_link_libraries(os PUBLIC shell32 ole32 winhttp Threads::Threads)
include(${CMAKE_SOURCE_DIR}/cmake/platform-sdl.cmake)

configure_file(packaging/windows/kururira.rc.in ${CMAKE_BINARY_DIR}/kururira.rc @ONLY)
# Programs of the desktop, not the console, beside the DLLs and the data.
function(kururira_target_program name)
  set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_sources(${name} PRIVATE ${CMAKE_BINARY_DIR}/kururira.rc)
endfunction()

# The libraries it loads, beside it, as in the zip.
get_filename_component(KURURIRA_DLL_DIR ${SDL2_DIR}/../../../bin ABSOLUTE)
file(GLOB KURURIRA_DLLS ${KURURIRA_DLL_DIR}/*.dll)
list(FILTER KURURIRA_DLLS EXCLUDE REGEX "vorbisenc")
file(COPY ${KURURIRA_DLLS} DESTINATION ${CMAKE_BINARY_DIR})
file(COPY dat DESTINATION ${CMAKE_BINARY_DIR})
include(${CMAKE_SOURCE_DIR}/cmake/shipped-font.cmake)

macro(kururira_target_finish)
endmacro()
