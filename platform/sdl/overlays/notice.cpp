// The game's actions answer to "a" and "q" alone; upper case does nothing,
// by the rules. A player whose Caps Lock is on is told so, not left guessing.
#include "overlays/notice.h"

#include <chrono>
#include <cstring>

#include "overlays/brief.h"
#include "text.h"
#include "video.h"

namespace sdl {
namespace {

constexpr auto kShownFor = std::chrono::milliseconds(2500);
constexpr int kFontSize = 18;
constexpr int kBoxH = 32;
const char* const kCaseNote = "Caps Lock? The keys are a and q, in lower case";

Brief caseNote;  // for the window

}  // namespace

void CheckTypedCase(const SDL_Event& e) {
  if (e.type != SDL_TEXTINPUT) return;
  if (std::strcmp(e.text.text, "A") == 0 || std::strcmp(e.text.text, "Q") == 0) caseNote.Show(kShownFor);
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
  const int w = TextWidth(kCaseNote) + 24;
  const SDL_Rect box{(video().width - w) / 2, video().height - kBoxH - 12, w, kBoxH};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 190);
  SDL_RenderFillRect(r, &box);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  AddText(box.x + 12, box.y + (kBoxH - kFontSize) / 2, kCaseNote, SDL_Color{255, 230, 140, 255}, true);
  SetFontSizeRaw(saved);
  SetBold(bold);
}

}  // namespace sdl
