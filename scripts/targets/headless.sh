# Headless (cmake/target-headless.cmake): the game on a platform that shows
# and plays nothing, a checker of recordings. Built with the machine's own
# compiler and no SDL. Sourced by the scripts (load_target in scripts/lib.sh
# says what each name is for).
target_packages="libgtest-dev"

# Into build-headless, with its tests: the golden replays played through it.
target_build() {
  "$root/scripts/setup.sh" headless
  configure_build headless "$@"
}

target_stage() {
  target_build
  (cd "$(build_dir headless)" && ctest --output-on-failure)
}
