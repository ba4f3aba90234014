#!/bin/sh
# Installs what is missing, then builds and runs the tests, in stages:
#   quick    the rules, frame-loop, replay, platform and short soak tests, in
#            the first Linux build (warnings are errors): well under a minute
#   linux    every test of that build: also the real program in windows under
#            Xvfb, its faults, installing and the package
#   asan     every Linux test again under AddressSanitizer and
#            UndefinedBehaviorSanitizer, with the system's SDL libraries
#   fuzz     the frame loop and the replay reader under libFuzzer, 45 s each
# and then each target's own stage (scripts/targets/NAME.sh):
#   headless the checker of recordings: the golden replays through it
#   web      the page: its tests under node, the page in headless Chromium
#   windows  the Windows program: its tests under wine, its window beside the
#            Linux program's
#   test.sh              every stage but quick (which linux holds): what CI runs
#   test.sh STAGE...     those stages alone (--quick is quick)
# The Linux build links SDL2_image, SDL2_ttf and SDL2_mixer built from the
# release's source packages, as the package does; where those cannot be had
# it says so and takes the system's. The windows and web stages need them
# built for their systems too:
# asked for by name they fail without them; in a whole run they are skipped,
# with a line saying so, except on Debian 12, where they always run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
targets=$(targets_defining target_stage | tr '\n' ' ')
stages=""
for a in "$@"; do
  case " quick linux asan fuzz $targets" in
    *" ${a#--} "*) a=${a#--} ;;
    *) echo "usage: $0 [quick|linux|asan|fuzz$(printf '|%s' $targets)]..." >&2; exit 2 ;;
  esac
  stages="$stages $a"
done
whole=""
[ -z "$stages" ] && { whole=1; stages=" linux asan fuzz $targets"; }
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

# For the targets' stages. third_party_or_skip NAME: true when that
# target's SDL2 family can be built; in a whole run off Debian 12 false,
# after a line saying the stage is skipped.
third_party_or_skip() {
  if [ -n "$whole" ] && ! is_debian_12 && ! "$root/scripts/third-party.sh" "$1" >/dev/null 2>&1; then
    echo "test.sh: the $1 stage needs the SDL2 family built from Debian's source packages, which cannot be had here: skipped" >&2
    return 1
  fi
}
# linux_traced: the Linux program, traced, built if need be: the other
# targets' recordings are replayed by it and their frames compared with its.
linux_traced() {
  traced=$(build_dir test)/tests/kururira_traced
  [ -x "$traced" ] || configure_build test $(first_build) >&2
  echo "$traced"
}

for stage in $stages; do
  started=$(date +%s)
  echo "== $stage" >&2
  case $stage in
    quick) run test quick $(first_build) ;;
    linux) run test "" $(first_build) ;;
    asan) (sanitizer_options && run asan "") ;;
    fuzz) "$root/scripts/fuzz.sh" 45 ;;
    *) (load_target "$stage" && target_stage) ;;
  esac
  echo "== $stage passed in $(( $(date +%s) - started )) s" >&2
done
echo "All tests passed:$stages."
