#!/bin/sh
# Builds the SDL2 family (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer) with
# freetype, libogg and libvorbis for another target, from the source packages
# of the machine's own Debian (or Ubuntu) release, with our patches
# (scripts/patches/).
#   third-party.sh [--rebuild] windows    64-bit Windows, with mingw-w64: DLLs
#   third-party.sh [--rebuild] web        WebAssembly, with Emscripten: static archives
#   third-party.sh [--rebuild] linux      SDL2_image, SDL2_ttf and SDL2_mixer alone,
#                             as static archives over the system's SDL2,
#                             freetype and libvorbis: the packaged ones bring
#                             libraries the game never uses (libtiff, libwebp,
#                             HarfBuzz, GLib, FluidSynth), which cost it
#                             megabytes of memory
#
# The result is kept in a cache outside the work tree,
# ${XDG_CACHE_HOME:-~/.cache}/kururira/, keyed by everything that goes into it
# (this script, the patches, the licence list, the toolchain's version, the
# source packages' versions), so other clones on the machine reuse it;
# build-<target>/third-party links to the entry in use. An entry is used only
# once complete, and only while every file its list names is there as it was
# made; one left half built is finished, a damaged one built again. Two runs
# at once take turns (the second reuses the first's result). --rebuild builds
# the entry again.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
rebuild=""
[ "${1:-}" = --rebuild ] && { rebuild=1; shift; }
target=${1:-}
case "$target" in
  windows|web) packages="freetype libsdl2 libsdl2-image libsdl2-ttf libogg libvorbis libsdl2-mixer" ;;
  linux) packages="libsdl2-image libsdl2-ttf libsdl2-mixer" ;;
  *) echo "usage: $0 [--rebuild] windows|web|linux" >&2; exit 2 ;;
esac
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kururira
sources=$cache/sources
mkdir -p "$sources" || { echo "third-party: cannot make the cache folder $cache" >&2; exit 1; }

# Whatever stops the script says what it was doing, and why if the disk is full.
step="starting"
said_step() {
  status=$?
  [ "$status" -eq 0 ] && return
  free=$(df -Pk "$cache" 2>/dev/null | awk 'NR == 2 {print int($4 / 1024)}')
  note=""
  [ -n "$free" ] && [ "$free" -lt 512 ] && note=" (only $free MB free on the cache's disk)"
  echo "third-party: $target: stopped while $step$note" >&2
}
trap said_step EXIT

# ---------------------------------------------------------------------------
# Debian's source packages, through an apt configuration of our own: the
# system's sources list is left as it is.

release() {
  codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { echo "third-party: no release name in /etc/os-release to fetch source packages for" >&2; exit 1; }
  echo "$codename"
}

mirror() {
  uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1)
  if [ -z "$uri" ]; then
    uri=$(sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) .*/\2/p' /etc/apt/sources.list 2>/dev/null | head -n1)
  fi
  [ -n "$uri" ] || { echo "third-party: no package mirror found in apt's sources" >&2; exit 1; }
  echo "$uri"
}

# true when PACKAGE's .dsc is there and every file it lists has the size and
# SHA-256 it gives: a download cut half way is not taken for a whole one.
whole() {
  dsc=$(ls "$sources/$1"_*.dsc 2>/dev/null | head -n1)
  [ -n "$dsc" ] || return 1
  listed=$(sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]\{64\}\) \([0-9]*\) \(.*\)$/\1 \2 \3/p' "$dsc")
  [ -n "$listed" ] || return 1
  echo "$listed" | while read -r sum size file; do
    [ -f "$sources/$file" ] && [ "$(wc -c <"$sources/$file")" -eq "$size" ] &&
      [ "$(sha256sum "$sources/$file" | cut -d' ' -f1)" = "$sum" ] || exit 1
  done
}

fetch() {
  step="fetching the source packages"
  missing=""
  for p in $packages; do
    whole "$p" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  for p in $missing; do rm -f "$sources/$p"_*; done
  mkdir -p "$sources/apt/lists/partial"
  echo "deb-src $(mirror) $(release) main" >"$sources/apt/sources.list"
  set -- -o Dir::Etc::SourceList="$sources/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
    -o Dir::State::Lists="$sources/apt/lists" -o Debug::NoLocking=1 -o APT::Sandbox::User=root -q
  apt-get "$@" update >/dev/null
  (cd "$sources" && apt-get "$@" source --download-only $missing >/dev/null)
  for p in $missing; do
    whole "$p" || { echo "third-party: $p's source package came incomplete" >&2; exit 1; }
  done
}

# ---------------------------------------------------------------------------
# Building into the cache entry.

# The unpacked source of a package, with Debian's patches applied, then ours:
# patches/PACKAGE--*.patch for every target, patches/TARGET/PACKAGE--*.patch
# for one. A patch that no longer applies stops the build.
unpack() {
  dsc=$(ls "$sources/$1"_*.dsc | head -n1)
  dir=$entry/src/$1
  if [ ! -d "$dir" ]; then
    rm -rf "$dir.tmp"
    dpkg-source --no-check -x "$dsc" "$dir.tmp" >/dev/null 2>&1 || {
      echo "third-party: cannot unpack $dsc" >&2; exit 1; }
    for p in "$root/scripts/patches/$1"--*.patch "$root/scripts/patches/$target/$1"--*.patch; do
      [ -f "$p" ] || continue
      patch -d "$dir.tmp" -p1 --forward --batch --quiet <"$p" >&2 || {
        echo "third-party: $p no longer applies to $(basename "$dsc")" >&2; exit 1; }
    done
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}

# cmake_build PACKAGE [CMAKE OPTION...]
cmake_build() {
  pkg=$1
  shift
  [ -f "$entry/done/$pkg" ] && return 0
  step="unpacking $pkg"
  src=$(unpack "$pkg")
  step="building $pkg (logs in $entry/log)"
  echo "third-party: building $pkg for $target" >&2
  rm -rf "$entry/build/$pkg"
  $configure cmake -S "$src" -B "$entry/build/$pkg" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=$shared $toolchain "$@" >"$entry/log/$pkg.configure" 2>&1 || {
      tail -n 30 "$entry/log/$pkg.configure" >&2; exit 1; }
  cmake --build "$entry/build/$pkg" -j2 >"$entry/log/$pkg.build" 2>&1 || {
    tail -n 30 "$entry/log/$pkg.build" >&2; exit 1; }
  cmake --install "$entry/build/$pkg" >/dev/null
  keep_licence "$pkg"
  touch "$entry/done/$pkg"
}

# The libraries every target builds: text without shaping (the game's lines
# need none), pictures through the built-in PNG and JPEG decoders alone, and
# sounds through libvorbis, whose file decoder the game also uses.
build_ttf_image() {
  cmake_build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  cmake_build libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
build_mixer() {
  cmake_build libsdl2-mixer "$@" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=OFF
}
build_freetype() {
  cmake_build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# Each target: its toolchain (set_up_TARGET) and what it builds (build_TARGET).
set_up_windows() {
  "$root/scripts/setup.sh" windows
  toolchain="-DCMAKE_TOOLCHAIN_FILE=$root/cmake/mingw-w64.cmake"
  toolfiles="$root/cmake/mingw-w64.cmake"
  configure=""
  compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n1)
  shared=ON
}
build_windows() {
  build_freetype
  cmake_build libsdl2 -DSDL_STATIC=OFF -DSDL_TEST=OFF
  build_ttf_image
  cmake_build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
  cmake_build libvorbis -DBUILD_TESTING=OFF
  # The Windows mixer loads the Vorbis decoder at run time.
  build_mixer
}

set_up_web() {
  "$root/scripts/setup.sh" web
  # emcc's helper modules are Debian's node modules.
  export NODE_PATH=/usr/share/nodejs
  toolchain=""
  toolfiles=""
  configure=emcmake
  compiler=$(emcc --version | sed -n 1p)
  shared=OFF
}
build_web() {
  build_freetype
  # No threads: a page that used them would need cross-origin isolation
  # headers from its server.
  cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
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

set_up_linux() {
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
build_linux() {
  build_ttf_image
  # Linked as the game's own decoder is.
  build_mixer -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF
}

# keep_licence PACKAGE: its licence, from the list the packages share, into
# the prefix while its source is there (a package done needs it no more).
keep_licence() {
  mkdir -p "$prefix/share/licences"
  grep -v '^#' "$root/packaging/licences.txt" | while read -r pkg file name; do
    if [ "$pkg" = "$1" ]; then cp "$entry/src/$pkg/$file" "$prefix/share/licences/$name.txt"; fi
  done
}

# The entry's list of files: every file of its prefix with its SHA-256.
list_files() {
  (cd "$prefix" && find . \( -type f -o -type l \) -print | LC_ALL=C sort | while IFS= read -r f; do
    sha256sum "$f"; done) >"$entry/files.tmp" && mv "$entry/files.tmp" "$entry/files"
}

# True when the entry holds every file of its list, as it was made.
entry_whole() {
  [ -s "$entry/files" ] && (cd "$prefix" && sha256sum --quiet --status -c "$entry/files" 2>/dev/null)
}

# ---------------------------------------------------------------------------
"set_up_$target"
exec 8>"$cache/sources.lock"
flock 8
fetch
flock -u 8
stamp=$( (cat "$0" $toolfiles "$root/packaging/licences.txt" "$root"/scripts/patches/*.patch;
  [ -d "$root/scripts/patches/$target" ] && cat "$root/scripts/patches/$target"/*.patch
  echo "$compiler"; for p in $packages; do basename "$(ls "$sources/${p}"_*.dsc)"; done) |
  sha256sum | cut -c1-16)
entry=$cache/$target-$stamp
prefix=$entry/prefix
link=$root/build-$target/third-party

# One build of an entry at a time; a second run waits, then finds it done.
exec 9>"$cache/$target.lock"
if ! flock -n 9; then
  echo "third-party: waiting for another build of the $target libraries" >&2
  flock 9
fi
[ -n "$rebuild" ] && rm -rf "$entry"
if [ -f "$entry/complete" ] && ! entry_whole; then
  echo "third-party: the $target libraries kept in $entry are damaged (files missing or changed): building them again" >&2
  rm -rf "$entry"
fi
if [ ! -f "$entry/complete" ]; then
  start=$(date +%s)
  mkdir -p "$entry/log" "$entry/src" "$entry/done" "$prefix"
  "build_$target"
  step="listing what was built"
  rm -rf "$entry/build" "$entry/src"  # only the prefix, its list and the logs are kept
  list_files
  touch "$entry/complete"
  echo "third-party: $target libraries built in $(( $(date +%s) - start )) s (kept in $entry)" >&2
  # The other entries of this target, all but the two used last, go.
  ls -dt "$cache/$target"-* 2>/dev/null | grep -v -x -F "$entry" | tail -n +3 | while read -r old; do
    rm -rf "$old"
  done
fi
step="linking $link to the cache"
mkdir -p "$root/build-$target"
[ -L "$link" ] || rm -rf "$link"
ln -sfn "$entry" "$link"
touch "$entry"  # the entry used last, for the pruning above
