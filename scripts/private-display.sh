# Sourced, with `root` set, by the scripts that run the game: a private Xvfb
# for this run, its own runtime and settings folders, and all gone when the
# script ends. Sets DISPLAY, XDG_RUNTIME_DIR, XDG_CONFIG_HOME, XDG_DATA_HOME
# and work (a scratch folder).
# open_display SIZE starts another screen in place of the first.
. "$root/scripts/display.sh"
work=$(mktemp -d)
xvfb=""
wm=""
open_display() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  wm=""
  new_display "$1" || { echo "$0: Xvfb did not start" >&2; exit 1; }
  xvfb=$display_pid
  export DISPLAY=$display_name
}
# A window manager, for fullscreen.
start_wm() {
  new_window_manager "$root" /dev/null || true
  wm=$wm_pid
}
trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
open_display 1024x768
# The player's own settings (a scale, fullscreen) stay out of the run, and
# the games it plays out of the player's kept games.
mkdir -p "$work/config" "$work/data"
export XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" LC_ALL=C.UTF-8
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
