// The game's actions answer to their lower-case letters alone; upper case
// does nothing, by the rules. A player whose Caps Lock is on is told so, not left guessing.
#include "overlays/notice.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "input.h"
#include "overlays/brief.h"
#include "overlays/pause.h"
#include "text.h"
#include "video.h"

namespace sdl {
namespace {

constexpr auto kShownFor = std::chrono::milliseconds(2500);
constexpr int kFontSize = 18;
constexpr int kLineH = 24, kPad = 8;
// Names the letters the game bound to buttons, its actions' letters.
std::string CaseNote() {
  const std::string& letters = BoundLetters();
  std::string keys;
  for (size_t i = 0; i < letters.size(); ++i)
    keys += (i == 0 ? "" : i + 1 == letters.size() ? " and " : ", ") + std::string(1, letters[i]);
  return "Caps Lock? The keys are " + keys + ", in lower case";
}

Brief caseNote;  // for the window
std::string noteText;

}  // namespace

void CheckTypedCase(const SDL_Event& e) {
  if (e.type != SDL_TEXTINPUT) return;
  const char typed = e.text.text[0];
  const std::string& letters = BoundLetters();
  const bool action = std::any_of(letters.begin(), letters.end(), [typed](char c) { return typed == std::toupper(c); });
  if (e.text.text[1] == '\0' && typed != 0 && action) {
    noteText = CaseNote();
    caseNote.Show(kShownFor);
  }
}

void ShowNotice(const std::string& text) {
  noteText = text;
  caseNote.Show(kShownFor);
}

void HideNotice() { caseNote.Hide(); }

bool NoticeShown() { return caseNote.Redraw(); }

void DrawNotice() {
  if (!caseNote.Up() || video().renderer == nullptr) return;
  SDL_Renderer* r = video().renderer;
  const int saved = FontSize();
  const bool bold = Bold();
  SetFontSizeRaw(kFontSize);
  SetBold(false);
  // Beside the well, at the bottom, where nothing of the play is; across
  // the bottom when the game names no well.
  const SDL_Rect well = FocusArea();
  const int left = well.w > 0 ? well.x + well.w + 8 : 8;
  const std::vector<std::string> lines = WrapText(noteText, video().width - 8 - left - 2 * kPad);
  int w = 0;
  for (const std::string& l : lines) w = std::max(w, TextWidth(l.c_str()));
  w += 2 * kPad;
  const int h = static_cast<int>(lines.size()) * kLineH + 2 * kPad;
  const SDL_Rect box{well.w > 0 ? left : (video().width - w) / 2, video().height - h - 12, w, h};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 190);
  SDL_RenderFillRect(r, &box);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  for (size_t i = 0; i < lines.size(); ++i)
    AddText(box.x + kPad, box.y + kPad + static_cast<int>(i) * kLineH + (kLineH - kFontSize) / 2, lines[i].c_str(),
            SDL_Color{255, 230, 140, 255}, true);
  SetFontSizeRaw(saved);
  SetBold(bold);
}

}  // namespace sdl
