#!/bin/sh
# Builds the SDL2 family (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer) with
# freetype, libogg and libvorbis for another target, from Debian's own source
# packages, into build-<target>/third-party/prefix. A prefix whose inputs (this
# script, the toolchain, the source packages) are unchanged is kept as it is.
#   third-party.sh windows    64-bit Windows, with mingw-w64: DLLs
#   third-party.sh web        WebAssembly, with Emscripten: static archives
#   third-party.sh linux      SDL2_image, SDL2_ttf and SDL2_mixer alone, as
#                             static archives over the system's SDL2,
#                             freetype and libvorbis: the packaged ones bring
#                             libraries the game never uses (libtiff, libwebp,
#                             HarfBuzz, GLib, FluidSynth), which cost it
#                             megabytes of memory
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-}
case "$target" in
  windows|web) packages="freetype libsdl2 libsdl2-image libsdl2-ttf libogg libvorbis libsdl2-mixer" ;;
  linux) packages="libsdl2-image libsdl2-ttf libsdl2-mixer" ;;
  *) echo "usage: $0 windows|web|linux" >&2; exit 2 ;;
esac
sources=$root/build-third-party/sources
work=$root/build-$target/third-party
prefix=$work/prefix

# Debian's source packages, through an apt configuration of our own: the
# system's sources list is left as it is.
fetch() {
  mkdir -p "$sources/apt/lists/partial"
  uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
  if [ -z "$uri" ]; then
    uri=$(sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) .*/\2/p' /etc/apt/sources.list 2>/dev/null | head -n1)
  fi
  [ -n "$uri" ] || { echo "third-party: no Debian mirror found in apt's sources" >&2; exit 1; }
  echo "deb-src $uri bookworm main" >"$sources/apt/sources.list"
  set -- -o Dir::Etc::SourceList="$sources/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
    -o Dir::State::Lists="$sources/apt/lists" -o Debug::NoLocking=1 -o APT::Sandbox::User=root -q
  missing=""
  for p in $packages; do
    ls "$sources/${p}"_*.dsc >/dev/null 2>&1 || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  apt-get "$@" update >/dev/null
  (cd "$sources" && apt-get "$@" source --download-only $missing >/dev/null)
}

# The unpacked source of a package, with Debian's patches applied, then ours:
# patches/PACKAGE--*.patch for every target, patches/TARGET/PACKAGE--*.patch
# for one. A patch that no longer applies stops the build.
unpack() {
  dsc=$(ls "$sources/$1"_*.dsc | head -n1)
  dir=$work/src/$1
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
  [ -f "$work/done/$pkg" ] && return 0
  src=$(unpack "$pkg")
  echo "third-party: building $pkg for $target" >&2
  rm -rf "$work/build/$pkg"
  $configure cmake -S "$src" -B "$work/build/$pkg" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=$shared $toolchain "$@" >"$work/log/$pkg.configure" 2>&1 || {
      tail -n 30 "$work/log/$pkg.configure" >&2; exit 1; }
  cmake --build "$work/build/$pkg" -j2 >"$work/log/$pkg.build" 2>&1 || {
    tail -n 30 "$work/log/$pkg.build" >&2; exit 1; }
  cmake --install "$work/build/$pkg" >/dev/null
  touch "$work/done/$pkg"
}

case "$target" in
  windows)
    "$root/scripts/setup.sh" windows
    toolchain="-DCMAKE_TOOLCHAIN_FILE=$root/cmake/mingw-w64.cmake"
    toolfiles="$root/cmake/mingw-w64.cmake"
    configure=""
    compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n1)
    shared=ON
    ;;
  web)
    "$root/scripts/setup.sh" web
    # emcc's helper modules are Debian's node modules.
    export NODE_PATH=/usr/share/nodejs
    toolchain=""
    toolfiles=""
    configure=emcmake
    compiler=$(emcc --version | sed -n 1p)
    shared=OFF
    ;;
  linux)
    "$root/scripts/setup.sh"
    toolfiles=""
    configure=""
    # Built against the system's headers: a new SDL2 or freetype, or another
    # compiler, builds them again.
    compiler="$(c++ --version | head -n1) $(pkg-config --modversion sdl2 freetype2 | tr '\n' ' ')"
    shared=OFF
    # Linked into a position-independent program.
    toolchain=-DCMAKE_POSITION_INDEPENDENT_CODE=ON
    ;;
esac

fetch
stamp=$( (cat "$0" $toolfiles "$root"/scripts/patches/*.patch "$root"/scripts/patches/$target/*.patch 2>/dev/null;
  echo "$compiler"; for p in $packages; do ls "$sources/${p}"_*.dsc; done) |
  sha256sum | cut -d' ' -f1)
if [ -f "$prefix/.stamp" ] && [ "$(cat "$prefix/.stamp")" = "$stamp" ]; then
  exit 0
fi
start=$(date +%s)
# A run that stopped part way, on the same inputs, goes on where it stopped.
if [ "$(cat "$work/inputs" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$work"
  mkdir -p "$work/log" "$work/src" "$work/done" "$prefix"
  echo "$stamp" >"$work/inputs"
fi

# Linux has the rest from the system's packages.
[ "$target" = linux ] || cmake_build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
if [ "$target" = web ]; then
  # No threads: a page that used them would need cross-origin isolation
  # headers from its server.
  cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
elif [ "$target" = windows ]; then
  cmake_build libsdl2 -DSDL_STATIC=OFF -DSDL_TEST=OFF
fi
# Text without shaping (the game's lines need none); bold advances as shaping
# gives them (a patch; the platform tests' text metrics hold it there).
cmake_build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# Pictures: PNG and JPEG through the built-in decoders, nothing else.
cmake_build libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
if [ "$target" = web ]; then
  # CMake misreads the sizes of types from Emscripten's test programs.
  set -- -DHAVE_INT16_SIZE=TRUE -DINT16_SIZE=2 -DHAVE_UINT16_SIZE=TRUE -DUINT16_SIZE=2 \
    -DHAVE_U_INT16_SIZE=TRUE -DU_INT16_SIZE=2 -DHAVE_INT32_SIZE=TRUE -DINT32_SIZE=4 \
    -DHAVE_UINT32_SIZE=TRUE -DUINT32_SIZE=4 -DHAVE_U_INT32_SIZE=TRUE -DU_INT32_SIZE=4 \
    -DHAVE_INT64_SIZE=TRUE -DINT64_SIZE=8 -DHAVE_SHORT_SIZE=TRUE -DSHORT_SIZE=2 -DHAVE_INT_SIZE=TRUE -DINT_SIZE=4 \
    -DHAVE_LONG_SIZE=TRUE -DLONG_SIZE=4 -DHAVE_LONG_LONG_SIZE=TRUE -DLONG_LONG_SIZE=8
else
  set --
fi
if [ "$target" != linux ]; then
  cmake_build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "$@"
  cmake_build libvorbis -DBUILD_TESTING=OFF
fi
# Sounds: Ogg Vorbis through libvorbis, whose file decoder the game also uses.
# Only the Windows mixer loads it at run time: a page cannot load libraries,
# and on Linux it is linked as the game's own decoder is.
mixer_vorbis=""
[ "$target" = windows ] || mixer_vorbis=-DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF
cmake_build libsdl2-mixer $mixer_vorbis -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=OFF
# Their licences, for the Linux package, which carries them.
mkdir -p "$prefix/share/licences"
for p in libsdl2-ttf:SDL2_ttf libsdl2-image:SDL2_image libsdl2-mixer:SDL2_mixer; do
  cp "$(unpack "${p%%:*}")/debian/copyright" "$prefix/share/licences/${p#*:}.txt"
done

echo "$stamp" >"$prefix/.stamp"
echo "third-party: $target libraries built in $(( $(date +%s) - start )) s" >&2
