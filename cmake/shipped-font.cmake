# Windows and the browser have no font configuration to ask: the face goes
# with the program, cut down to the characters its sources hold (target
# "font", fonts/kururira-gothic.ttf in the build).
file(GLOB KURURIRA_TEXT_SOURCES game/*.cpp presentation/*.cpp platform/sdl/*.cpp platform/sdl/overlays/*.cpp)
set(KURURIRA_FONT_SOURCE /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH
  "the gothic face the shipped font is cut from")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/fonts/kururira-gothic.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/subset-font.py ${KURURIRA_FONT_SOURCE} ${CMAKE_BINARY_DIR}/fonts/kururira-gothic.ttf
    ${KURURIRA_TEXT_SOURCES}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/subset-font.py ${KURURIRA_FONT_SOURCE} ${KURURIRA_TEXT_SOURCES}
  VERBATIM)
add_custom_target(font ALL DEPENDS ${CMAKE_BINARY_DIR}/fonts/kururira-gothic.ttf)
