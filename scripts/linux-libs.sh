#!/bin/sh
# Prints the CMake option that links the game with the SDL2_image, SDL2_ttf
# and SDL2_mixer of `third-party.sh linux`, building them first if need be.
# Where they cannot be built (no Debian source packages to be had), prints
# the option that takes the system's own instead, and says so.
#   linux-libs.sh             either
#   linux-libs.sh --required  the built ones or nothing: the tests and the
#                             benchmarks measure the program as packaged
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
if "$root/scripts/third-party.sh" linux >&2; then
  echo "-DKURURIRA_LINUX_LIBS=$(libraries_of linux)"
elif [ "${1:-}" = --required ]; then
  exit 1
else
  echo "kururira: building with the system's SDL2_image, SDL2_ttf and SDL2_mixer, which take more memory" >&2
  echo "-DKURURIRA_LINUX_LIBS="
fi
