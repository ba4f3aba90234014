#!/bin/sh
# Builds the Windows program and makes the zip a player unpacks anywhere and
# starts: build-package/kururira-<version>-windows-x64.zip.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
"$root/scripts/build-windows.sh"
game=$(build_dir windows)
licences=$(libraries_of windows)/share/licences
packages=$(build_dir package)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$game/CMakeCache.txt")
name=kururira-$version-windows-x64
stage=$root/build-windows/package/$name
rm -rf "$stage"
mkdir -p "$stage/licences" "$stage/fonts" "$packages"

cp "$game/kururira.exe" "$stage/"
for dll in SDL2 SDL2_image SDL2_ttf SDL2_mixer libfreetype libogg libvorbis libvorbisfile; do
  cp "$game/$dll.dll" "$stage/"
done
x86_64-w64-mingw32-strip "$stage"/*.exe "$stage"/*.dll
cp -r "$root/dat" "$stage/"
cp "$game/fonts/kururira-gothic.ttf" "$stage/fonts/"

# Windows' own line ends, for Notepad.
text() { sed 's/$/\r/' "$1" >"$2"; }
text "$root/LICENSE" "$stage/LICENSE.txt"
text "$root/LICENSE-data" "$stage/licences/game-data.txt"
# The libraries' licences as the build kept them, and the font's
# (packaging/licences.txt lists both).
for f in "$licences"/*.txt; do text "$f" "$stage/licences/$(basename "$f")"; done
text "$(awk '$1 == "fonts-ipafont-gothic" {print $2}' "$root/packaging/licences.txt")" \
  "$stage/licences/font-IPA-Font-License.txt"
# The README, with its version and the keys from the one list.
cmake -DTEMPLATE="$root/packaging/windows/README.txt" -DOUTPUT="$stage/README.unix" -DVERSION="$version" \
  -P "$root/cmake/keys.cmake"
text "$stage/README.unix" "$stage/README.txt"
rm "$stage/README.unix"

rm -f "$packages/$name.zip"
(cd "$stage/.." && cmake -E tar cf "$packages/$name.zip" --format=zip "$name")
echo "$packages/$name.zip ($(du -k "$packages/$name.zip" | cut -f1) KiB)"
