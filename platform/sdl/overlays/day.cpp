#include "overlays/day.h"

#include <SDL.h>

#include <optional>
#include <string>

#include "overlays/shapes.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "text.h"
#include "video.h"

namespace sdl {
namespace {

constexpr int kFontSize = 14;

struct Day {
  unsigned midnight = 0;
  std::string name;  // YYYY-MM-DD
};
std::optional<Day> asked;  // for the run's first game, until it is dealt
std::string onScreen;      // the day of the game being played; "" for any other

}  // namespace

void AskDay(unsigned midnight, const char* day) { asked = Day{midnight, day}; }

unsigned DayCalendar(unsigned live) {
  onScreen.clear();
  if (!asked) return live;
  const Day day = *asked;
  asked.reset();
  onScreen = day.name;
  return day.midnight;
}

void DrawDay() {
  if (onScreen.empty() || video().renderer == nullptr) return;
  const int savedSize = FontSize();
  const bool savedBold = Bold();
  SetFontSizeRaw(kFontSize);
  SetBold(true);
  const std::string text = "THE DAY'S GAME  " + onScreen;
  const SDL_Rect box{kViewerBarLeft, kViewerBarTop + kViewerBarHeight - 30, TextWidth(text.c_str()) + 2 * kViewerTrackInset,
                     30};
  Fill(box, 0, 0, 0, 170);
  AddText(box.x + kViewerTrackInset, box.y + 7, text.c_str(), SDL_Color{255, 230, 90, 255}, true);
  SetFontSizeRaw(savedSize);
  SetBold(savedBold);
}

}  // namespace sdl

void PlayTheDay(unsigned midnight, const char* day) { sdl::AskDay(midnight, day); }
