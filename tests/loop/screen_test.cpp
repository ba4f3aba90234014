// The screen as drawn on the scripted platform: order, rectangles, states.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "loop_fixture.h"

namespace {

using script::Event;
using script::Op;

class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    loop::Reset();
    LoadAssets();
    script::state().log.clear();
  }
  static std::vector<Event> Draws() { return script::Events(Op::Draw); }
  // The panel draws: everything after the six background pictures.
  static std::vector<Event> Panels() {
    const auto d = Draws();
    return std::vector<Event>(d.begin() + 6, d.end());
  }
  // A copy: the draws are read afresh at every call.
  static std::optional<Event> PanelAt(int x, int y) {
    for (const Event& e : Panels())
      if (e.x1 == x && e.y1 == y) return e;
    return std::nullopt;
  }
};

TEST_F(Screen, LayoutInPaintersOrder) {
  fixture::SetRows(1, {"HSTC..", "CTSH.."});
  DrawScreen();
  const auto draws = Draws();
  ASSERT_EQ(draws.size(), 6u + 8u);
  const int slots[] = {kSlotWindow, kSlotWell, kSlotBorder, kSlotBorder, kSlotScorePanel, kSlotCounterBox};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(draws[i].handle, assetTable[slots[i]]) << i;
  const Event &window = draws[0], &well = draws[1], &left = draws[2], &right = draws[3], &panel = draws[4],
              &counter = draws[5];
  const auto rect = [](const Event& e) { return std::vector<int>{e.x1, e.y1, e.x2, e.y2}; };
  // The whole picture; the well as tall, six panels wide, from x 200.
  EXPECT_EQ(rect(window), (std::vector<int>{0, 0, 720, 640}));
  EXPECT_EQ(rect(well), (std::vector<int>{200, 0, 200 + kColumns * 40, window.y2}));
  // Borders 10 wide down both sides of the well: the left one reaching 2
  // pixels into it, the right one starting at its edge.
  EXPECT_EQ(rect(left), (std::vector<int>{well.x1 - 8, 0, well.x1 + 2, window.y2}));
  EXPECT_EQ(rect(right), (std::vector<int>{well.x2, 0, well.x2 + 10, window.y2}));
  // The score panel from the well's edge to the picture's, its upper half;
  // the counter box, 100 square, under the panel at its left.
  EXPECT_EQ(rect(panel), (std::vector<int>{well.x2, 0, window.x2, window.y2 / 2}));
  EXPECT_EQ(rect(counter), (std::vector<int>{panel.x1, panel.y2, panel.x1 + 100, panel.y2 + 100}));
  // Texts come after the pictures and before the panels, in size 25, thickness 9.
  const auto& log = script::state().log;
  int firstText = -1, lastPicture = -1, firstPanel = -1;
  for (int i = 0; i < static_cast<int>(log.size()); ++i) {
    if (log[i].op == Op::Text && firstText < 0) firstText = i;
    if (log[i].op == Op::Draw && firstText < 0) lastPicture = i;
    if (log[i].op == Op::Draw && firstText >= 0 && firstPanel < 0) firstPanel = i;
    if (log[i].op == Op::Text) {
      EXPECT_EQ(log[i].fontSize, 25);
      EXPECT_EQ(log[i].fontThickness, 9);
    }
  }
  EXPECT_LT(lastPicture, firstText);
  EXPECT_LT(firstText, firstPanel);
  // Row 1 (dimmed) at y 640, row 2 at y 600; columns from x 200.
  const std::optional<Event> incoming = PanelAt(200, 640);
  ASSERT_TRUE(incoming.has_value());
  EXPECT_EQ(incoming->handle, assetTable[4]);
  EXPECT_EQ(incoming->bright, 128);
  const std::optional<Event> row2 = PanelAt(280, 600);
  ASSERT_TRUE(row2.has_value());
  EXPECT_EQ(row2->handle, assetTable[3]);
  EXPECT_EQ(row2->bright, 255);
  EXPECT_EQ(row2->blend, BlendMode::Normal);
  EXPECT_EQ(row2->x2 - row2->x1, 40);
}

TEST_F(Screen, RiseOffsetShowsTheIncomingRowsUpperPart) {
  fixture::SetRows(1, {"HSTCHS", "CTSHCT"});
  riseOffset = 20;
  DrawScreen();
  for (int c = 0; c < kColumns; ++c) {
    const std::optional<Event> e = PanelAt(200 + 40 * c, 620);
    ASSERT_TRUE(e.has_value()) << c;
    EXPECT_EQ(e->bright, 128);
    EXPECT_EQ(e->y2, 660) << "the lower half lies below the window";
    ASSERT_TRUE(PanelAt(200 + 40 * c, 580).has_value());
  }
}

TEST_F(Screen, TaggedInvertedEmptyAndMarkersNothing) {
  fixture::SetRows(2, {"S12..."});
  CellAt(0, 2).groupTag = 1;
  DrawScreen();
  const std::optional<Event> tagged = PanelAt(200, 600);
  ASSERT_TRUE(tagged.has_value());
  EXPECT_EQ(tagged->blend, BlendMode::Negative);
  EXPECT_EQ(tagged->blendParam, 255);
  EXPECT_EQ(Panels().size(), 1u) << "empty cells and markers draw nothing";
  // The state of the last cell (row 19, column 5) stays for the cursor.
  DrawCursor();
  const auto draws = Draws();
  EXPECT_EQ(draws.back().blend, BlendMode::Normal);
  EXPECT_EQ(draws.back().bright, 255);
}

TEST_F(Screen, CursorTwoCellsAndClampedToTheTop) {
  struct {
    int column, row, offset, y;
  } cases[] = {{2, 5, 0, 440}, {0, 1, 12, 588}, {4, 16, 0, 0}, {4, 16, 5, 0}};
  for (const auto& tc : cases) {
    script::state().log.clear();
    cursorColumn = tc.column;
    cursorRow = tc.row;
    riseOffset = tc.offset;
    DrawCursor();
    const auto d = Draws();
    ASSERT_EQ(d.size(), 2u);
    const int x = 200 + 40 * tc.column;
    EXPECT_EQ((std::vector<int>{d[0].x1, d[0].y1, d[0].x2, d[0].y2}), (std::vector<int>{x, tc.y, x + 40, tc.y + 40}));
    EXPECT_EQ((std::vector<int>{d[1].x1, d[1].x2}), (std::vector<int>{x + 40, x + 80}));
    EXPECT_EQ(d[0].handle, assetTable[kSlotCursor]);
  }
}

TEST_F(Screen, NumbersEndAtTheRightEdge) {
  score = 123400;
  speedLevel = 12;
  clearCounter = 10;
  DrawScreen();
  std::set<std::string> found;
  for (const Event& e : script::Events(Op::Text)) {
    if (e.text == "123400" || e.text == "12" || e.text == "99999") {
      EXPECT_EQ(e.x1 + static_cast<int>(e.text.size()) * script::kCharWidth, 670) << e.text;
      found.insert(e.text);
    }
    if (e.x1 == 486) {
      EXPECT_EQ(e.text, "9");
      found.insert("counter " + e.text);
    }
  }
  EXPECT_EQ(found, (std::set<std::string>{"123400", "12", "99999", "counter 9"}));
}

TEST(Assets, MissingFilesLeaveMinusOneAndTheGameGoesOn) {
  loop::Reset();
  script::state().failPaths = {"./dat/pictures/star.png", "./dat/sounds/back01.ogg"};
  EXPECT_EQ(loop::Run(30, nullptr), 0);
  EXPECT_EQ(assetTable[2], -1);
  EXPECT_EQ(assetTable[kSlotMusic], -1);
  EXPECT_GT(assetTable[1], 0);
  EXPECT_EQ(assetTable[0], 0);
  EXPECT_EQ(assetTable[kSlotMarkerOne], 0);
}

TEST(Assets, ANewGameReleasesWhatItsSlotsHeld) {
  loop::Reset();
  LoadAssets();
  LoadAssets();
  LoadAssets();
  EXPECT_EQ(script::state().liveGraphs.size(), 10u);
  EXPECT_EQ(script::state().liveSounds.size(), 4u);
}

}  // namespace
