/*
 * Holds one finished game's figures and paints them as a table centred above the question.
 * ShowEndFigures copies the figures in and reports them to the observer's hook if one is set;
 * DrawEndFigures reads the copies at each redraw. A non-empty `rows` is what marks the table as
 * up, so HideEndFigures need clear nothing else.
 */
#include "overlays/end.h"

#include <SDL.h>

#include "observer.h"
#include "overlays/shapes.h"
#include "text.h"
#include "video.h"

namespace sdl {
namespace {

constexpr int kFontSize = 14;
constexpr int kLine = 20;
// As wide as the question's box, and above it.
constexpr int kBoxW = 340;
constexpr int kAboveQuestion = 98;  // the question's half height, and a gap
constexpr int kPad = 10;

std::string heading, hint;
std::vector<journal::FigureRow> rows;

}  // namespace

void ShowEndFigures(const std::string& kind, const std::vector<journal::FigureRow>& figures, const std::string& also) {
  heading = kind;
  rows = figures;
  hint = also;
  // The copies above are made first, so the table is drawn whether or not a hook is set.
  if (CurrentObserver().figures == nullptr) return;
  std::string shown = heading;
  for (const journal::FigureRow& row : rows)
    shown += "|" + row.label + " " + row.value + " " + (row.best.empty() ? "-" : row.best) + (row.beaten ? "!" : "");
  CurrentObserver().figures(shown.c_str());
}

void HideEndFigures() { rows.clear(); }

void DrawEndFigures() {
  if (rows.empty() || video().renderer == nullptr) return;
  const Video& v = video();
  const int saved = FontSize();
  const bool savedBold = Bold();
  SetFontSizeRaw(kFontSize);
  SetBold(true);
  // One line for the heading, one for each row and one for a hint if there is one. Three rows and
  // a hint make 5 lines, so the box is 2 * 10 + 20 * 5 = 120 high.
  const int lines = 1 + static_cast<int>(rows.size()) + (hint.empty() ? 0 : 1);
  const int h = 2 * kPad + kLine * lines;
  // The bottom edge stays 98 above the picture's middle, so more rows push the top up and not the
  // box down over the question.
  const SDL_Rect box{(v.width - kBoxW) / 2, v.height / 2 - kAboveQuestion - h, kBoxW, h};
  Fill(box, 0, 0, 0, 200);
  const SDL_Color white{255, 255, 255, 255}, grey{170, 170, 180, 255}, gold{255, 220, 80, 255};
  const int valueRight = box.x + 236, bestRight = box.x + kBoxW - kPad;
  int y = box.y + kPad;
  AddText(box.x + kPad, y, heading.c_str(), gold, true);
  const char* kBest = "BEST";
  AddText(bestRight - TextWidth(kBest), y, kBest, grey, true);
  for (const journal::FigureRow& row : rows) {
    y += kLine;
    AddText(box.x + kPad, y, row.label.c_str(), grey, true);
    AddText(valueRight - TextWidth(row.value.c_str()), y, row.value.c_str(), row.beaten ? gold : white, true);
    const std::string best = row.best.empty() ? "-" : row.beaten ? "NEW! " + row.best : row.best;
    AddText(bestRight - TextWidth(best.c_str()), y, best.c_str(), row.beaten ? gold : grey, true);
  }
  // After the loop y is still at the last row, so the hint goes one line below it.
  if (!hint.empty()) AddText(box.x + kPad, y + kLine, hint.c_str(), white, true);
  SetFontSizeRaw(saved);
  SetBold(savedBold);
}

}  // namespace sdl
