# Linux, the machine's own system (cmake/target-linux.cmake): its packages
# are setup.sh's own and its stages test.sh's (quick, linux, asan, fuzz).
# Here: SDL2_image, SDL2_ttf and SDL2_mixer alone, built from Debian's
# sources as static archives over the system's SDL2, freetype and libvorbis
# (the packaged ones bring libraries the game never uses: libtiff, libwebp,
# HarfBuzz, GLib, FluidSynth, which cost it megabytes of memory). Sourced by
# the scripts (load_target in scripts/lib.sh says what each name is for).
target_packages=""
third_party_packages="libsdl2-image libsdl2-ttf libsdl2-mixer"

third_party_set_up() {
  "$root/scripts/setup.sh"
  toolfiles=""
  configure=""
  # Built against the system's headers: a new SDL2 or freetype, or another
  # compiler, builds them again.
  compiler="$(c++ --version | head -n1) $(pkg-config --modversion sdl2 freetype2 | tr '\n' ' ')"
  shared=OFF
  # Linked into a position-independent program.
  toolchain=-DCMAKE_POSITION_INDEPENDENT_CODE=ON
}
third_party_build() {
  build_ttf_image
  # Linked as the game's own decoder is.
  build_mixer -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF
}
