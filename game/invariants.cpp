/*
 * Checks the game's global state against its rules and returns the first break as text, changing
 * nothing. The board scan counts the cells under each tag, the queue check compares those counts
 * with the erase queue, and the single values come last. An empty string means a stage passed, and
 * a later stage runs only after the earlier ones did. The check on a handed-over state starts from
 * all of this and adds upper limits.
 */
#include "invariants.h"

#include <map>

#include "presentation/presentation.h"
#include "rules/rules.h"

namespace {

std::string At(int c, int r) { return " at (" + std::to_string(c) + ", " + std::to_string(r) + ")"; }

// 0 to 4, or a positive multiple of 100: 300 passes, while 5, 150 and -100 fail. The sign test
// matters because -100 % 100 is 0 too.
bool ValidKind(int kind) { return (kind >= 0 && kind <= 4) || (kind > 0 && kind % 100 == 0); }

// Leaves in `tagged` the number of cells per tag. The counts are complete only when the result is
// "", since a failure returns in mid-scan.
std::string CheckCells(std::map<int, int>& tagged) {
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      const Cell& cell = CellAt(c, r);
      if (!ValidKind(cell.kind)) return "kind " + std::to_string(cell.kind) + At(c, r);
      if (cell.action != 0) return "action " + std::to_string(cell.action) + " left between steps" + At(c, r);
      if (cell.matched != 0 && cell.matched != 1) return "matched " + std::to_string(cell.matched) + At(c, r);
      if (cell.justFell != 0 && cell.justFell != 1) return "justFell " + std::to_string(cell.justFell) + At(c, r);
      if (cell.groupTag < 0) return "groupTag " + std::to_string(cell.groupTag) + At(c, r);
      if (cell.groupTag > 0) {
        // Only a panel waits for erasure; erasing it drops the tag.
        if (!IsPanel(cell.kind)) return "tagged kind " + std::to_string(cell.kind) + At(c, r);
        ++tagged[cell.groupTag];
      }
    }
    // The loop above has already proved this cell's action to be 0, so it is not tested again.
    const Cell& top = CellAt(c, kRows - 1);
    if (top.kind != 0 || top.groupTag != 0 || top.justFell != 0 || top.matched != 0)
      return "row 20 not empty" + At(c, kRows - 1);
  }
  return "";
}

// One queue entry per tagged cell, tags never decreasing from front to back.
std::string CheckQueue(const std::map<int, int>& tagged) {
  // Must come before the loop, which indexes the entries up to this count. The upper bound is one
  // entry for each cell of the play rows.
  if (eraseQueue.count < 0 || eraseQueue.count > kColumns * (kLastPlayRow - kFirstPlayRow + 1))
    return "erase queue count " + std::to_string(eraseQueue.count);
  std::map<int, int> queued;
  for (int i = 0; i < eraseQueue.count; ++i) {
    const int tag = eraseQueue.entry[i];
    if (tag < 1) return "erase queue entry " + std::to_string(i) + " is " + std::to_string(tag);
    // Equal neighbours pass: 2, 2, 5 is in order, while 2, 5, 2 fails at entry 2.
    if (i > 0 && tag < eraseQueue.entry[i - 1])
      return "erase queue decreases at entry " + std::to_string(i) + ": " + std::to_string(eraseQueue.entry[i - 1]) +
             " then " + std::to_string(tag);
    ++queued[tag];
  }
  // Both maps gain a key only by counting, so neither holds a zero and plain equality compares
  // tags and counts together. Four cells of tag 3 against three entries of it fail here.
  if (queued != tagged) {
    std::string detail;
    for (const auto& [tag, n] : tagged) detail += " cells of tag " + std::to_string(tag) + ": " + std::to_string(n);
    for (const auto& [tag, n] : queued) detail += " entries of tag " + std::to_string(tag) + ": " + std::to_string(n);
    return "erase queue does not match the tagged cells:" + detail;
  }
  return "";
}

std::string CheckValues() {
  auto range = [](const char* name, int v, int lo, int hi) -> std::string {
    if (v >= lo && v <= hi) return "";
    return std::string(name) + " " + std::to_string(v) + " outside " + std::to_string(lo) + ".." + std::to_string(hi);
  };
  // First: the cursor's top row is counted in panels.
  if (panelSize != kPanelSize) return range("panelSize", panelSize, kPanelSize, kPanelSize);
  // All five ranges are worked out before the loop starts, and the first broken one in this order
  // is reported. The column stops at kColumns - 2 so that the column to its right is still on the
  // board.
  for (const std::string& broken :
       {range("cursorColumn", cursorColumn, 0, kColumns - 2), range("cursorRow", cursorRow, 1, TopCursorRow()),
        range("riseOffset", riseOffset, 0, panelSize - 1), range("speedLevel", speedLevel, 1, kMaxSpeedLevel),
        range("topOut", topOut, -1, 0)})
    if (!broken.empty()) return broken;
  if (score < 0 || score % 100 != 0) return "score " + std::to_string(score);
  if (gameState != kStateNewGame && gameState != kStatePlaying) return "gameState " + std::to_string(gameState);
  return "";
}

}  // namespace

std::string CheckInvariants() {
  std::map<int, int> tagged;
  std::string broken = CheckCells(tagged);
  if (broken.empty()) broken = CheckQueue(tagged);
  if (broken.empty()) broken = CheckValues();
  return broken;
}

// Runs the common checks first, so kinds, group tags and the score are known not to be negative
// and need only an upper limit below.
std::string CheckHandedState(bool inPlay) {
  std::string broken = CheckInvariants();
  if (!broken.empty()) return broken;
  // A recording begins between two games (its first pass deals a new one,
  // the score and board from nothing), or played on, in a game in play.
  if (!inPlay && gameState != kStateNewGame) return "a game in progress, not one about to be dealt";
  if (inPlay && gameState != kStatePlaying) return "no game in play to play on";
  // A game's clock and counts stay far below these: 2^53 ms are 285,000
  // years, and a game clears a few thousand panels an hour.
  constexpr long long kMaxClock = 1LL << 53;
  constexpr int kMaxCount = 1 << 30;
  // With both ends in this range, the subtraction in the step timer cannot overflow.
  for (const long long clock : {stepMark, stepClock, riseClock, riseMark})
    if (clock < 0 || clock > kMaxClock) return "a step or rise clock at " + std::to_string(clock);
  // An erased panel's kind is its tag times 100: tags stay where that fits.
  constexpr int kMaxTag = 1 << 20;
  if (currentTag < 0 || currentTag > kMaxTag) return "currentTag " + std::to_string(currentTag);
  // The largest kind let through is 1,048,576 * 100 = 104,857,600, which fits a 32-bit int.
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r)
      if (CellAt(c, r).kind > kMaxTag * 100 || CellAt(c, r).groupTag > kMaxTag)
        return "a tag beyond " + std::to_string(kMaxTag) + " at (" + std::to_string(c) + ", " + std::to_string(r) + ")";
  if (clearCounter < 0 || clearCounter > kMaxCount) return "clearCounter " + std::to_string(clearCounter);
  if (score > kMaxCount) return "score " + std::to_string(score);
  for (int code = 0; code < kKeyCodes; ++code)
    if (keyHold[code] < 0 || keyHold[code] > kMaxCount) return "key " + std::to_string(code) + " held " + std::to_string(keyHold[code]);
  if (!PointerStateSound()) return "the pointer's drag";
  for (const int count : {figures.cleared, figures.longestChain, figures.largestGroup, figures.swaps})
    if (count < 0 || count > kMaxCount) return "a figure of the game at " + std::to_string(count);
  return "";
}
