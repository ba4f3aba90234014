// The game's picture, the one place for its geometry: its size, where each
// part of the screen lies, and the two directions between a panel's place
// and the picture's pixels. It depends on nothing, so every room includes
// it; the page and its tests read the numbers from generated/picture.js,
// which cmake/picture.cmake makes from the `constexpr int` lines below.
#pragma once

constexpr int kScreenWidth = 720;
constexpr int kScreenHeight = 640;
// A panel's edge when a game starts; the stack rises by it each row.
constexpr int kPanelSize = 40;
// The well: six columns of panels from its left edge, their rows counted
// from the bottom of the picture up.
constexpr int kWellLeft = 200;
constexpr int kWellWidth = 240;
// The frames beside the well, the score panel right of it and the box of
// the latest run's count below that.
constexpr int kBorderWidth = 10;
constexpr int kScorePanelHeight = 320;
constexpr int kCounterBoxSize = 100;
// The replay viewer's bar, at the bottom right of the well, out of play;
// its track, where a click or tap seeks, runs along its lower part, inset
// at both ends.
constexpr int kViewerBarLeft = 458;
constexpr int kViewerBarTop = 580;
constexpr int kViewerBarWidth = 254;
constexpr int kViewerBarHeight = 52;
constexpr int kViewerTrackInset = 10;
constexpr int kViewerTrackTop = 616;

struct PictureRect {
  int x1, y1, x2, y2;
};
constexpr int kWellRight = kWellLeft + kWellWidth;
static_assert(kViewerBarLeft >= kWellRight + kBorderWidth && kViewerBarLeft + kViewerBarWidth <= kScreenWidth &&
                  kViewerBarTop + kViewerBarHeight <= kScreenHeight,
              "the viewer's bar covers nothing of the well and stays in the picture");
static_assert(kViewerTrackTop > kViewerBarTop && kViewerTrackTop < kViewerBarTop + kViewerBarHeight,
              "the track is in the bar");
constexpr PictureRect kWholePicture{0, 0, kScreenWidth, kScreenHeight};
constexpr PictureRect kWellRect{kWellLeft, 0, kWellRight, kScreenHeight};
// The left frame overlaps the well's first two pixels; the right one starts at its edge.
constexpr PictureRect kLeftBorderRect{kWellLeft - kBorderWidth + 2, 0, kWellLeft + 2, kScreenHeight};
constexpr PictureRect kRightBorderRect{kWellRight, 0, kWellRight + kBorderWidth, kScreenHeight};
constexpr PictureRect kScorePanelRect{kWellRight, 0, kScreenWidth, kScorePanelHeight};
constexpr PictureRect kCounterBoxRect{kWellRight, kScorePanelHeight, kWellRight + kCounterBoxSize,
                                      kScorePanelHeight + kCounterBoxSize};

// From a panel's place to pixels, for panels `size` pixels square with the
// stack risen `risen` pixels toward its next row: the left edge of a column
// and the top of a board row (row 1, the incoming row, lies at the bottom).
constexpr int PanelLeft(int column, int size) { return kWellLeft + column * size; }
constexpr int PanelTop(int row, int size, int risen) { return kScreenHeight - risen - (row - 1) * size; }

// From pixels to a panel's place: the column under x (-1 left of the well,
// the column count right of it) and the board row whose panel covers y (1
// at the incoming row and below it).
constexpr int ColumnAt(int x, int size) {
  if (x < kWellLeft) return -1;
  const int c = (x - kWellLeft) / size;
  return c < kWellWidth / size ? c : kWellWidth / size;
}
constexpr int RowAt(int y, int size, int risen) {
  const int above = PanelTop(1, size, risen) - y;  // pixels from y up to the incoming row's top
  return above <= 0 ? 1 : 1 + (above + size - 1) / size;
}
