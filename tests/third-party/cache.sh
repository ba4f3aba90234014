#!/bin/sh
# The third-party cache trusts what an entry holds, not its marks. In a cache
# folder and a checkout of its own, the Linux entry is made (copied from the
# machine's cache when that holds it whole, else built), then damaged in the
# ways a stopped or meddled-with run leaves it; each next run mends it:
#   a library gone, a header changed     said, and built again
#   stopped after the sources went,      finished: listed and marked
#   before the entry was marked complete
#   the list of files gone               said, and built again
#   cache.sh OUTPUT_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=$1
case $out in /?*) ;; *) echo "cache.sh: the output folder must be an absolute path" >&2; exit 2 ;; esac
real=${XDG_CACHE_HOME:-$HOME/.cache}/kururira
rm -rf "$out"
mkdir -p "$out/root/packaging" "$out/cache/kururira"
# A checkout of the script alone: its links go there, not into this one's
# build-linux/, and its entry's key is the real one's.
cp -r "$repo/scripts" "$out/root/"
cp "$repo/packaging/licences.txt" "$out/root/packaging/"
export XDG_CACHE_HOME="$out/cache"
cache=$XDG_CACHE_HOME/kururira
[ -d "$real/sources" ] && cp -r "$real/sources" "$cache/"
for e in "$real"/linux-*; do [ -d "$e" ] && cp -r "$e" "$cache/"; done

fail() { echo "FAIL: third-party cache: $*" >&2; echo "  its files: $out" >&2; exit 1; }
# run NAME: the script, its messages in NAME.log; fails when it fails.
run() {
  "$out/root/scripts/third-party.sh" linux >"$out/$1.out" 2>"$out/$1.log" ||
    fail "$1: the run failed: $(tail -n 5 "$out/$1.log")"
  entry=$(readlink "$out/root/build-linux/third-party")
  [ -f "$entry/complete" ] || fail "$1: the entry is not complete"
  [ -f "$entry/prefix/lib/libSDL2_mixer.a" ] || fail "$1: the entry has no libSDL2_mixer.a"
  [ -f "$entry/prefix/share/licences/SDL2_mixer.txt" ] || fail "$1: the entry has no licence of SDL2_mixer"
  (cd "$entry/prefix" && sha256sum --quiet -c "$entry/files") >/dev/null 2>&1 ||
    fail "$1: the entry's files are not as its list says"
}
said() { grep -q "$2" "$out/$1.log" || fail "$1: not said: $2 (said: $(cat "$out/$1.log"))"; }
unsaid() { ! grep -q "$2" "$out/$1.log" || fail "$1: said: $(cat "$out/$1.log")"; }

run first

echo "a library gone"
rm "$entry/prefix/lib/libSDL2_mixer.a"
run gone
said gone "damaged (files missing or changed): building them again"

echo "a header changed"
echo "/* meddled */" >>"$(find "$entry/prefix/include" -name 'SDL_ttf.h' | head -n1)"
run changed
said changed "damaged"

echo "stopped after the sources went, before the entry was marked complete"
rm -f "$entry/complete" "$entry/files"
run stopped
unsaid stopped "stopped while"
[ ! -d "$entry/src" ] || fail "stopped: the sources were kept"

echo "the list of files gone"
rm -f "$entry/files"
run unlisted
said unlisted "damaged"
echo "third-party cache: ok"
