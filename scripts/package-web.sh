#!/bin/sh
# Makes build-package/web/: the page as static files (index.html, the
# program's .js and .wasm, the packed data, the manifest, icons and service
# worker that make it a home-screen game playable offline, the licences) for
# any web server to host as they are.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
"$root/scripts/build-web.sh"
game=$(build_dir web)
out=$(build_dir package)/web
rm -rf "$out"
mkdir -p "$out/licences"
page=$(cat "$game/page-files.txt")
for f in $page; do cp "$game/$f" "$out/"; done
cp "$root/LICENSE" "$out/licences/game.txt"
cp "$root/LICENSE-data" "$out/licences/game-data.txt"
# The libraries' licences as the build kept them; the packed font is
# IPAGothic cut down to the characters the game draws and renamed, as that
# licence asks of a derived font (packaging/licences.txt lists both).
cp "$(libraries_of web)/share/licences"/*.txt "$out/licences/"
cp "$(awk '$1 == "fonts-ipafont-gothic" {print $2}' "$root/packaging/licences.txt")" \
  "$out/licences/font-IPA-Font-License.txt"
# What a first visit fetches: the page's files, all kept for offline play.
bytes=0
gz=0
for f in $page; do
  bytes=$((bytes + $(wc -c <"$out/$f")))
  gz=$((gz + $(gzip -9c "$out/$f" | wc -c)))
done
echo "package-web: $out ($bytes bytes, $gz gzipped)"
