#!/bin/sh
# Regenerates dat/ and the icons from the sources under tools/: paints the pictures,
# synthesises the sounds and encodes them to Ogg Vorbis. The same sources
# give the same files, byte for byte.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" tools
. "$root/scripts/lib.sh"
configure tools
cmake --build "$root/build-tools" --target artgen soundgen -j2 >/dev/null
mkdir -p "$root/dat/pictures" "$root/dat/sounds"
"$root/build-tools/tools/artgen" "$root/dat/pictures"
icons="$root/packaging/icons"
for size in 16x16 32x32 48x48 64x64 128x128 192x192 256x256 512x512 scalable; do mkdir -p "$icons/hicolor/$size/apps"; done
"$root/build-tools/tools/artgen" --icons "$icons" org.kururira.Kururira
wav=$(mktemp -d)
trap 'rm -rf "$wav"' EXIT
"$root/build-tools/tools/soundgen" "$wav"
# Each sound of the list; the long music at a lower quality.
cmake -DPRINT=sounds -P "$root/cmake/assets.cmake" | while read -r name file; do
  quality=4
  [ "$name" = Music ] && quality=1
  oggenc --quiet --serial 1 -q $quality -o "$root/dat/$file" "$wav/$(basename "$file" .ogg).wav"
done
ls -l "$root/dat/pictures" "$root/dat/sounds" "$icons/hicolor"/*/apps
