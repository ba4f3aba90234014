#!/bin/bash
# The score service against a real PostgreSQL, started here on loopback,
# and real HTTP clients (curl): what it counts and refuses, names and
# tokens, the same game sent twice or at once, its limits, the database
# stopped and started, the service killed and started again, two services
# on one database, and many clients at once.
#   scores.sh SERVICE CHECKER RECORD_DAY OUT
set -eu
service=$1 checker=$2 record=$3 out=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/scores/table.sh"  # free_port, and the cluster's pg_start and pg_stop
. "$root/tests/fixtures/alter.sh"  # false_end
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: scores: $*" >&2; exit 1; }
# The cluster where its user (postgres, when this runs as root) may reach it
# whatever the clone's folder lets others do.
pg=$(mktemp -d /tmp/kururira-scores-pg.XXXXXX)
chmod 755 "$pg"

declare -A pid_of
cleanup() {
  for name in "${!pid_of[@]}"; do kill -TERM "${pid_of[$name]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pg_stop "$pg/data" 2>/dev/null || true
  rm -rf "$pg"
}
trap cleanup EXIT

pg_port=$(free_port)
pg_start "$pg/data" "$pg_port" tcp || fail "PostgreSQL did not start"

# serve NAME PORT [OPTION...]: a service; waits for its health.
serve() {
  local name=$1 port=$2
  shift 2
  # A temporary folder of the test's own: a check writes nothing there, not
  # even when the service is killed in the middle.
  mkdir -p "$out/tmp"
  TMPDIR=$out/tmp "$service" --checker "$checker" --port "$port" "$@" >"$out/$name.log" 2>&1 &
  pid_of[$name]=$!
  for _ in $(seq 100); do
    [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/v1/health")" = 200 ] && return
    kill -0 "${pid_of[$name]}" 2>/dev/null || fail "$name did not start: $(cat "$out/$name.log")"
    sleep 0.1
  done
  fail "$name did not answer in 10 s"
}
stop() {
  kill -TERM "${pid_of[$1]}"
  local status=0
  wait "${pid_of[$1]}" || status=$?
  unset "pid_of[$1]"
  [ "$status" -eq 0 ] || fail "$1 ended with $status on SIGTERM"
}
port=$(free_port)
serve one "$port" --per-minute 100000 --new-names-per-hour 100000 --request-seconds 3
url=http://127.0.0.1:$port

octets="Content-Type: application/octet-stream"
# send FILE NAME [TOKEN]: POSTs the recording; the status in $status, the
# answer in $out/answer.json.
send() {
  local headers=(-H "X-Player: $2" -H "Content-Type: application/octet-stream")
  [ -n "${3:-}" ] && headers+=(-H "X-Player-Token: $3")
  status=$(curl -s -o "$out/answer.json" -w '%{http_code}' "${headers[@]}" --data-binary "@$1" "${4:-$url}/v1/games")
}
answer() { jq -r "$1" "$out/answer.json"; }
expect() {  # STATUS TEXT-IN-ANSWER WHAT
  [ "$status" = "$1" ] && grep -qF -- "$2" "$out/answer.json" ||
    fail "$3: $status $(cat "$out/answer.json"), not $1 with '$2'"
}

today=$(date -u +%F)
day_of() { date -u -d "@$(( $(date +%s) - $1 * 86400 ))" +%F; }
games=$out/games
mkdir -p "$games"
for v in 0 1 2 3 4 5 6 7; do "$record" "$today" "$v" $((400 + 150 * v)) "$games/g$v.replay" >/dev/null; done
"$record" "$(day_of 3)" 0 400 "$games/late.replay" >/dev/null
sed 's/ r\([0-9]*\)5 / r\16 /' "$games/g1.replay" >"$games/drawn.replay"  # a draw chosen by hand
# Cut after a whole line, wherever the day's game puts byte 3000.
head -c 3000 "$games/g1.replay" | head -n -1 >"$games/cut.replay"
sed "2s/.*/g day $(day_of 1)/" "$games/g1.replay" >"$games/renamed.replay"   # said to be another day's
cmp -s "$games/g1.replay" "$games/drawn.replay" && fail "the altered draw changed nothing"

# What counts and what is refused, with the game's own reason.
send "$games/g0.replay" ann
expect 201 '"token"' "a new name's first game"
token_ann=$(answer .token)
[ "$(answer .day)" = "$today" ] && [ "$(answer .rank)" = 1 ] || fail "the first game: $(cat "$out/answer.json")"
score0=$(answer .score)
[ "$score0" = "$(tail -n1 "$games/g0.replay" | cut -d' ' -f2)" ] || fail "the score stored is not the game's"
send "$games/g0.replay" ann "$token_ann"
expect 201 "\"score\":$score0" "the same game sent again by its sender"
[ "$(answer .token)" = null ] || fail "a token given twice"
send "$games/g0.replay" bob
expect 409 "another name" "the same game under another name"
send "$games/g1.replay" ann
expect 403 "X-Player-Token" "a taken name without its token"
send "$games/g1.replay" ann "not-the-token"
expect 403 "X-Player-Token" "a taken name with a wrong token"
send "$games/g1.replay" ann "$token_ann"
expect 201 '"id"' "a second game of a name with its token"
# A false end line claims more than the game reached: the check plays the
# game again and the score is the game's, so the file is refused as it is.
false_end "$games/g2.replay" >"$games/claimed.replay"
for case in "drawn|is not the generator's" "cut|the recording: cut short" "renamed|is dealt from the seed" \
            "late|after its day was over" "claimed|its end line claims"; do
  send "$games/${case%%|*}.replay" carol
  expect 422 "${case#*|}" "${case%%|*}"
done
send "$root/tests/web/desktop-ended.replay" carol
expect 422 "not a day's game" "a game as any"
printf 'kururira-replay 6 x\ng day %s\n' "$today" >"$games/empty.replay"
send "$games/empty.replay" carol
expect 422 '"error"' "a game of no frames"

# Hostile recordings: every file the replay tests write (broken by line,
# altered part way, digests changed), and a day's game altered at sixteen
# places each way: a key changed, a key typed that was not, a draw changed,
# a digest changed. Each is refused with its reason, or, when the change
# touched nothing the game uses, counted with the game's own score.
mkdir -p "$games/written"
KURURIRA_KEEP_WRITTEN=$games/written "$(dirname "$record")/replay_test" --gtest_filter='Replay.*' >"$out/replay_test.log" 2>&1 ||
  fail "the replay tests: $(tail -n 5 "$out/replay_test.log")"
written=0
for f in "$games"/written/*; do
  send "$f" carol
  { [ "$status" = 422 ] || [ "$status" = 400 ]; } && grep -q '"error"' "$out/answer.json" ||
    fail "$(basename "$f") from the replay tests: $status $(cat "$out/answer.json")"
  written=$((written + 1))
done
[ "$written" -gt 40 ] || fail "only $written files from the replay tests"
lines=$(grep -c '' "$games/g5.replay")
score5=$(tail -n1 "$games/g5.replay" | cut -d' ' -f2)
altered=0 counted=0
for k in $(seq 1 16); do
  at=$((3 + (lines - 4) * k / 17))
  for edit in key typed draw digest; do
    # The first line at or after line `at` that the edit can change.
    awk -v at="$at" -v edit="$edit" '
      NR >= at && !done && /^t/ {
        if (edit == "key") done = sub(/ c113/, " c97")
        else if (edit == "typed") { $0 = $0 " c113"; done = 1 }
        else if (edit == "draw" && match($0, / r[0-9]+/)) {
          $0 = substr($0, 1, RSTART + 1) (substr($0, RSTART + 2, RLENGTH - 2) + 1) substr($0, RSTART + RLENGTH); done = 1 }
        else if (edit == "digest" && match($0, /#[0-9a-f]+/)) {
          $0 = substr($0, 1, RSTART + RLENGTH - 2) (substr($0, RSTART + RLENGTH - 1, 1) == "0" ? "1" : "0") substr($0, RSTART + RLENGTH)
          done = 1 }
      }
      { print }' "$games/g5.replay" >"$games/altered.replay"
    cmp -s "$games/altered.replay" "$games/g5.replay" && continue
    send "$games/altered.replay" "$edit$k"
    altered=$((altered + 1))
    if [ "$status" = 201 ]; then
      [ "$(answer .score)" = "$score5" ] || fail "an altered game counted with $(answer .score), not $score5 ($edit at $at)"
      counted=$((counted + 1))
      # Taken off again by its sender, with the token it was given.
      token=$(answer .token)
      [ "$(curl -s -o "$out/answer.json" -w '%{http_code}' -X DELETE -H "X-Player: $edit$k" -H "X-Player-Token: $token" \
        "$url/v1/players/$edit$k/games")" = 200 ] && [ "$(answer .removed)" = 1 ] || fail "removed by its sender: $(cat "$out/answer.json")"
    else
      expect 422 "not counted" "the day's game altered (the $edit at line $at)"
    fi
  done
done
[ "$altered" -gt 40 ] && [ "$counted" -lt $((altered / 4)) ] || fail "$altered altered games, $counted counted"
echo "scores: $written files of the replay tests refused; $altered altered day's games, $counted of them changed nothing and counted"

# Names: printable, 1 to 20, shown escaped.
for bad in "" "$(printf 'a\001b')" "123456789012345678901" "$(printf 'a\177b')" "$(printf 'a\342\200\256b')"; do
  send "$games/g2.replay" "$bad"
  expect 400 "a name is" "the name '$bad'"
done
html_name='<b>"D&o'"'"'n</b>'
send "$games/g2.replay" "$html_name"
expect 201 '"id"' "a name with HTML in it"
page=$(curl -s "$url/")
grep -qF '&lt;b&gt;&quot;D&amp;o&#39;n&lt;/b&gt;' <<<"$page" || fail "the name is not escaped on the page: $page"
grep -qF '<b>"D' <<<"$page" && fail "the name reaches the page as HTML"

# The table: each player's best, ranked, the recording to watch.
curl -s "$url/v1/days/$today" >"$out/table.json"
[ "$(jq '.table | length' "$out/table.json")" = 2 ] || fail "the table: $(cat "$out/table.json")"
[ "$(jq -r '[.table[] | select(.name == "ann") | .games][0]' "$out/table.json")" = 2 ] || fail "ann's games: $(cat "$out/table.json")"
best_id=$(jq -r '.table[0].id' "$out/table.json")
curl -s -o "$out/fetched.replay" "$url/v1/games/$best_id/replay"
best_file=$(for g in "$games"/g[0-2].replay; do
  [ "$(tail -n1 "$g" | cut -d' ' -f2)" = "$(jq -r '.table[0].score' "$out/table.json")" ] && echo "$g"; done | head -n1)
cmp -s "$out/fetched.replay" "$best_file" || fail "the recording fetched is not the one sent"
[ "$(curl -s -o /dev/null -w '%{http_code}' "$url/v1/days/2999-01-01")" = 404 ] || fail "a day to come has a table"
[ "$(curl -s -o /dev/null -w '%{http_code}' "$url/v1/games/999999/replay")" = 404 ] || fail "a game that is not there"

# Bodies too large, a body that never ends.
head -c 3000000 /dev/zero | tr '\0' 'a' >"$out/large.replay"
send "$out/large.replay" dave
expect 413 "at most 2 MB" "a body over 2 MB"
status=$(curl -s -o "$out/answer.json" -w '%{http_code}' -H 'X-Player: dave' -H "$octets" -H 'Content-Length: 3000000000' \
  --data-binary @/dev/null "$url/v1/games" || true)
[ "$status" = 413 ] || fail "a body said to be 3 GB: $status"
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'POST /v1/games HTTP/1.1\r\nHost: x\r\nX-Player: eve\r\nContent-Length: 1000\r\n\r\nkururira' >&3
[ "$(curl -s -o /dev/null -w '%{http_code}' "$url/v1/health")" = 200 ] || fail "the service while a body is coming"
timeout 30 cat <&3 >/dev/null || fail "a body that never ends is not cut off"
exec 3<&-
# A request trickled a byte a second, within every read's timeout, is cut
# off at its deadline (3 s here), in its headers or in its body.
for start in 'POST /v1/games HTTP/1.1\r\nHost: x\r\nX-Player: ' \
             'POST /v1/games HTTP/1.1\r\nHost: x\r\nX-Player: eve\r\nContent-Length: 1000\r\n\r\n'; do
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  began=$(date +%s)
  { printf "$start"; for _ in $(seq 30); do printf x; sleep 1; done; } >&3 2>/dev/null &
  trickle=$!
  timeout 25 cat <&3 >/dev/null || fail "a trickled request is not cut off (${start%%\\r*})"
  took=$(( $(date +%s) - began ))
  kill "$trickle" 2>/dev/null || true
  wait "$trickle" 2>/dev/null || true
  exec 3<&-
  [ "$took" -le 12 ] || fail "a trickled request held its worker $took s"
done

# Taken off the table with the token.
status=$(curl -s -o "$out/answer.json" -w '%{http_code}' -X DELETE -H "X-Player: $html_name" -H 'X-Player-Token: no' \
  "$url/v1/players/x/games")
[ "$status" = 403 ] || fail "removed with a wrong token: $status"

# The same new game under several new names at once: one has it.
racers=()
for n in 1 2 3 4 5 6; do
  curl -s -o "$out/race-$n.json" -w '%{http_code}\n' -H "X-Player: racer$n" -H "$octets" --data-binary "@$games/g3.replay" \
    "$url/v1/games" >"$out/race-$n.status" &
  racers+=($!)
done
wait "${racers[@]}"
[ "$(cat "$out"/race-*.status | grep -c '^201$')" = 1 ] && [ "$(cat "$out"/race-*.status | grep -c '^409$')" = 5 ] ||
  fail "one game sent at once by six names: $(cat "$out"/race-*.status | tr '\n' ' ')"

# The database stopped: 503 meanwhile, and back by itself.
pg_stop "$pg/data"
[ "$(curl -s -o /dev/null -w '%{http_code}' "$url/v1/health")" = 503 ] || fail "health with the database down"
send "$games/g4.replay" ann "$token_ann"
expect 503 "database" "a game sent with the database down"
pg_start "$pg/data" "$pg_port" tcp
send "$games/g4.replay" ann "$token_ann"
expect 201 '"id"' "a game sent once the database is back"

# Killed in the middle of games being sent, and started again: every game
# answered 201 before the kill is on the table, none twice, and nothing of
# the checks is left behind.
kills=$(seq 40 55)
for v in $kills; do "$record" "$today" "$v" 30000 "$games/k$v.replay" >/dev/null; done
for v in $kills; do
  curl -s -o /dev/null -w '%{http_code}' -H "X-Player: killed$v" -H "$octets" --data-binary "@$games/k$v.replay" \
    "$url/v1/games" >"$out/killed-$v.status" &
done
# Once the first is answered: most are still being checked or waiting.
for _ in $(seq 200); do [ -n "$(cat "$out"/killed-*.status)" ] && break; sleep 0.02; done
kill -KILL "${pid_of[one]}"
wait "${pid_of[one]}" 2>/dev/null || true
unset "pid_of[one]"
wait
[ -z "$(ls -A "$out/tmp")" ] || fail "a killed service left files: $(ls "$out/tmp")"
serve one "$port" --per-minute 100000 --new-names-per-hour 100000 --request-seconds 3
send "$games/g4.replay" ann "$token_ann"
expect 201 '"id"' "the game sent before the kill"
[ "$(curl -s "$url/v1/days/$today" | jq -r '[.table[] | select(.name == "ann") | .games][0]')" = 3 ] ||
  fail "ann's games after the restart: $(curl -s "$url/v1/days/$today")"
curl -s "$url/v1/days/$today" >"$out/table.json"
for v in $kills; do
  listed=$(jq "[.table[] | select(.name == \"killed$v\") | .games] | add // 0" "$out/table.json")
  [ "$listed" -le 1 ] || fail "killed$v's game counted $listed times"
  [ "$(cat "$out/killed-$v.status")" != 201 ] || [ "$listed" = 1 ] || fail "killed$v's game, answered 201, is not on the table"
done
echo "scores: $(grep -l '^201$' "$out"/killed-*.status | wc -l) of 16 games sent at the kill were answered 201"

# Two services on one database, 50 clients sending 20 games each over both,
# good and bad, the same games under several names at once, while the
# table is read: each good game counted once under one name, its sender
# answered the same each time, each bad one refused, the same table from
# either service.
port2=$(free_port)
serve two "$port2" --per-minute 100000 --new-names-per-hour 100000 --request-seconds 3
mkdir -p "$games/load-good" "$games/load-bad"
for v in $(seq 100 189); do "$record" "$today" "$v" $((300 + 7 * v)) "$games/load-good/m$v.replay" >/dev/null; done
cp "$games/drawn.replay" "$games/cut.replay" "$games/claimed.replay" "$games/renamed.replay" "$games/load-bad/"
"$root/tests/scores/load.sh" "$out/load" "$url,http://127.0.0.1:$port2" 50 20 "$games/load-good" "$games/load-bad"
sends=$out/load/sends.log
[ "$(grep -c '' "$sends")" = 1000 ] || fail "the load: $(grep -c '' "$sends") answers of 1000"
! awk '$2 == "bad" && ($4 != 422 || $6 !~ /notcounted/)' "$sends" | grep -q . || fail "a bad game not refused: $(awk '$2 == "bad" && $4 != 422' "$sends" | head -n3)"
! awk '$2 == "good" && $4 != 201 && $4 != 409' "$sends" | grep -q . ||
  fail "a good game answered otherwise: $(awk '$2 == "good" && $4 != 201 && $4 != 409' "$sends" | head -n3)"
# Per game, the one name that has it; per name and game, one answer.
awk '$2 == "good" && $4 == 201 { print $3, $1 }' "$sends" | sort -u >"$out/load/owners"
[ "$(cut -d' ' -f1 "$out/load/owners" | uniq -d | head -n1)" = "" ] || fail "a game counted under two names: $(cut -d' ' -f1 "$out/load/owners" | uniq -d | head -n3)"
sent=$(awk '$2 == "good" { print $3 }' "$sends" | sort -u | wc -l)
[ "$(grep -c '' "$out/load/owners")" = "$sent" ] || fail "$sent good games sent, $(grep -c '' "$out/load/owners") with a name"
awk '$2 == "good" && $4 == 201 { match($6, /"id":[0-9]+/); print $1, $3, substr($6, RSTART, RLENGTH) }' "$sends" | sort -u |
  cut -d' ' -f1,2 | uniq -d | grep -q . && fail "a game sent again by its sender answered otherwise"
! grep -v '^200 ' "$out/load/reads.log" | grep -q . || fail "the table read under load: $(grep -v '^200 ' "$out/load/reads.log" | head -n3)"
t1=$(curl -s "$url/v1/days/$today") t2=$(curl -s "http://127.0.0.1:$port2/v1/days/$today")
[ "$t1" = "$t2" ] || fail "two services tell two tables"
counted=$(jq '[.table[] | select(.name | startswith("load")) | .games] | add' <<<"$t1")
[ "$counted" = "$sent" ] || fail "$sent games sent by 50 clients, $counted counted"
for c in 0 17 49; do
  [ "$(jq "[.table[] | select(.name == \"load$c\") | .games] | add // 0" <<<"$t1")" = "$(grep -c " $c\$" "$out/load/owners" || true)" ] ||
    fail "load$c's games on the table"
done
echo "scores: 1000 games from 50 clients in $(cat "$out/load/milliseconds") ms, $(grep -c '' "$out/load/reads.log") reads of the table meanwhile"

# The desktop game's --submit (when the stage is given the Linux program):
# the table in the player's settings, the token kept there, the rank said.
if [ -n "${KURURIRA_DESKTOP:-}" ]; then
  config=$out/desktop-config
  mkdir -p -m 700 "$config/kururira"
  settings=$config/kururira/settings
  printf 'table_server=%s\ntable_name=desk\n' "$url" >"$settings"
  submit() { XDG_CONFIG_HOME=$config "$KURURIRA_DESKTOP" --submit "$1" >"$out/submit.out" 2>"$out/submit.err"; }
  submit "$games/g7.replay" || fail "--submit: $(cat "$out/submit.out" "$out/submit.err")"
  grep -q "^the table counted the day's game $today: score [0-9]*, rank [0-9]*$" "$out/submit.out" ||
    fail "--submit said $(cat "$out/submit.out")"
  grep -q '^table_token=[0-9a-f]\{48\}$' "$settings" || fail "the token is not kept: $(cat "$settings")"
  submit "$games/g7.replay" || fail "--submit again: $(cat "$out/submit.err")"
  ! submit "$games/drawn.replay" && grep -q "the table refused it (422): not counted: .*is not the generator's" "$out/submit.err" ||
    fail "--submit of a bad game: $(cat "$out/submit.out" "$out/submit.err")"
  printf 'table_server=http://127.0.0.1:%s\ntable_name=desk\n' "$(free_port)" >"$settings"
  ! submit "$games/g6.replay" && grep -q "cannot reach the table at" "$out/submit.err" ||
    fail "--submit to no table: $(cat "$out/submit.err")"
  : >"$settings"
  ! submit "$games/g6.replay" && grep -q "no day's table to send to" "$out/submit.err" ||
    fail "--submit with no table set: $(cat "$out/submit.err")"
  "$root/tests/scores/desktop.sh" "$KURURIRA_DESKTOP" "$out/desktop" "$url" || fail "the game's own sending"
else
  echo "scores: no desktop program given (KURURIRA_DESKTOP): its --submit is not tried"
fi

# Limits: games a minute from an address and under a name, new names an
# hour from an address, each said with 429.
# On a database of its own: the attempts above count against this address.
psql -q "$DATABASE_URL" -c 'CREATE DATABASE limits' || fail "cannot make a second database"
port3=$(free_port)
serve limits "$port3" --per-minute 3 --new-names-per-hour 2 --database "${DATABASE_URL%/postgres}/limits"
for n in 1 2 3; do send "$games/g5.replay" "limited$n" "" "http://127.0.0.1:$port3"; done
expect 429 "new names an hour" "a third new name within the hour"
send "$games/g6.replay" limited4 "" "http://127.0.0.1:$port3"
expect 429 "games a minute" "a fourth game within the minute"
stop limits
# 10,000 new names from one address, 20 at once: 20 new names an hour are
# tried and the rest refused with 429; one name has the game, the table
# holds it alone, and the service answers as before.
psql -q "$DATABASE_URL" -c 'CREATE DATABASE flood' || fail "cannot make a third database"
port4=$(free_port)
serve flood "$port4" --per-minute 100000 --new-names-per-hour 20 --database "${DATABASE_URL%/postgres}/flood"
for n in $(seq 10000); do
  [ "$n" = 1 ] || echo next
  printf 'url = "http://127.0.0.1:%s/v1/games"\nheader = "X-Player: flood%s"\nheader = "%s"\n' "$port4" "$n" "$octets"
  printf 'data-binary = "@%s"\noutput = "/dev/null"\nwrite-out = "%%{http_code}\\n"\n' "$games/g5.replay"
done >"$out/flood.curl"
curl -s -Z --parallel-max 20 -K "$out/flood.curl" 2>"$out/flood.err" | sort | uniq -c | awk '{ print $2, $1 }' >"$out/flood.counts"
# The limit is counted by each request before its own: those at the same
# moment may pass together, up to the 20 at once.
flood() { awk -v s="$1" '$1 == s { print $2 }' "$out/flood.counts"; }
[ "$(flood 201)" = 1 ] && [ "$(flood 409)" -ge 19 ] && [ "$(flood 409)" -le 39 ] &&
  [ $(( $(flood 429) + $(flood 409) )) = 9999 ] || fail "10,000 new names: $(tr '\n' ' ' <"$out/flood.counts") $(head -c 300 "$out/flood.err")"
[ "$(curl -s "http://127.0.0.1:$port4/v1/days/$today" | jq '.table | length')" = 1 ] || fail "the table after the flood"
[ "$(psql -tA "${DATABASE_URL%/postgres}/flood" -c 'SELECT count(*) FROM players')" = 1 ] || fail "names kept by the flood"
send "$games/g6.replay" ann "" "http://127.0.0.1:$port4"
expect 429 "new names an hour" "a new name from the flooding address"
stop flood

stop one
stop two
grep -q "the day's table at http://127.0.0.1:$port/" "$out/one.log" || fail "the service did not say where it is"
echo "scores: ok"
