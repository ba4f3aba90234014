# Scores (cmake/target-scores.cmake): the day's table, kururira-scores, and
# the headless game it checks recordings with. Its stage starts a private
# PostgreSQL on loopback and sends the service real requests.
target_packages="libgtest-dev libcpp-httplib-dev libpq-dev nlohmann-json3-dev postgresql-15 curl jq"

# Into build-scores, with its tests.
target_build() {
  "$root/scripts/setup.sh" scores
  configure_build scores "$@"
}

# With the Linux program (built if need be), whose --submit it sends with.
target_stage() {
  target_build
  desktop=$(linux_traced)
  (cd "$(build_dir scores)" && KURURIRA_DESKTOP=$desktop ctest --output-on-failure)
}
