// The pointer turned into the keys' moves, on the real frame loop: each case
// is the pointer's input frame by frame, then the board and the cursor.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <utility>

#include "loop_fixture.h"

namespace {

constexpr int kPanel = kPanelSize;
// The middle of the panel at (column, board row), in drawing-area pixels.
int XOf(int column) { return PanelLeft(column, kPanel) + kPanel / 2; }
int YOf(int row) { return PanelTop(row, kPanel, riseOffset) + kPanel / 2; }

// One frame of pointer input: a press (at a panel) or none, where the
// pointer is at the end of the frame (a column, or a raw x), and whether it
// is still down. Written with the builders below.
struct Step {
  std::optional<std::pair<int, int>> press;  // column, board row
  int column = 0;                            // where it is: a column, or a raw x when rawX
  bool held = true;
  bool rawX = false;
  bool raise = false;      // the raise key, and the rise timer due, in this frame
  bool forgotten = false;  // no pointer at all: the platform let go of it (pause, focus, refit)

  Step& To(int where) {
    column = where;
    rawX = false;
    return *this;
  }
  Step& ToX(int x) {  // a raw x, off the well
    column = x;
    rawX = true;
    return *this;
  }
  Step& LetGo() {
    held = false;
    return *this;
  }
  Step& Raise() {
    raise = true;
    return *this;
  }
};
// Pressed on the panel at (column, board row), held there: a column below 0
// is left of the well.
Step Press(int column, int row) {
  Step s;
  s.press = {{column, row}};
  s.column = column;
  return s;
}
// Held (or, with LetGo, let go) over a column.
Step To(int column) { return Step{}.To(column); }
Step ToX(int x) { return Step{}.ToX(x); }
// The platform let go of the pointer: neither held nor released.
Step Forgotten() {
  Step s;
  s.forgotten = true;
  return s;
}

struct PointerCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> rows;  // board rows 6..2 afterwards, top first
  int cursorColumn, cursorRow;
  const char* marker = nullptr;   // a marker put at "column,row" before the steps
};

//   row 5  T.H...
//   row 4  CHSTCH
//   row 3  HSTCHS
//   row 2  TCHSTC
//   row 1  HSTCHS (incoming)
const std::vector<std::string> kBoard = {"T.H...", "CHSTCH", "HSTCHS", "TCHSTC", "HSTCHS"};

// The board above on an otherwise empty well.
void PutBoard() {
  fixture::EmptyRows();
  fixture::SetRows(1, kBoard);
}

TEST(Pointer, PressTapAndDrag) {
  const PointerCase cases[] = {
      {"a tap puts the cursor on the panel and swaps nothing",
       {Press(2, 3).LetGo()}, {"......", "T.H...", "CHSTCH", "HSTCHS", "TCHSTC"}, 2, 2},
      {"a tap on the last column puts the cursor on it and the one before",
       {Press(5, 4).LetGo()}, {"......", "T.H...", "CHSTCH", "HSTCHS", "TCHSTC"}, 4, 3},
      {"a drag of one column right swaps once",
       {Press(0, 3), To(1), To(1).LetGo()},
       {"......", "T.H...", "CHSTCH", "SHTCHS", "TCHSTC"}, 0, 2},
      {"a drag of three columns swaps three times, a column a frame",
       {Press(0, 3), To(1), To(2), To(3).LetGo()},
       {"......", "T.H...", "CHSTCH", "STCHHS", "TCHSTC"}, 2, 2},
      {"a drag of two columns left",
       {Press(4, 3), To(3), To(2).LetGo()},
       {"......", "T.H...", "CHSTCH", "HSHTCS", "TCHSTC"}, 2, 2},
      {"a flick across two columns in one frame swaps twice in it",
       {Press(0, 3).To(2).LetGo()}, {"......", "T.H...", "CHSTCH", "STHCHS", "TCHSTC"}, 1, 2},
      {"back and forth: the panel goes where the finger goes",
       {Press(1, 3), To(3), To(0).LetGo()},
       {"......", "T.H...", "CHSTCH", "SHTCHS", "TCHSTC"}, 0, 2},
      {"a drag off the well's right edge stops at the last column",
       {Press(3, 3), ToX(700).LetGo()},
       {"......", "T.H...", "CHSTCH", "HSTHSC", "TCHSTC"}, 4, 2},
      {"a drag off the well's left edge stops at the first column",
       {Press(2, 3), ToX(50).LetGo()},
       {"......", "T.H...", "CHSTCH", "THSCHS", "TCHSTC"}, 0, 2},
      {"a drag that starts on an empty cell holds nothing",
       {Press(1, 5), To(3).LetGo()}, {"......", "T.H...", "CHSTCH", "HSTCHS", "TCHSTC"}, 1, 4},
      {"a panel dragged into an empty cell is swapped there",
       {Press(2, 5), To(4).LetGo()}, {"......", "T...H.", "CHSTCH", "HSTCHS", "TCHSTC"}, 3, 4},
      {"a press on the incoming row is nothing",
       {Press(2, 1).To(4).LetGo()}, {"......", "T.H...", "CHSTCH", "HSTCHS", "TCHSTC"}, 3, 3},
      {"a press outside the well is nothing",
       {Press(-2, 3).To(3).LetGo()}, {"......", "T.H...", "CHSTCH", "HSTCHS", "TCHSTC"}, 3, 3},
      {"a panel that may not swap stays, and the drag lets go",
       {Press(3, 3), To(4), To(5).LetGo()},
       {"......", "T.H...", "CHSTCH", "HST1HS", "TCHSTC"}, 3, 2, "3,3"},
      {"a refused swap part way ends the drag there",
       {Press(1, 3), To(2), To(4).LetGo()},
       {"......", "T.H...", "CHSTCH", "HTS1HS", "TCHSTC"}, 2, 2, "3,3"},
      {"a drag the platform lets go of (pause, focus lost, a refit) ends where it stands",
       {Press(4, 3), Forgotten(), To(1).LetGo()},
       {"......", "T.H...", "CHSTCH", "HSTCHS", "TCHSTC"}, 4, 2},
      {"the drag follows its panel up when the stack rises a row",
       {Press(0, 3), To(0).Raise(), To(1).LetGo()},
       {"T.H...", "CHSTCH", "SHTCHS", "TCHSTC", "HSTCHS"}, 0, 3},
  };
  for (const PointerCase& tc : cases) {
    loop::Reset();
    const int first = 2;
    loop::Run(first + static_cast<int>(tc.steps.size()) + 1, [&](int frame) {
      script::State& s = script::state();
      if (frame == 1) {
        PutBoard();
        if (tc.marker != nullptr) CellAt(tc.marker[0] - '0', tc.marker[2] - '0').kind = 100;
        cursorColumn = 3;
        cursorRow = 3;
        riseMark = riseClock = stepMark = stepClock = s.now;
      }
      s.pointer = PointerInput{};
      const int i = frame - first;
      if (i < 0 || i >= static_cast<int>(tc.steps.size())) return;
      const Step& step = tc.steps[i];
      if (step.press) {
        s.pointer.pressed = true;
        // Left of the well for a column below 0.
        s.pointer.pressX = step.press->first < 0 ? 100 : XOf(step.press->first);
        s.pointer.pressY = YOf(step.press->second);
      }
      if (step.forgotten) return;
      s.pointer.held = step.held;
      s.pointer.released = !step.held;  // let go at x
      s.pointer.x = step.rawX ? step.column : XOf(step.column);
      s.pointer.y = step.press ? s.pointer.pressY : 300;  // a finger wanders up and down
      if (step.raise) {
        script::Type("q");
        riseMark = s.now - 1000;  // the tick that completes the row comes in this frame
      }
      // No step of the rules in these few frames: the board is the pointer's.
      stepMark = stepClock = s.now;
    });
    EXPECT_EQ(fixture::Rows(6, 2), tc.rows) << tc.name;
    EXPECT_EQ(cursorColumn, tc.cursorColumn) << tc.name;
    EXPECT_EQ(cursorRow, tc.cursorRow) << tc.name;
  }
}

// How far a drag swaps does not hang on where in the panel it was pressed:
// the panel at column 2 of row 3 (T in HSTCHS), pressed at its left edge,
// middle or right edge, then moved by `travel` pixels in one frame and let
// go. A recording of replay format 2 plays by the rule it was made with: a
// swap at each column edge crossed.
TEST(Pointer, ADragSwapsByItsTravel) {
  enum Where { kLeftEdge = 1, kMiddle = kPanel / 2, kRightEdge = kPanel - 1 };
  const struct {
    Where at;
    int travel;
    const char* row;  // board row 3 afterwards
    bool swapsAtEdges = false;
  } cases[] = {
      {kLeftEdge, 3, "HSTCHS"},   {kMiddle, 3, "HSTCHS"},    {kRightEdge, 3, "HSTCHS"},
      {kRightEdge, 6, "HSTCHS"},  {kMiddle, 12, "HSTCHS"},   {kLeftEdge, -8, "HSTCHS"},
      {kMiddle, 19, "HSTCHS"},    {kRightEdge, -19, "HSTCHS"},
      {kLeftEdge, 20, "HSCTHS"},  {kMiddle, 20, "HSCTHS"},   {kRightEdge, 20, "HSCTHS"},
      {kLeftEdge, -20, "HTSCHS"}, {kRightEdge, -20, "HTSCHS"},
      {kMiddle, 59, "HSCTHS"},    {kLeftEdge, 60, "HSCHTS"}, {kRightEdge, 80, "HSCHTS"},
      {kMiddle, 100, "HSCHST"},   {kMiddle, -80, "THSCHS"},
      {kRightEdge, 6, "HSCTHS", true},  // crossed into column 3
      {kLeftEdge, 20, "HSTCHS", true},  // still in column 2
      {kLeftEdge, -2, "HTSCHS", true},
  };
  for (const auto& tc : cases) {
    const std::string name = std::to_string(tc.at) + " px into the panel, moved " + std::to_string(tc.travel) +
                             (tc.swapsAtEdges ? " px, by the edge rule" : " px");
    loop::Reset();
    loop::Run(5, [&](int frame) {
      script::State& s = script::state();
      if (frame == 1) {
        PutBoard();
      }
      s.pointer = PointerInput{};
      const int x = PanelLeft(2, kPanel) + tc.at;
      if (frame == 2) s.pointer = PointerInput{true, true, x, YOf(3), x, YOf(3)};
      if (frame == 3) s.pointer = PointerInput{false, false, 0, 0, x + tc.travel, YOf(3), true};
      s.pointer.swapsAtEdges = tc.swapsAtEdges;
      stepMark = stepClock = riseMark = riseClock = s.now;
    });
    EXPECT_EQ(fixture::Rows(3, 3), std::vector<std::string>{tc.row}) << name;
  }
}

// The swap happens in the frame in which the pointer has travelled far
// enough, as the key's does in the frame it is typed.
TEST(Pointer, TheSwapIsInTheFrameItIsReached) {
  loop::Reset();
  std::vector<std::string> before, after;
  loop::Run(6, [&](int frame) {
    script::State& s = script::state();
    if (frame == 1) {
      PutBoard();
      stepMark = stepClock = s.now;
    }
    s.pointer = PointerInput{};
    if (frame == 2) s.pointer = PointerInput{true, true, XOf(0), YOf(3), XOf(0), YOf(3)};
    if (frame == 3) {
      before = fixture::Rows(3, 3);
      s.pointer = PointerInput{false, true, 0, 0, XOf(1), YOf(3)};
    }
    if (frame == 4) {
      after = fixture::Rows(3, 3);
      s.pointer = PointerInput{false, false, 0, 0, XOf(1), YOf(3)};  // let go where it was
    }
    stepMark = stepClock = s.now;
  });
  EXPECT_EQ(before, std::vector<std::string>{"HSTCHS"}) << "pressing swaps nothing";
  EXPECT_EQ(after, std::vector<std::string>{"SHTCHS"}) << "swapped by the end of the frame that travelled far enough";
  EXPECT_EQ(script::Count(script::Op::PlaySound, assetTable[kSlotSwapSound]), 1);
}

// The stretch of x the game tells the platform its held pointer's moves
// change nothing over is exactly that: a move to either end of it swaps
// nothing, one a pixel beyond swaps. Pressed at the middle of a panel, at the
// well's edge columns, after a swap, and on an empty cell (nothing held).
TEST(Pointer, TheQuietStretchIsWhereMovesChangeNothing) {
  struct Case {
    const char* name;
    int column, row;  // pressed at the middle of this panel
    int dx;           // then held dx from there
  };
  const Case cases[] = {{"column 2", 2, 3, 0},         {"the left edge column", 0, 3, 0},
                        {"the right edge column", 5, 3, 0}, {"after a swap to column 3", 2, 3, 25},
                        {"an empty cell", 1, 5, 0}};
  // Pressed, then held dx along, then (when `to` is given) moved there.
  auto run = [](const Case& tc, std::optional<int> to) {
    loop::Reset();
    std::vector<std::string> rows;
    loop::Run(to ? 5 : 4, [&](int frame) {
      script::State& s = script::state();
      if (frame == 1) PutBoard();
      const int x = XOf(tc.column), y = YOf(tc.row);
      if (frame == 2) s.pointer = PointerInput{true, true, x, y, x, y};
      if (frame == 3) s.pointer = PointerInput{false, true, 0, 0, x + tc.dx, y};
      if (frame == 4) rows = fixture::Rows(6, 2);
      if (frame == 4 && to) s.pointer.x = *to;
      stepMark = stepClock = riseMark = riseClock = s.now;
    });
    return std::make_pair(rows, fixture::Rows(6, 2));
  };
  for (const Case& tc : cases) {
    run(tc, std::nullopt);
    const int left = script::state().quietLeft, right = script::state().quietRight;
    ASSERT_LT(left, right) << tc.name;
    // Either end, and a pixel beyond each where there is a beyond.
    std::vector<int> ends = {left, right - 1};
    if (left != INT_MIN) ends.push_back(left - 1);
    if (right != INT_MAX) ends.push_back(right);
    for (int x : ends) {
      const bool inside = x >= left && x < right;
      if (x < 0 || x >= kScreenWidth) continue;  // no pointer goes there
      const auto [before, after] = run(tc, x);
      EXPECT_EQ(before == after, inside) << tc.name << ", moved to x " << x << " of [" << left << ", " << right << ")";
    }
    if (tc.row == 5) {
      EXPECT_TRUE(left == INT_MIN && right == INT_MAX) << "nothing held: every move is quiet";
    } else if (tc.column == 0) {
      EXPECT_EQ(left, INT_MIN) << "nothing left of the left edge column";
    } else if (tc.column == 5) {
      EXPECT_EQ(right, INT_MAX) << "nothing right of the right edge column";
    }
  }
}

// The picture's two directions meet: every pixel of a panel leads back to
// its place, at every height of the rise, and the well's edges are kept.
TEST(Picture, EveryPixelOfAPanelLeadsBackToItsPlace) {
  for (int risen = 0; risen < kPanel; ++risen) {
    for (int row = 2; row <= 17; ++row) {
      for (int dy : {0, kPanel - 1}) {
        ASSERT_EQ(RowAt(PanelTop(row, kPanel, risen) + dy, kPanel, risen), row) << "risen " << risen << " dy " << dy;
      }
    }
    for (int dy : {0, kPanel - 1}) {
      EXPECT_EQ(RowAt(PanelTop(1, kPanel, risen) + dy, kPanel, risen), 1) << "the incoming row, risen " << risen;
    }
  }
  for (int column = 0; column < kColumns; ++column) {
    EXPECT_EQ(ColumnAt(PanelLeft(column, kPanel), kPanel), column);
    EXPECT_EQ(ColumnAt(PanelLeft(column, kPanel) + kPanel - 1, kPanel), column);
  }
  EXPECT_EQ(ColumnAt(kWellLeft - 1, kPanel), -1);
  EXPECT_EQ(ColumnAt(kWellRight, kPanel), kColumns);
  EXPECT_EQ(ColumnAt(kScreenWidth - 1, kPanel), kColumns);
}

}  // namespace
