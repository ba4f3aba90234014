#!/bin/bash
# The mouse plays as a finger does, in the real window at scales 1 and 2: a
# click puts the cursor on the panel, a drag of a panel one column sideways
# swaps it with its neighbour. Checked against the traced state; the game,
# recorded, replays the same.
. "$(dirname "$0")/lib.sh" "$1" "$2"
# The picture's numbers, as the program's build made them (platform/picture.h).
. "$(dirname "$1")/../generated/picture.sh"
start_xvfb 1600x1400

# rows LINE: the traced rows, board row 17 first.
board_row() { echo "$1" | sed 's/.* rows //' | cut -d/ -f$((18 - $2)); }
rise() { echo "$1" | sed 's/.* rise \([0-9]*\) .*/\1/'; }

for scale in 1 2; do
  LOG="$OUT/pointer-$scale.trace"
  start_game "$LOG" --scale "$scale" --record "$OUT/pointer-$scale.replay"
  wait_for "$LIMIT" "scale $scale: the first traced frame" traced "$LOG"
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  # at COLUMN ROW: the screen point in the middle of the panel at board
  # (COLUMN, ROW) now. A row's rise is waited out when it is nearly whole, so
  # the point stays on that panel while the mouse works.
  at() {
    local line r end=$(($(date +%s) + LIMIT))
    while :; do
      line=$(state "$LOG")
      r=$(rise "$line")
      [ "$r" -le 25 ] || [ "$(date +%s)" -ge "$end" ] && break
      sleep 0.1
    done
    echo "$((X + (kWellLeft + kPanelSize * $1 + kPanelSize / 2) * scale))" \
      "$((Y + (kScreenHeight - r - ($2 - 1) * kPanelSize + kPanelSize / 2) * scale))"
  }

  # A click on the panel at (4, 4): the cursor stands on it and the next.
  read -r px py < <(at 5 4)
  xdotool mousemove "$px" "$py" click 1
  clicked() { [ "$(state "$LOG" | cut -d' ' -f2,3)" = "4 3" ]; }
  wait_for "$LIMIT" "scale $scale: a click on the last column's panel to put the cursor at 4 3" clicked

  # A drag of a panel of a low row into the next column: the two change places.
  # Lines the game finds meanwhile can change the row or hold a panel (a
  # tagged one may not swap), so the drag is tried at up to five places, on a
  # board with nothing waiting to clear.
  swapped=""
  for try in 1 2 3 4 5; do
    quiet() { ! state "$LOG" | grep -q '\*'; }
    wait_for "$LIMIT" "scale $scale: a board with nothing waiting to clear" quiet
    # The stack is new each game and a row may hold no such pair: row 3,
    # else 2, 4 or 1.
    line=$(state "$LOG")
    c=""
    for n in 3 2 4 1; do
      row=$(board_row "$line" $n)
      for k in $(seq $((try - 1)) 4) $(seq 0 4); do
        a=${row:$k:1} b=${row:$((k + 1)):1}
        [ "$a" != "$b" ] && [ "$a" != . ] && [ "$b" != . ] && c=$k && break
      done
      [ -n "$c" ] && break
    done
    [ -n "$c" ] || fail "scale $scale: no two different panels side by side in rows 1 to 4: $line"
    # The pair under the drag, swapped (the rest of the row may clear meanwhile).
    want="${row:$((c + 1)):1}${row:$c:1}"
    before=$(grep -c '^cursor' "$LOG")
    read -r px py < <(at "$c" "$n")
    xdotool mousemove "$px" "$py" mousedown 1
    sleep 0.1
    for step in 1 2 3 4; do
      xdotool mousemove "$((px + step * 10 * scale))" "$py"
      sleep 0.03
    done
    xdotool mouseup 1
    # Looked for until a few frames after the release have been traced.
    for i in $(seq 100); do
      grep '^cursor' "$LOG" | tail -n +$((before + 1)) | while read -r l; do r3=$(board_row "$l" "$n"); echo "${r3:$c:2}"; done |
        grep -qx "$want" && swapped=1 && break
      [ "$(grep -c '^cursor' "$LOG")" -gt $((before + 10)) ] && [ "$i" -gt 20 ] && break
      sleep 0.05
    done
    [ -n "$swapped" ] && break
  done
  [ -n "$swapped" ] || fail "scale $scale: dragging a panel of row $n ($row, column $c) right never swapped it"
  screenshot "pointer-dragged-$scale"

  # A panel held through a pause, or while the window is unmapped (as a
  # browser's tab is hidden), is let go of where it stands: the pointer's
  # release comes to nothing, and the cursor stays on the panel.
  for how in pause unmap; do
    wait_for "$LIMIT" "scale $scale: a board with nothing waiting to clear" quiet
    read -r px py < <(at 2 3)
    xdotool mousemove "$px" "$py" mousedown 1
    held() { [ "$(state "$LOG" | cut -d' ' -f2)" = 2 ]; }
    wait_for "$LIMIT" "scale $scale: the press to put the cursor on column 2" held
    case $how in
      pause) press p && press p ;;
      unmap) xdotool windowunmap --sync "$WINDOW" && xdotool windowmap --sync "$WINDOW" &&
        xdotool windowfocus --sync "$WINDOW" ;;
    esac
    xdotool mousemove "$((px + 3 * scale))" "$py" mouseup 1
    sleep 0.3
    held || fail "scale $scale: a panel held through the $how was carried: the cursor went to $(state "$LOG" | cut -d' ' -f2,3)"
  done
  press BackSpace
  ends_with 0 "scale $scale: Backspace"
  # Played again from its recording, the game by mouse is the same frame for frame.
  start_game "$OUT/pointer-$scale-replayed.trace" --play-through "$OUT/pointer-$scale.replay"
  ends_with 0 "scale $scale: the mouse's game, replayed,"
  cmp -s <(grep '^cursor' "$LOG") <(grep '^cursor' "$OUT/pointer-$scale-replayed.trace") ||
    fail "scale $scale: the replay differs: $(diff <(grep '^cursor' "$LOG") <(grep '^cursor' "$OUT/pointer-$scale-replayed.trace") | head -3)"
done
echo "pointer: ok"
