#!/bin/sh
# Builds a target of scripts/targets/ with its tests, set-up included:
#   build.sh windows|web|headless [CMAKE OPTION...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
name=${1:-}
if ! load_target "$name" || ! command -v target_build >/dev/null; then
  echo "usage: $0 TARGET [CMAKE OPTION...], TARGET one of: $(targets_defining target_build | tr '\n' ' ')" >&2
  exit 2
fi
shift
target_build "$@"
