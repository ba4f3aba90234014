# Sourced by the scripts that run the game: a private Xvfb for this run, its
# own runtime folder, and both gone when the script ends. Sets DISPLAY,
# XDG_RUNTIME_DIR and work (a scratch folder).
work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r n <"$work/display"
export DISPLAY=":$n" XDG_RUNTIME_DIR="$work" LC_ALL=C.UTF-8
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
