#!/bin/bash
# Many players sending at once: CLIENTS clients, each a name of its own,
# sending PER recordings one after another to the services given (spread
# over them), good ones from GOOD and one in five a bad one from BAD. At
# each step the clients of one tenth send the same good recording at about
# the same moment; ten steps on, each sends the one it sent before again.
# Meanwhile a reader reads the day's table. With LOAD_UNIQUE=1, each
# client sends its own PER good recordings of GOOD instead, no two the same
# (GOOD holds CLIENTS x PER), and no bad one. One line a request in
# OUT/sends.log: "CLIENT KIND FILE STATUS SECONDS ANSWER"; one a read in
# OUT/reads.log: "STATUS SECONDS".
#   load.sh OUT URL[,URL...] CLIENTS PER GOOD BAD
set -eu
out=$1 urls=$2 clients=$3 per=$4 good=$5 bad=$6
mkdir -p "$out/answers"
: >"$out/sends.log"
: >"$out/reads.log"
mapfile -t good_files < <(ls "$good")
mapfile -t bad_files < <(ls "$bad")
[ "${LOAD_UNIQUE:-}" = 1 ] || [ "${#bad_files[@]}" -gt 0 ] || { echo "load.sh: no bad recordings in $bad" >&2; exit 1; }
IFS=, read -r -a targets <<<"$urls"

client() {
  local c=$1 i pick file kind url token="" line status answer=$out/answers/$1.json
  local -a headers
  for i in $(seq 0 $((per - 1))); do
    if [ "${LOAD_UNIQUE:-}" = 1 ]; then
      kind=good file=$good/${good_files[$((c * per + i))]}
    elif (( i % 5 == 4 )); then
      pick=$(( (c + i) % ${#bad_files[@]} ))
      kind=bad file=$bad/${bad_files[$pick]}
    else
      pick=$(( ((i % 10) * 10 + c % 10) % ${#good_files[@]} ))
      kind=good file=$good/${good_files[$pick]}
    fi
    pick=$(( (c + i) % ${#targets[@]} ))
    url=${targets[$pick]}
    headers=(-H "X-Player: load$c" -H "Content-Type: application/octet-stream")
    [ -n "$token" ] && headers+=(-H "X-Player-Token: $token")
    rm -f "$answer"
    line=$(curl -s -o "$answer" -w '%{http_code} %{time_total}' "${headers[@]}" --data-binary "@$file" "$url/v1/games" ||
      echo "000 0")
    status=${line%% *}
    [ -z "$token" ] && [ "$status" = 201 ] && token=$(jq -r '.token // empty' "$answer")
    echo "$c $kind $(basename "$file") $line $( [ -f "$answer" ] && tr -d '\n ' <"$answer" | head -c 200)" >>"$out/sends.log"
  done
}

reader() {
  local day
  day=$(date -u +%F)
  while [ ! -e "$out/done" ]; do
    curl -s -o /dev/null -w '%{http_code} %{time_total}\n' "${targets[0]}/v1/days/$day" >>"$out/reads.log" || true
  done
}

rm -f "$out/done"
reader &
reading=$!
trap 'touch "$out/done"; wait "$reading"' EXIT
started=$(date +%s%N)
pids=()
for c in $(seq 0 $((clients - 1))); do
  client "$c" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
ended=$(date +%s%N)
echo "$(( (ended - started) / 1000000 ))" >"$out/milliseconds"
[ "$failed" = 0 ] || { echo "load.sh: a client failed" >&2; exit 1; }
