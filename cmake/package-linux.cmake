# Installed layout: <prefix>/games/kururira, where Debian keeps games, finds
# <prefix>/share/kururira/dat from its own location, so the prefix can be
# moved as a whole; and the .deb made of it.
include(GNUInstallDirs)
set(KURURIRA_APP_ID org.kururira.Kururira)
install(TARGETS kururira RUNTIME DESTINATION games)
install(DIRECTORY dat/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kururira/dat)
install(FILES packaging/${KURURIRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${KURURIRA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES LICENSE LICENSE-data packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The changelog and the manual page, compressed as Debian keeps them. The
# page's synopsis, options and keys are the program's own --help.
find_program(GZIP gzip REQUIRED)
find_program(AWK awk REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/debian/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS packaging/debian/changelog VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/kururira.6 ${CMAKE_BINARY_DIR}/kururira.6.gz
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:kururira> --help
    > ${CMAKE_BINARY_DIR}/help.txt
  COMMAND ${AWK} -v template=${CMAKE_SOURCE_DIR}/packaging/debian/kururira.6.in -v version=${PROJECT_VERSION}
    -f ${CMAKE_SOURCE_DIR}/cmake/help-to-man.awk ${CMAKE_BINARY_DIR}/help.txt > ${CMAKE_BINARY_DIR}/kururira.6
  COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/kururira.6 > ${CMAKE_BINARY_DIR}/kururira.6.gz
  DEPENDS kururira packaging/debian/kururira.6.in cmake/help-to-man.awk VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/kururira.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/kururira.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(KURURIRA_LINUX_LIBS)
  install(DIRECTORY ${KURURIRA_LINUX_LIBS}/share/licences DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME kururira)
set(CPACK_PACKAGE_VENDOR "The Kururira developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "panel puzzle game: line up three of a kind before the stack tops out")
set(CPACK_PACKAGE_DESCRIPTION "Hearts, stars, triangles and circles rise in a six-column well; swap
neighbouring panels to line up three or more, clear them for points and chain
lines while the speed climbs.")
set(CPACK_PACKAGE_CONTACT "The Kururira developers <maintainers@kururira.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The font is looked up by name, and the system's SDL_mixer (where the game
# has none of its own) opened at run time: neither shows in the linked
# libraries.
if(TARGET sdl2_mixer)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, fonts-ipafont-gothic")
endif()
include(CPack)
