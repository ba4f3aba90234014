#!/bin/sh
# Installs what the project needs from Debian/Ubuntu packages, once.
#   setup.sh          to build and play
#   setup.sh test     also what the tests and benchmarks use
#   setup.sh tools    also what regenerates dat/
#   setup.sh TARGET   also what builds and tests that target
#                     (scripts/targets/TARGET.sh: windows, web, headless)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
packages="build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
libfontconfig-dev libx11-dev libvorbis-dev libcurl4-openssl-dev nlohmann-json3-dev fonts-ipafont-gothic"
case "${1:-}" in
  test) packages="$packages libgtest-dev xvfb xdotool x11-utils imagemagick clang libclang-rt-dev
    desktop-file-utils appstream dpkg-dev fonts-dejavu-core libxtst-dev openbox xserver-xephyr lintian ccache" ;;
  tools) packages="$packages vorbis-tools" ;;
  "") ;;
  *) load_target "$1" || { echo "usage: $0 [test|tools|TARGET]" >&2; exit 2; }
    packages="$packages $target_packages" ;;
esac
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
# Another install running holds the package manager's lock: wait for it.
wait_lock="-o DPkg::Lock::Timeout=900"
$sudo apt-get $wait_lock update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get $wait_lock install -y -q --no-install-recommends $missing
