# Sourced by the scripts and tests that show the game: one way to start a
# private X server and a window manager on it.

# new_display SIZE [DEPTH [LOG]]: starts a private Xvfb of SIZE (1024x768) and
# DEPTH (24) bits, its messages in LOG; sets display_pid and display_name
# (":N"). False when none starts. It never resets: by default an X server
# starts afresh when its last client leaves, and a game that connects just
# then cannot open the display. So what a test holds down it lets go of.
new_display() {
  display_fifo=$(mktemp -u)
  mkfifo "$display_fifo"
  Xvfb -displayfd 3 -screen 0 "$1x${2:-24}" -nolisten tcp -noreset 3>"$display_fifo" 2>>"${3:-/dev/null}" &
  display_pid=$!
  display_name=""
  read -r display_number <"$display_fifo" && display_name=":$display_number"
  rm -f "$display_fifo"
  [ -n "$display_name" ]
}

# new_window_manager ROOT LOG [SECONDS]: openbox with the repository's (ROOT)
# settings, for what only a window manager does (fullscreen, the usable area),
# on DISPLAY; sets wm_pid. False when it ended, or did not say it manages the
# screen within SECONDS (20) by the wall clock.
new_window_manager() {
  openbox --sm-disable --config-file "$1/tests/window/openbox.xml" >/dev/null 2>"$2" &
  wm_pid=$!
  wm_end=$(($(date +%s) + ${3:-20}))
  while kill -0 "$wm_pid" 2>/dev/null && [ "$(date +%s)" -lt "$wm_end" ]; do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 1
}
