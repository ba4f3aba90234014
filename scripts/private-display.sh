# Sourced by the scripts that run the game: a private Xvfb for this run, its
# own runtime and settings folders, and all gone when the script ends. Sets
# DISPLAY, XDG_RUNTIME_DIR, XDG_CONFIG_HOME and work (a scratch folder).
# open_display SIZE starts another screen in place of the first.
work=$(mktemp -d)
xvfb=""
wm=""
open_display() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  wm=""
  rm -f "$work/display"
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  read -r n <"$work/display"
  export DISPLAY=":$n"
}
# A window manager, for fullscreen.
start_wm() {
  openbox --sm-disable --config-file "$(dirname "$0")/../tests/window/openbox.xml" >/dev/null 2>&1 &
  wm=$!
  for i in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
}
trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
open_display 1024x768
# The player's own settings (a scale, fullscreen) stay out of the run.
mkdir -p "$work/config"
export XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
