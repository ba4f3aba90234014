#!/bin/bash
# Installed and started like any Linux game: the program finds its data from
# any folder (beside itself, in an installed or a moved prefix), says so when
# there is none, answers --help and --version, and the package holds every
# file with a valid desktop entry and AppStream metadata.
# Usage: install.sh GAME_BINARY OUTPUT_DIR BUILD_DIR own|system
#   own: the build links SDL2_image, SDL2_ttf and SDL2_mixer of its own
. "$(dirname "$0")/lib.sh" "$1" "$2"
BUILD=$3
LIBS=$4
# Kept in the test's folder, to be read after a failure.
WORK=$(mktemp -d "$OUT/work.XXXXXX")
start_xvfb
mkdir -p "$WORK/elsewhere"

echo "the command line"
out=$("$GAME" --version) || fail "--version ended with $?"
echo "$out" | grep -qx 'kururira [0-9]*\.[0-9]*\.[0-9]*' || fail "--version printed: $out"
out=$("$GAME" --help) || fail "--help ended with $?"
for want in Usage: Backspace share/kururira/dat --scale F11; do
  echo "$out" | grep -q -e "$want" || fail "--help lacks $want"
done
# Each item's text in its column after a gap; an option too long for it
# on a line of its own.
misplaced=$(echo "$out" | awk '
  /^  --/ { if ($0 !~ /^  --[a-z-]+( [A-Z]+| \[[A-Z]+\]| N\|auto)?(  +[^ ].*)?$/) print; next }
  /^  [^ ]/ && length($0) > 18 && (substr($0, 18, 1) != " " || substr($0, 19, 1) == " ")')
[ -z "$misplaced" ] || fail "--help items out of their columns: $misplaced"
# The manual page is made from the help: every option and key in it.
manual=$(MANWIDTH=200 man -l "$BUILD/kururira.6" 2>&1) || fail "the manual page: $manual"
for item in $(echo "$out" | sed -n 's/^  \(--[a-z-]*\).*/\1/p') Backspace F11 '[ and ]' 'Y / N'; do
  grep -qF -- "$item" <<<"$manual" || fail "the manual page lacks $item"
done
# A bad command line: status 2 and one line that says what and where to
# read more, never the whole usage.
while IFS='|' read -r args want; do
  # shellcheck disable=SC2086
  "$GAME" $args >/dev/null 2>"$WORK/bad.err"
  status=$?
  [ $status -eq 2 ] || fail "'$args' ended with $status, not 2"
  [ "$(wc -l <"$WORK/bad.err")" -eq 1 ] && grep -q -e "^kururira: $want; see kururira --help\$" "$WORK/bad.err" ||
    fail "'$args' said: $(cat "$WORK/bad.err")"
done <<'CASES'
--no-such-option|unknown option '--no-such-option'
-x|unknown option '-x'
--scale 0|--scale takes a whole number from 1 to 8, or auto
--scale 9|--scale takes a whole number from 1 to 8, or auto
--scale 2x|--scale takes a whole number from 1 to 8, or auto
--scale -1|--scale takes a whole number from 1 to 8, or auto
--scale|--scale takes a whole number from 1 to 8, or auto
--record|--record needs a file
--play-through|--play-through needs a file
--record a.replay --replay b.replay|--record and --replay do not go together
--speed 0|--speed takes a whole number from 1 to 99
--speed 100|--speed takes a whole number from 1 to 99
--speed|--speed takes a whole number from 1 to 99
--speed 50 --daily|the day's game begins at speed 1, as everyone's does
--speed 50 --replay b.replay|--speed plays a new game, not a replay
CASES
"$GAME" --scale "" >/dev/null 2>"$WORK/bad.err"
[ $? -eq 2 ] && grep -q "from 1 to 8, or auto" "$WORK/bad.err" || fail "--scale '': $(cat "$WORK/bad.err")"

echo "installing into a prefix"
cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null || fail "cmake --install"
mkdir -p "$WORK/beside"
cp "$GAME" "$WORK/beside/kururira"
cp -r "$ROOT/dat" "$WORK/beside/dat"
mkdir -p "$WORK/lonely"
cp "$GAME" "$WORK/lonely/kururira"

# shows_the_game NAME PROGRAM FOLDER: started from FOLDER, it shows its full
# screen (backgrounds and panels, not black) and ends on Backspace with 0.
shows_the_game() {
  (cd "$3" && exec "$2") >/dev/null 2>"$WORK/$1.err" &
  GAME_PID=$!
  WINDOW=$(window_of $GAME_PID) || fail "no game window"
  [ -n "$WINDOW" ] || fail "$1: no window: $(cat "$WORK/$1.err")"
  sleep 1
  screenshot "start-$1"
  # The window background, the well and the score panel are all far from black.
  local mean
  mean=$(convert "$OUT/start-$1.png" -colorspace gray -format '%[fx:int(mean*100)]' info:)
  [ "$mean" -gt 20 ] || fail "$1: the screen is dark (mean $mean %)"
  local panel
  panel=$(convert "$OUT/start-$1.png" -crop 240x40+200+560 -format '%[fx:int(mean*100)]' info:)
  [ "$panel" -gt 30 ] || fail "$1: no panels at the bottom of the well (mean $panel %)"
  press BackSpace
  wait_game || fail "$1: Backspace ended it with $?"
  grep -q "dat/" "$WORK/$1.err" && fail "$1: a data file failed: $(cat "$WORK/$1.err")"
  return 0
}
echo "finding the data"
shows_the_game working-folder "$GAME" "$ROOT"
shows_the_game beside "$WORK/beside/kururira" "$WORK/elsewhere"
shows_the_game installed "$WORK/prefix/games/kururira" "$WORK/elsewhere"
mv "$WORK/prefix" "$WORK/moved"
shows_the_game relocated "$WORK/moved/games/kururira" "$WORK/elsewhere"
(cd "$WORK/elsewhere" && timeout 10 "$WORK/lonely/kururira") >/dev/null 2>"$WORK/lonely.err"
[ $? -eq 1 ] || fail "no data: status"
grep -q "cannot find the game's data; looked in ./dat, $WORK/lonely/dat, $WORK/share/kururira/dat" \
  "$WORK/lonely.err" || fail "no data: $(cat "$WORK/lonely.err")"
[ -z "$(xdotool search --classname kururira 2>/dev/null)" ] || fail "no data: a window opened"

echo "desktop entry, metadata, package"
desktop-file-validate "$WORK/moved/share/applications/org.kururira.Kururira.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$WORK/moved/share/metainfo/org.kururira.Kururira.metainfo.xml" >"$WORK/as.log" ||
  fail "AppStream metadata: $(cat "$WORK/as.log")"
(cd "$BUILD" && cpack -G DEB -B "$WORK/package" >"$WORK/cpack.log" 2>&1) || fail "cpack: $(tail "$WORK/cpack.log")"
deb=$(ls "$WORK/package"/kururira_*.deb)
# One version everywhere it is written: the program's, the package's, the
# changelog's newest entry, the metadata's newest release, the manual's.
version=$("$GAME" --version | cut -d' ' -f2)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package is $(dpkg-deb -f "$deb" Version), the program $version"
head -n1 "$ROOT/packaging/debian/changelog" | grep -qF "kururira ($version) " || fail "the changelog's newest entry is not $version"
grep -m1 '<release ' "$ROOT/packaging/org.kururira.Kururira.metainfo.xml" | grep -qF "version=\"$version\"" ||
  fail "the metadata's newest release is not $version"
grep -qF "\"kururira $version\"" "$BUILD/kururira.6" || fail "the manual page is not of $version"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$WORK/files"
want="/usr/games/kururira /usr/share/applications/org.kururira.Kururira.desktop
/usr/share/metainfo/org.kururira.Kururira.metainfo.xml /usr/share/doc/kururira/LICENSE
/usr/share/doc/kururira/LICENSE-data /usr/share/doc/kururira/copyright /usr/share/doc/kururira/changelog.gz
/usr/share/man/man6/kururira.6.gz /usr/share/icons/hicolor/scalable/apps/org.kururira.Kururira.svg"
for size in 16 32 48 64 128 192 256 512; do
  want="$want /usr/share/icons/hicolor/${size}x$size/apps/org.kururira.Kururira.png"
done
for f in $(cd "$ROOT" && find dat -type f); do want="$want /usr/share/kururira/$f"; done
if [ "$LIBS" = own ]; then
  # Linked in, so their licences travel with the game and their packages are
  # not needed; the system's libraries under them are.
  for lib in SDL2_image SDL2_ttf SDL2_mixer; do want="$want /usr/share/doc/kururira/licences/$lib.txt"; done
  needed="libsdl2-2.0-0 libfreetype6 libvorbisfile3 fonts-ipafont-gothic"
  unneeded="libsdl2-image libsdl2-ttf libsdl2-mixer"
else
  needed="libsdl2-2.0-0 libsdl2-image libsdl2-ttf libsdl2-mixer-2.0-0 fonts-ipafont-gothic"
  unneeded=""
fi
for f in $want; do grep -qx "$f" "$WORK/files" || fail "the package lacks $f"; done
depends=$(dpkg-deb -f "$deb" Depends)
for d in $needed; do
  echo "$depends" | grep -q "$d" || fail "the package does not depend on $d: $depends"
done
for d in $unneeded; do
  if echo "$depends" | grep -q "$d"; then fail "the package depends on $d, which it carries: $depends"; fi
done
# Debian's own checks: no errors (warnings are told, not failed on).
lintian --fail-on error --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1 ||
  fail "lintian: $(grep '^E:' "$WORK/lintian.log" || tail -n 5 "$WORK/lintian.log")"
grep '^W:' "$WORK/lintian.log" | sed 's/^/lintian /' || true
echo "install: ok"
