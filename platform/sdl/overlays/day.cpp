/*
 * Keeps the request for the day's game and draws its caption. AskDay stores the request, and
 * DayCalendar uses it up when a game takes its calendar reading, moving the day's name into
 * onScreen. From then on DrawDay paints the caption each time it is called, with the lines from
 * ShowDayResult above it, until the next DayCalendar call clears both.
 */
#include "overlays/day.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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
std::vector<std::string> result;  // how it ended, once it has

}  // namespace

void AskDay(unsigned midnight, const char* day) { asked = Day{midnight, day}; }

std::optional<std::string> AskedDay() {
  if (!asked) return std::nullopt;
  return asked->name;
}

void ShowDayResult(const std::vector<std::string>& lines) { result = lines; }

// Clears the last game's caption and result before anything else, so a second game gets `live` and
// shows no caption. The request is copied out before the reset, which destroys the stored name.
unsigned DayCalendar(unsigned live) {
  onScreen.clear();
  result.clear();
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
  // Its result, once it has ended, on lines above.
  constexpr int kLine = 22;
  const int lines = static_cast<int>(result.size());
  int width = TextWidth(text.c_str());
  for (const std::string& line : result) width = std::max(width, TextWidth(line.c_str()));
  // The bottom edge stays put and the box grows upward: two result lines make it 74 high and raise
  // its top by 44.
  const SDL_Rect box{kViewerBarLeft, kViewerBarTop + kViewerBarHeight - 30 - kLine * lines, width + 2 * kViewerTrackInset,
                     30 + kLine * lines};
  Fill(box, 0, 0, 0, 170);
  for (int i = 0; i < lines; ++i)
    AddText(box.x + kViewerTrackInset, box.y + 7 + kLine * i, result[i].c_str(), SDL_Color{255, 255, 255, 255}, true);
  AddText(box.x + kViewerTrackInset, box.y + kLine * lines + 7, text.c_str(), SDL_Color{255, 230, 90, 255}, true);
  SetFontSizeRaw(savedSize);
  SetBold(savedBold);
}

}  // namespace sdl

void PlayTheDay(unsigned midnight, const char* day) { sdl::AskDay(midnight, day); }
