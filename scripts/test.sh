#!/bin/sh
# Installs what is missing, then builds and runs the tests, in stages:
#   quick    the rules, frame-loop, replay, platform and short soak tests, in
#            the first Linux build (warnings are errors): well under a minute
#   linux    every test of that build: also the real program in windows under
#            Xvfb, its faults, installing and the package
#   asan     every Linux test again under AddressSanitizer and
#            UndefinedBehaviorSanitizer, with the system's SDL libraries
#   fuzz     the frame loop and the replay reader under libFuzzer, 45 s each
#   windows  the Windows program: its tests under wine, its window beside the
#            Linux program's
#   web      the page: its tests under node, the page in headless Chromium
#   test.sh              every stage but quick (which linux holds): what CI runs
#   test.sh STAGE...     those stages alone (--quick is quick)
# The Linux build links SDL2_image, SDL2_ttf and SDL2_mixer built from the
# release's source packages, as the package does; where those cannot be had
# it says so and takes the system's. The windows and web stages need them:
# asked for by name they fail without them; in a whole run they are skipped,
# with a line saying so, except on Debian 12, where they always run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
stages=""
for a in "$@"; do
  case "$a" in
    --quick) a=quick ;;
    quick|linux|asan|fuzz|windows|web) ;;
    *) echo "usage: $0 [quick|linux|asan|fuzz|windows|web]..." >&2; exit 2 ;;
  esac
  stages="$stages $a"
done
whole=""
[ -z "$stages" ] && { whole=1; stages=" linux asan fuzz windows web"; }
"$root/scripts/setup.sh" test

# run PRESET LABEL [CMAKE OPTION...]: configures and builds that preset, and
# runs its tests of LABEL (all for "").
run() {
  preset=$1 label=$2
  shift 2
  configure_build "$preset" "$@"
  (cd "$(build_dir "$preset")" && ctest --output-on-failure -j2 ${label:+-L $label})
}

# The first build's libraries: those the package links, or the system's.
first_build() {
  if ! libs=$("$root/scripts/linux-libs.sh" --required); then
    echo "test.sh: the SDL2 libraries cannot be built from source packages here; testing with the system's" >&2
    libs=-DKURURIRA_LINUX_LIBS=
  fi
  echo "$libs"
}

# other_target NAME: the windows or web stage, or a line saying why not.
other_target() {
  if [ -n "$whole" ] && ! is_debian_12 && ! "$root/scripts/third-party.sh" "$1" >/dev/null 2>&1; then
    echo "test.sh: the $1 stage needs the SDL2 family built from Debian's source packages, which cannot be had here: skipped" >&2
    return 0
  fi
  # The Linux program beside it: recordings replayed across, frames compared.
  traced=$(build_dir test)/tests/kururira_traced
  [ -x "$traced" ] || configure_build test $(first_build)
  "$root/scripts/build-$1.sh" -DKURURIRA_LINUX_TRACED="$traced"
  (cd "$(build_dir "$1")" && ctest --output-on-failure)
}

for stage in $stages; do
  started=$(date +%s)
  echo "== $stage" >&2
  case $stage in
    quick) run test quick $(first_build) ;;
    linux) run test "" $(first_build) ;;
    asan) (sanitizer_options && run asan "") ;;
    fuzz) "$root/scripts/fuzz.sh" 45 ;;
    windows|web) other_target "$stage" ;;
  esac
  echo "== $stage passed in $(( $(date +%s) - started )) s" >&2
done
echo "All tests passed:$stages."
