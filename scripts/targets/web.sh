# The browser (cmake/target-web.cmake): the SDL2 family built as static
# archives from Debian's sources with Emscripten, the tests under node, the
# page in headless Chromium driven by puppeteer-core (from npm at the version
# tests/web/package-lock.json pins). Sourced by the scripts (load_target in
# scripts/lib.sh says what each name is for).
target_packages="emscripten chromium dpkg-dev fonttools nodejs"
# Some node packages carry npm inside; Debian's is separate.
command -v npm >/dev/null || target_packages="$target_packages npm"
third_party_packages="freetype libsdl2 libsdl2-image libsdl2-ttf libogg libvorbis libsdl2-mixer"

third_party_set_up() {
  "$root/scripts/setup.sh" web
  # emcc's helper modules are Debian's node modules.
  export NODE_PATH=/usr/share/nodejs
  toolchain=""
  toolfiles=""
  configure=emcmake
  compiler=$(emcc --version | sed -n 1p)
  shared=OFF
}
third_party_build() {
  build_freetype
  # No threads: a page that used them would need cross-origin isolation
  # headers from its server. The page draws with the software renderer and
  # asks nothing of haptics, sensors, power or locales: their code is left
  # out of what every player downloads.
  cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_OPENGL=OFF \
    -DSDL_OPENGLES=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
  build_ttf_image
  # CMake misreads the sizes of types from Emscripten's test programs.
  cmake_build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF -DHAVE_INT16_SIZE=TRUE -DINT16_SIZE=2 \
    -DHAVE_UINT16_SIZE=TRUE -DUINT16_SIZE=2 -DHAVE_U_INT16_SIZE=TRUE -DU_INT16_SIZE=2 -DHAVE_INT32_SIZE=TRUE \
    -DINT32_SIZE=4 -DHAVE_UINT32_SIZE=TRUE -DUINT32_SIZE=4 -DHAVE_U_INT32_SIZE=TRUE -DU_INT32_SIZE=4 \
    -DHAVE_INT64_SIZE=TRUE -DINT64_SIZE=8 -DHAVE_SHORT_SIZE=TRUE -DSHORT_SIZE=2 -DHAVE_INT_SIZE=TRUE -DINT_SIZE=4 \
    -DHAVE_LONG_SIZE=TRUE -DLONG_SIZE=4 -DHAVE_LONG_LONG_SIZE=TRUE -DLONG_LONG_SIZE=8
  cmake_build libvorbis -DBUILD_TESTING=OFF
  # A page cannot load libraries: the decoder is linked in.
  build_mixer -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF
}

# Into build-web/game: the SDL2 family first, then the game and its tests.
target_build() {
  "$root/scripts/setup.sh" web
  "$root/scripts/third-party.sh" web
  # emcc's helper modules are Debian's node modules.
  export NODE_PATH=/usr/share/nodejs
  npm=$root/build-web/npm
  if ! cmp -s "$root/tests/web/package-lock.json" "$npm/package-lock.json" || [ ! -d "$npm/node_modules" ]; then
    rm -rf "$npm"
    mkdir -p "$npm"
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npm/"
    (cd "$npm" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
  # node runs the tests (the preset's emulator; its fetch would be taken for a
  # browser's).
  configure_build web "$@"
}

target_stage() {
  third_party_or_skip web || return 0
  target_build -DKURURIRA_LINUX_TRACED="$(linux_traced)"
  # The score service, when an earlier stage built it: the page sends to it.
  scores=$(build_dir scores)
  [ -x "$scores/kururira-scores" ] || scores=""
  (cd "$(build_dir web)" && KURURIRA_SCORES=$scores ctest --output-on-failure)
}
