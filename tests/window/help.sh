#!/bin/bash
# How to play: the first start shows the card over a held game (the stack
# does not rise) until a key, which the game does not see; F1 and a typed ?
# show it again at any time; the next start plays at once, and a replay
# never shows it.
. "$(dirname "$0")/lib.sh" "$1" "$2"
LOG="$OUT/help.trace"
start_xvfb
rm -f "$XDG_CONFIG_HOME/kururira/settings"  # a player who has never played
start_game "$LOG" --record "$OUT/help.replay"
wait_for "$LIMIT" "the first traced frame" traced "$LOG"

lines() { grep -c '^cursor' "$LOG"; }
rise() { state "$LOG" | sed 's/.* rise \([0-9]*\) .*/\1/'; }
# held WHAT: nothing moves over two seconds (ten rise ticks at level 1).
held() {
  sleep 0.3
  local before
  before=$(lines)
  sleep 2
  [ "$(lines)" -eq "$before" ] || fail "$1: the game moved under the card: $(state "$LOG")"
}
# The card is bright text over a dark box across the well.
card_shown() {
  screenshot "$1"
  local text
  text=$(convert "$OUT/$1.png" -crop 600x80+60+24 -threshold 60% -format '%[fx:int(w*h*mean)]' info:)
  [ "$text" -gt 150 ] || fail "$1: no card's title over the game ($text bright pixels)"
}

held "the first start"
card_shown help-first
grep -qx 'help_seen=keys' "$XDG_CONFIG_HOME/kururira/settings" ||
  fail "the card's being seen was not kept: $(cat "$XDG_CONFIG_HOME/kururira/settings" 2>/dev/null)"
# Right puts it away; the cursor does not move for it.
column=$(state "$LOG" | cut -d' ' -f2)
was=$(rise)
press Right
moving() { [ "$(rise)" != "$was" ]; }
wait_for "$LIMIT" "the game to start after the card" moving
[ "$(state "$LOG" | cut -d' ' -f2)" = "$column" ] || fail "the key that put the card away moved the cursor"

for key in F1 question; do
  press "$key"
  held "$key"
  card_shown "help-$key"
  was=$(rise)
  press space
  wait_for "$LIMIT" "the game to go on after $key's card" moving
done
press BackSpace
ends_with 0 "Backspace"

# Seen once: the next start plays at once.
start_game "$OUT/again.trace"
wait_for "$LIMIT" "the first traced frame of the second start" traced "$OUT/again.trace"
first=$(grep -c '^cursor' "$OUT/again.trace")
risen() { [ "$(grep -c '^cursor' "$OUT/again.trace")" -gt "$first" ]; }
wait_for "$LIMIT" "the second start to play without a key" risen
press BackSpace
ends_with 0 "Backspace at the second start"

# The recording shows the game as played, card or not, and never a card.
rm -f "$XDG_CONFIG_HOME/kururira/settings"
start_game "$OUT/replayed.trace" --play-through "$OUT/help.replay"
ends_with 0 "the first start's game, replayed,"
cmp -s <(grep '^cursor' "$LOG") <(grep '^cursor' "$OUT/replayed.trace") || fail "the replay differs from the game"
[ ! -e "$XDG_CONFIG_HOME/kururira/settings" ] || ! grep -q help_seen=keys "$XDG_CONFIG_HOME/kururira/settings" ||
  fail "a replay showed the card"
# The card's speed, on a first start's card (the replay above kept no
# settings): ] twice and a key that puts the card away begin a game at speed
# 3, as the program begins, kept as begun there; the game before is kept as
# it stood.
kept=$XDG_DATA_HOME/kururira/replays
rm -rf "$kept"
start_game "$OUT/speed.trace"
wait_for "$LIMIT" "the first start's card" grep -q '^help up' "$OUT/speed.trace"
press bracketright
press bracketright
screenshot help-speed
press space
wait_for "$LIMIT" "a game at speed 3" grep -q ' level 3 state 100 ' "$OUT/speed.trace"
press BackSpace
ends_with 0 "Backspace in the game begun at the card's speed"
[ "$(ls "$kept"/*.replay | wc -l)" -eq 2 ] || fail "kept: $(ls "$kept")"
[ "$(grep -l '^g speed 3$' "$kept"/*.replay | wc -l)" -eq 1 ] && [ "$(grep -l '^g normal$' "$kept"/*.replay | wc -l)" -eq 1 ] ||
  fail "the games kept say: $(sed -n 2p "$kept"/*.replay | cut -c1-40)"
echo "help: ok"
