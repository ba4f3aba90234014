#!/bin/sh
# The docs name files that are there: every path in backquotes in README.md
# and docs/*.md (a word with a slash in it) names a file or folder of the
# tree, from its root or from the room the text is about (platform/sdl/,
# platform/os/, platform/os/web/, tests/). What a build makes and what is
# outside the tree (build folders, generated/, system paths, a NAME or <name>
# standing for any) is not looked for.
#   paths.sh SOURCE_DIR
set -eu
cd "$1"
missing=""
for doc in README.md docs/*.md; do
  for p in $(grep -oE '`[A-Za-z0-9_./-]+/[A-Za-z0-9_./-]*`' "$doc" | tr -d '`' | sort -u); do
    case "$p" in
      /*|./*|~*|build*|generated/*|*NAME*|*PID*|application/*|licences/|fonts/*) continue ;;
    esac
    found=""
    for room in . platform platform/sdl platform/os platform/os/web tests; do
      [ -e "$room/$p" ] && { found=1; break; }
    done
    [ -n "$found" ] || missing="$missing $doc:$p"
  done
done
[ -z "$missing" ] || { echo "the docs name files that are not there:$missing" >&2; exit 1; }
