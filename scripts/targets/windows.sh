# 64-bit Windows, cross-built with mingw-w64 (cmake/target-windows.cmake): the
# SDL2 family built as DLLs from Debian's sources, the tests under wine, the
# program's window beside the Linux one's. Sourced by the scripts
# (load_target in scripts/lib.sh says what each name is for).
target_packages="g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev fonttools xvfb xdotool x11-utils imagemagick
  openbox"
third_party_packages="freetype libsdl2 libsdl2-image libsdl2-ttf libogg libvorbis libsdl2-mixer"

third_party_set_up() {
  "$root/scripts/setup.sh" windows
  toolchain="-DCMAKE_TOOLCHAIN_FILE=$root/cmake/mingw-w64.cmake"
  toolfiles="$root/cmake/mingw-w64.cmake"
  configure=""
  compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n1)
  shared=ON
}
third_party_build() {
  build_freetype
  cmake_build libsdl2 -DSDL_STATIC=OFF -DSDL_TEST=OFF
  build_ttf_image
  cmake_build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
  cmake_build libvorbis -DBUILD_TESTING=OFF
  # The Windows mixer loads the Vorbis decoder at run time.
  build_mixer
}

# Into build-windows/game: the SDL2 family first, then the game and its tests.
target_build() {
  "$root/scripts/setup.sh" windows
  "$root/scripts/third-party.sh" windows
  configure_build windows "$@"
}

target_stage() {
  third_party_or_skip windows || return 0
  target_build -DKURURIRA_LINUX_TRACED="$(linux_traced)"
  # The score service, when an earlier stage built it: --submit is tried.
  scores=$(build_dir scores)
  [ -x "$scores/kururira-scores" ] && [ -x "$scores/tests/record_day" ] || scores=""
  (cd "$(build_dir windows)" && KURURIRA_SCORES=$scores ctest --output-on-failure)
}
