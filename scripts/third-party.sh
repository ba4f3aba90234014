#!/bin/sh
# Builds the SDL2 family (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, with
# freetype, libogg and libvorbis where the target needs them) for a target,
# from the source packages of the machine's own Debian (or Ubuntu) release,
# with our patches (scripts/patches/). Which packages, with what toolchain
# and how, is the target's file's to say (scripts/targets/TARGET.sh):
#   third-party.sh [--rebuild] windows    64-bit Windows, with mingw-w64: DLLs
#   third-party.sh [--rebuild] web        WebAssembly, with Emscripten: static archives
#   third-party.sh [--rebuild] linux      SDL2_image, SDL2_ttf and SDL2_mixer alone,
#                             as static archives over the system's own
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
. "$root/scripts/lib.sh"
if ! load_target "$target" || ! command -v third_party_build >/dev/null; then
  echo "usage: $0 [--rebuild] TARGET, TARGET one of: $(grep -l '^third_party_build()' "$root"/scripts/targets/*.sh |
    xargs -n1 basename | sed 's/\.sh$//' | tr '\n' ' ')" >&2
  exit 2
fi
packages=$third_party_packages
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
third_party_set_up
exec 8>"$cache/sources.lock"
flock 8
fetch
flock -u 8
stamp=$( (cat "$0" "$root/scripts/targets/$target.sh" $toolfiles "$root/packaging/licences.txt" "$root"/scripts/patches/*.patch;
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
  third_party_build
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
