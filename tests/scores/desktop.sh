#!/bin/bash
# The desktop game sending a day's game from its end: S at the question, and
# the table's answer said once the game is kept (on stdout and over the
# window), its token kept in the settings.
#   desktop.sh GAME OUT TABLE_URL
. "$(dirname "$0")/../window/lib.sh" "$1" "$2"
table=$3
start_xvfb
export SDL_AUDIODRIVER=dummy
printf 'table_server=%s\ntable_name=at-the-end\n' "$table" >>"$XDG_CONFIG_HOME/kururira/settings"
today=$(date -u +%F)
start_game "$OUT/day.trace" --daily
wait_for "$LIMIT" "the first traced frame" traced "$OUT/day.trace"
raise_until_asked "$OUT/day.trace" 1
press s
screenshot asked-to-send
press n
ends_with 0 "No after S"
grep -q "^the table counted the day's game $today: score [0-9]*, rank [0-9]*$" "$OUT/day.trace" ||
  fail "the table's answer is not said: $(grep -v '^cursor\|^ask\|^answer' "$OUT/day.trace")"
grep -q '^table_token=[0-9a-f]\{48\}$' "$XDG_CONFIG_HOME/kururira/settings" || fail "the token is not kept"
echo "desktop: ok"
