# Sourced by the scripts once they have set `root`: the builds they share,
# each a configure preset of CMakePresets.json (cmake --preset NAME gives a
# contributor the same build).

# preset_value PRESET NAME: binaryDir or a cache variable of that preset, as
# CMakePresets.json says (after the set-up, which installs cmake).
preset_value() {
  cmake -DPRESET="$1" -DVALUE="$2" -P "$root/cmake/preset-value.cmake"
}

# build_dir PRESET: the folder that preset builds in.
build_dir() { preset_value "$1" binaryDir; }

# libraries_of TARGET: where scripts/third-party.sh installs the libraries
# it builds for TARGET (linux, windows, web), as the presets name it.
libraries_of() {
  case $1 in
    linux) preset_value own-libraries KURURIRA_LINUX_LIBS ;;
    *) preset_value "$1" CMAKE_PREFIX_PATH ;;
  esac
}

# Compilers run through ccache where it is installed (the test set-up
# installs it), with its cache beside the third-party libraries and paths
# taken relative to the clone: another clone of the same sources, or CI
# after a developer's run, compiles almost nothing again. Not for the web:
# ccache does not know Emscripten's compiler.
export CCACHE_DIR="${XDG_CACHE_HOME:-$HOME/.cache}/kururira/ccache" CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 \
  CCACHE_MAXSIZE=2G
launcher() {
  [ "$1" != web ] && command -v ccache >/dev/null || return 0
  echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
}

# configure PRESET [CMAKE OPTION...]: configures that build, quietly. The
# web's goes through emcmake, which names Emscripten's toolchain, and would
# name its own node options if not given the preset's on the command line.
configure() {
  set -- "$@" $(launcher "$1")
  if [ "$1" = web ]; then
    (cd "$root" && emcmake cmake --preset "$@" "-DCMAKE_CROSSCOMPILING_EMULATOR=$(preset_value web CMAKE_CROSSCOMPILING_EMULATOR)" \
      >/dev/null)
  else
    (cd "$root" && cmake --preset "$@" >/dev/null)
  fi
}

# configure_build PRESET [CMAKE OPTION...]: configures it and builds it all.
configure_build() {
  configure "$@"
  cmake --build "$(build_dir "$1")" -j2
}

# The targets, a file each: scripts/targets/NAME.sh, beside
# cmake/target-NAME.cmake and its preset in cmake/presets/. Each may set or
# define (all but the first optional):
#   target_packages       Debian packages its build and tests need (setup.sh NAME)
#   third_party_packages, third_party_set_up, third_party_build
#                         Debian source packages it builds, its toolchain and
#                         how (third-party.sh NAME)
#   target_build [CMAKE OPTION...]   builds it with its tests (build.sh NAME)
#   target_stage          its stage of the test command (test.sh NAME, and
#                         every whole run, after linux, asan and fuzz)
# load_target NAME: sources that file; false when there is none.
load_target() {
  case "$1" in *[!a-z0-9-]*|"") return 1 ;; esac
  [ -f "$root/scripts/targets/$1.sh" ] || return 1
  unset target_packages third_party_packages
  unset -f third_party_set_up third_party_build target_build target_stage 2>/dev/null || true
  . "$root/scripts/targets/$1.sh"
}

# targets_defining FUNCTION: the targets whose file defines it, one a line
# (target_stage: those with a stage of the test command).
targets_defining() {
  for file in "$root"/scripts/targets/*.sh; do
    if grep -q "^$1()" "$file"; then basename "$file" .sh; fi
  done
}

# True on Debian 12, whose source packages every stage of the tests needs.
is_debian_12() {
  (. /etc/os-release 2>/dev/null && [ "${ID:-}" = debian ] && [ "${VERSION_ID:-}" = 12 ])
}

# sanitizer_options: exports what the asan build's tests run with: any leak,
# address or undefined-behaviour report ends the program that made it.
sanitizer_options() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
}
