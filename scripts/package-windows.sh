#!/bin/sh
# Builds the Windows program and makes the zip a player unpacks anywhere and
# starts: build-package/kururira-<version>-windows-x64.zip.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-windows.sh"
game=$root/build-windows/game
licences=$root/build-windows/third-party/prefix/share/licences
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$game/CMakeCache.txt")
name=kururira-$version-windows-x64
stage=$root/build-windows/package/$name
rm -rf "$stage"
mkdir -p "$stage/licences" "$stage/fonts" "$root/build-package"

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
sed 's/$/\r/' >"$stage/README.txt" <<TEXT
Kururira $version for Windows (64-bit)

A panel puzzle game: hearts, stars, triangles and circles rise in a well six
columns wide. Swap two neighbouring panels to line up three or more of a
kind; the line clears for points and the panels above fall. When a panel
reaches the top, the game asks whether to play again.

Playing
  Unpack the zip anywhere and double-click kururira.exe. Nothing is installed
  and nothing is written beside the program: the volume, the window scale and
  the fullscreen choice are kept in %APPDATA%\\kururira\\settings.

Keys
  arrow keys         move the two-panel cursor
  a                  swap the two panels under the cursor
  q                  pull the stack up to the next row
                     (lower case: with Caps Lock on they do nothing)
  P or Escape        pause and resume
  - / =  and  M      volume down / up, mute
  F11 or Alt+Enter   fullscreen and back
  Backspace          quit, also at the play-again question
  Y / N, Enter       answer the play-again question (Escape is No)
  Game pads work too: the d-pad or stick moves, the south button swaps.

From a command prompt
  kururira.exe --help               the options and keys
  kururira.exe --scale 2            the picture at twice its size (1 to 8, or auto)
  kururira.exe --record game.replay record the game; --replay game.replay shows it again

The font
  fonts\\kururira-gothic.ttf is IPAGothic (IPA Font License Agreement v1.0,
  licences\\font-IPA-Font-License.txt) cut down to the characters the game
  draws and renamed, as that licence asks of a derived font. To use the
  original instead, put ipag.ttf from the IPAfont package into the fonts
  folder: the game prefers it when it is there.

Licences
  The game: LICENSE.txt (code) and licences\\game-data.txt (pictures and
  sounds). SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, FreeType, libogg and
  libvorbis, built from Debian's sources: their licences are in licences\\.
TEXT

rm -f "$root/build-package/$name.zip"
(cd "$stage/.." && cmake -E tar cf "$root/build-package/$name.zip" --format=zip "$name")
echo "$root/build-package/$name.zip ($(du -k "$root/build-package/$name.zip" | cut -f1) KiB)"
