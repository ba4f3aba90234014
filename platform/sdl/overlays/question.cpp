// The yes/no question, drawn inside the game window with the game's font: the
// system message box cannot be trusted to show Japanese text or a title.
#include <cstring>

#include "events.h"
#include "frame.h"
#include "gamepad.h"
#include "input.h"
#include "observer.h"
#include "overlays/day.h"
#include "overlays/end.h"
#include "overlays/shapes.h"
#include "pacing.h"
#include "pointer.h"
#include "platform/platform.h"
#include "replay.h"
#include "scaling.h"
#include "text.h"
#include "video.h"

namespace sdl {
namespace {

// 340 wide: inside x 190..530 of the picture, all that a phone held upright
// shows of it.
constexpr int kBoxW = 340, kBoxH = 180;
constexpr int kCaptionH = 32;
constexpr int kButtonW = 120, kButtonH = 36;
constexpr int kFontSize = 18;
// 36 + 2 x 24 picture pixels: 44 CSS pixels or more on a phone on its side.
constexpr int kHitMargin = 24;
// Keys, buttons and clicks this soon after the question opens are the play's,
// not answers: a player pressing Escape to pause as the stack tops out must
// not end the game.
constexpr Uint32 kDeafMs = 300;

struct Layout {
  SDL_Rect box, caption, yes, no;
  // Where a click or tap answers: each button's half of the box around it,
  // and past the box's edge, as large as a fingertip on a phone's picture.
  SDL_Rect yesHit, noHit;
};

Layout MakeLayout() {
  const Video& v = video();
  Layout l;
  l.box = SDL_Rect{(v.width - kBoxW) / 2, (v.height - kBoxH) / 2, kBoxW, kBoxH};
  l.caption = SDL_Rect{l.box.x, l.box.y, kBoxW, kCaptionH};
  const int by = l.box.y + kBoxH - kButtonH - 20;
  l.yes = SDL_Rect{l.box.x + kBoxW / 2 - kButtonW - 12, by, kButtonW, kButtonH};
  l.no = SDL_Rect{l.box.x + kBoxW / 2 + 12, by, kButtonW, kButtonH};
  l.yesHit = SDL_Rect{l.box.x - kHitMargin, by - kHitMargin, kBoxW / 2 + kHitMargin, kButtonH + 2 * kHitMargin};
  l.noHit = SDL_Rect{l.box.x + kBoxW / 2, by - kHitMargin, kBoxW / 2 + kHitMargin, kButtonH + 2 * kHitMargin};
  return l;
}

void CentredText(const SDL_Rect& r, const char* text, SDL_Color colour) {
  const int w = TextWidth(text);
  AddText(r.x + (r.w - w) / 2, r.y + (r.h - kFontSize) / 2, text, colour, true);
}

void DrawButton(const SDL_Rect& r, const char* label, bool focused) {
  Fill(r, 236, 236, 240);
  Outline(r, 90, 90, 100);
  if (focused) {
    const SDL_Rect ring{r.x + 3, r.y + 3, r.w - 6, r.h - 6};
    Outline(ring, 40, 90, 200);
    const SDL_Rect outer{r.x - 1, r.y - 1, r.w + 2, r.h + 2};
    Outline(outer, 40, 90, 200);
  }
  CentredText(r, label, SDL_Color{0, 0, 0, 255});
}

void Draw(const Layout& l, const char* text, const char* caption, bool yesFocused) {
  RenderShownFrame();
  const SDL_Rect all{0, 0, video().width, video().height};
  Fill(all, 0, 0, 0, 110);  // the game stands still behind the question
  const SDL_Rect shadow{l.box.x + 6, l.box.y + 6, l.box.w, l.box.h};
  Fill(shadow, 0, 0, 0, 90);
  Fill(l.box, 250, 250, 252);
  Fill(l.caption, 44, 74, 140);
  Outline(l.box, 30, 40, 70);
  AddText(l.caption.x + 12, l.caption.y + (kCaptionH - kFontSize) / 2, caption, SDL_Color{255, 255, 255, 255}, true);
  const SDL_Rect body{l.box.x, l.caption.y + kCaptionH, kBoxW, l.yes.y - l.caption.y - kCaptionH};
  CentredText(body, text, SDL_Color{0, 0, 0, 255});
  // Without a face that shows Japanese the buttons must still say what they do.
  const bool japanese = FontShowsJapanese();
  DrawButton(l.yes, japanese ? "はい(Y)" : "Yes (Y)", yesFocused);
  DrawButton(l.no, japanese ? "いいえ(N)" : "No (N)", !yesFocused);
  DrawDay();  // the day's game's result
  DrawEndFigures();
}

}  // namespace

namespace {

bool Inside(const SDL_Rect& r, const SDL_Point& p) { return SDL_PointInRect(&p, &r) == SDL_TRUE; }

enum Answer { kNone, kYes, kNo };
// For the question on show: where it is, what has been chosen.
struct Asking {
  Layout layout;
  Uint32 openedAt = 0;
  bool yesFocused = true;  // Yes is the default button
  int pressed = 0;         // 1 Yes, 2 No: where the mouse button went down
  Answer answer = kNone;
};
Asking asking;

// Only a key pressed afresh once the question has been up for a moment.
bool Early(Uint32 timestamp) { return static_cast<Sint32>(timestamp - asking.openedAt) < static_cast<Sint32>(kDeafMs); }

// The question's handlers, after the window's (Ask): each takes its kind of
// event, whatever it does with it.
bool AnswerKey(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN) return false;
  if (e.key.repeat != 0 || Early(e.key.timestamp)) return true;
  switch (e.key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: asking.answer = asking.yesFocused ? kYes : kNo; break;
    case SDLK_y: asking.answer = kYes; break;
    case SDLK_s: OfferToSend(); break;  // a day's game, to the table
    case SDLK_w:  // the game that ended, watched at once, where it is kept
      if (WatchWhenKept()) asking.answer = kNo;
      break;
    case SDLK_d:  // today's game next, where a run can begin it
      if (PlayTheDayNow()) asking.answer = kYes;
      break;
    case SDLK_n:
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE: asking.answer = kNo; break;  // Backspace quits, here too
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_TAB: asking.yesFocused = !asking.yesFocused; break;
    default: break;
  }
  return true;
}
bool AnswerPad(const SDL_Event& e) {
  if (e.type != SDL_CONTROLLERBUTTONDOWN) return false;
  if (Early(e.cbutton.timestamp)) return true;
  switch (GamepadAnswer(e)) {
    case 0: asking.yesFocused = !asking.yesFocused; break;
    case 1: asking.answer = asking.yesFocused ? kYes : kNo; break;
    case 2: asking.answer = kNo; break;
    default: break;
  }
  return true;
}
// A click or tap answers where it is let go over the button it went down on.
bool AnswerPointer(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION) return PointerEvent(e);  // shows the mouse pointer again
  if ((e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) || e.button.button != SDL_BUTTON_LEFT) return false;
  const SDL_Point at = ToPicture(e.button.x, e.button.y);
  const Layout& l = asking.layout;
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    if (!Early(e.button.timestamp)) asking.pressed = Inside(l.yesHit, at) ? 1 : Inside(l.noHit, at) ? 2 : 0;
    return true;
  }
  if (asking.pressed == 1 && Inside(l.yesHit, at)) asking.answer = kYes;
  if (asking.pressed == 2 && Inside(l.noHit, at)) asking.answer = kNo;
  asking.pressed = 0;
  return true;
}

}  // namespace
}  // namespace sdl

using namespace sdl;

namespace {

bool Ask(const char* text, const char* caption) {
  Video& v = video();
  if (v.renderer == nullptr || v.closed) return false;
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";

  SDL_RaiseWindow(v.window);  // brought to the foreground, like a task-modal box
  // The question's font, and the game's again however the question ends.
  struct FontKept {
    int size = FontSize();
    bool bold = Bold();
    ~FontKept() {
      SetFontSizeRaw(size);
      SetBold(bold);
    }
  } kept;
  SetFontSizeRaw(kFontSize);
  SetBold(false);

  const Layout l = MakeLayout();
  GameOver();
  if (Journal().Replaying()) {
    // Shown for a moment with the recorded answer, then taken.
    const bool yes = Journal().Answer(false);
    if (!Pace().Shows()) return yes;  // a seek passes over it
    Draw(l, text, caption, yes);
    ShowPicture();
    for (int i = 0; i < 40 && !QuitRequested(); ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
          v.closed = true;
      SDL_Delay(20);
    }
    FrameRepaint();
    return yes;
  }
  asking = Asking{l, SDL_GetTicks()};
  bool dirty = true;
  while (asking.answer == kNone) {
    SDL_Event e;
    // Nothing moves behind the question: redraw only after an event, and
    // otherwise sleep in the event queue (a slow tick repairs exposures).
    if (!dirty && SDL_WaitEventTimeout(nullptr, 250) == 0) dirty = true;
    if (ScreenChanged()) dirty = true;
    if (QuitRequested()) asking.answer = kNo;  // a quit signal
    while (asking.answer == kNone && SDL_PollEvent(&e)) {
      dirty = true;
      // The window's, fullscreen (redrawn in its new place) and the pads'
      // comings and goings, as between frames; then the question's own.
      Dispatch<WindowEvent, FullscreenKey, PadPlugged, AnswerKey, AnswerPad, AnswerPointer>(e);
      if (v.closed) asking.answer = kNo;  // a closed window is No
    }
    if (asking.answer != kNone) break;
    if (dirty) {
      // The question's own text goes straight to the window, outside the
      // game's frame, which stays as it was for the game to go on with.
      Draw(l, text, caption, asking.yesFocused);
      ShowPicture();
      PaceRedraw();
      dirty = false;
    }
  }

  FrameRepaint();
  HideEndFigures();
  SDL_SetRenderDrawBlendMode(v.renderer, SDL_BLENDMODE_NONE);
  // The answering key must not reach the game as well.
  InputReleaseAll();
  ClearTypedChars();
  return Journal().Answer(asking.answer == kYes);
}

}  // namespace

bool AskYesNo(const char* text, const char* caption) {
  const Observer& o = CurrentObserver();
  // An observer hears what is shown: not a question a replay's seek or
  // look-ahead plays unseen (how many those are depends on the machine).
  const bool shown = Pace().Shows();
  if (shown && o.asked != nullptr) o.asked(text, caption);
  const bool yes = Ask(text, caption);
  if (shown && o.answered != nullptr) o.answered(yes);
  return yes;
}
