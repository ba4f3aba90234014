// The screen, redrawn whole every frame in painter's order.
#include "platform/platform.h"
#include "presentation.h"
#include "rules/rules.h"

namespace {

constexpr int kNumberRight = 670;  // right edge of the score panel's numbers
constexpr unsigned kBlack = 0;
constexpr unsigned kLabelColour = 1;  // the darkest blue: black to the eye

struct Picture {
  int slot;
  PictureRect at;
};
constexpr Picture kLayout[] = {
    {kSlotWindow, kWholePicture},       {kSlotWell, kWellRect},           {kSlotBorder, kLeftBorderRect},
    {kSlotBorder, kRightBorderRect},    {kSlotScorePanel, kScorePanelRect}, {kSlotCounterBox, kCounterBoxRect},
};

void DrawRightAligned(int y, int value) {
  DrawFormattedText(kNumberRight - FormattedTextWidth("%d", value), y, kBlack, "%d", value);
}

void DrawTexts() {
  SetFontThickness(9);
  SetFontSize(25);
  DrawFormattedText(486, 360, kBlack, "%d", clearCounter - 1);
  DrawText(470, 30, "HiScore", kLabelColour);
  DrawRightAligned(55, kHiScore);
  DrawText(470, 80, "Score", kLabelColour);
  DrawRightAligned(105, score);
  DrawText(470, 130, "SpeedLevel", kLabelColour);
  DrawRightAligned(155, speedLevel);
}

void DrawPanels() {
  for (int r = kIncomingRow; r <= kLastPlayRow; ++r) {
    const int y = PanelTop(r, panelSize, riseOffset);
    for (int c = 0; c < kColumns; ++c) {
      const int x = PanelLeft(c, panelSize);
      const Cell& cell = CellAt(c, r);
      const int bright = r == kIncomingRow ? 128 : 255;
      SetBrightness(bright);
      if (cell.groupTag > 0)
        SetBlendMode(BlendMode::Negative, 255);  // a tagged panel waits inverted
      else
        SetBlendMode(BlendMode::Normal);
      // Kinds beyond the table (markers of tag 2 and up) have no slot.
      if (cell.kind >= 0 && cell.kind < kAssetSlots)
        DrawPicture(x, y, x + panelSize, y + panelSize, assetTable[cell.kind], true);
    }
  }
  // Brightness and blend stay as the last cell left them, for the cursor and
  // the next frame's backgrounds.
}

}  // namespace

void DrawScreen() {
  for (const Picture& p : kLayout) DrawPicture(p.at.x1, p.at.y1, p.at.x2, p.at.y2, assetTable[p.slot], true);
  DrawTexts();
  DrawPanels();
}

void DrawCursor() {
  // The cursor on row r covers board row r + 1.
  const int x = PanelLeft(cursorColumn, panelSize);
  int y = PanelTop(cursorRow + 1, panelSize, riseOffset);
  if (y <= 0) y = 0;
  DrawPicture(x, y, x + panelSize, y + panelSize, assetTable[kSlotCursor], true);
  DrawPicture(x + panelSize, y, x + 2 * panelSize, y + panelSize, assetTable[kSlotCursor], true);
}
