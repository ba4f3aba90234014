#!/bin/bash
# P and Escape pause and resume: while paused nothing moves (the stack does
# not rise over seconds) and the window shows PAUSE over the dimmed game;
# Backspace still ends a paused game with 0.
. "$(dirname "$0")/lib.sh" "$1" "$2"
LOG="$OUT/pause.trace"
start_xvfb
start_game "$LOG"
wait_for "$LIMIT" "the first traced frame" traced "$LOG"

rise() { state "$LOG" | sed 's/.* rise \([0-9]*\) .*/\1/'; }
lines() { grep -c '^cursor' "$LOG"; }

for key in p Escape; do
  press "$key"
  sleep 0.3
  before=$(lines)
  sleep 2  # ten rise ticks at level 1, were the game running
  [ "$(lines)" -eq "$before" ] || fail "$key: the game moved while paused: $(state "$LOG")"
  screenshot "paused-$key"
  # The well is dimmed and the word is white over its middle.
  bright=$(convert "$OUT/paused-$key.png" -crop 240x60+200+290 -threshold 90% -format '%[fx:int(w*h*mean)]' info:)
  [ "$bright" -gt 100 ] || fail "$key: no PAUSE over the well ($bright white pixels)"
  was=$(rise)
  press "$key"
  resumed() { [ "$(rise)" != "$was" ] || [ "$(lines)" -gt "$before" ]; }
  wait_for "$LIMIT" "the game to resume after $key" resumed
done

press p
sleep 0.3
press BackSpace
ends_with 0 "Backspace while paused"
echo "pause: ok"
