// What the browser page stands in for: the display (the page's canvas, which
// the page itself scales to fit) and the font, which comes with the page.
#include <emscripten.h>

#include "platform/os/os.h"

namespace os {

FontFace FindGothicFace() {
  // Packed with the page: cut down to the characters the game draws, Latin
  // and Japanese both.
  static const char kShipped[] = "/fonts/kururira-gothic.ttf";
  FontFace face;
  face.advice = "reload the page";
  std::string why;
  if (KindOf(kShipped, why) != PathKind::Regular) return face;
  face.path = kShipped;
  face.latin = face.japanese = true;
  return face;
}

// SDL_mixer is linked into the program (mixer_linked.cpp): nothing to load
// and nothing to quiet.
void QuietSoundSystem() {}

// The audio context takes the page's thread a tenth of a second to make (more
// on a slow phone): made in a moment of its own after the first picture is
// painted, so that neither that picture nor the first key's frame waits for
// it. SDL opens its device on it; made before a gesture, it starts suspended
// and the first key or touch resumes it, as SDL's own would be. Under node
// (the tests) there is none to make.
EM_JS(int, kururira_sound_device_may_open, (), {
  var Context = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
  if (!Context) return 1;
  var sdl = Module['SDL2'] = Module['SDL2'] || {};
  if (sdl.audioContext || sdl.noAudioContext) return 1;
  if (!sdl.audioContextAsked) {
    sdl.audioContextAsked = true;
    requestAnimationFrame(function () {
      setTimeout(function () {
        if (sdl.audioContext) return;  // made by SDL meanwhile, at a quick end
        try {
          sdl.audioContext = new Context();
          autoResumeAudioContext(sdl.audioContext);
        } catch (e) {
          sdl.noAudioContext = true;
        }
      }, 0);
    });
  }
  return 0;
});
bool SoundDeviceMayOpen() { return kururira_sound_device_may_open() != 0; }

DisplayChoice ChooseDisplay() { return DisplayChoice{}; }

void CatchDisplayLoss(void (*)()) {}

bool PageScalesWindow() { return true; }
const char* KeptGamesWord() {
  return "Every game is kept in this browser: the list beside the buttons plays one again (F1 there shows the "
         "viewer's keys).";
}

// The page marks itself so before the program starts (page/touch.js); under node
// there is no page.
EM_JS(int, kururira_plays_by_touch, (), {
  return typeof document !== 'undefined' && document.documentElement.classList.contains('touch') ? 1 : 0;
});
bool PlaysByTouch() { return kururira_plays_by_touch() != 0; }

EM_JS(void, kururira_tell_paused, (int paused), {
  if (typeof document !== 'undefined') document.documentElement.classList.toggle('paused', paused !== 0);
});
void TellPaused(bool paused) { kururira_tell_paused(paused ? 1 : 0); }

EM_JS(void, kururira_tell_replay_end, (int atEnd), {
  if (typeof document !== 'undefined') document.documentElement.classList.toggle('replay-end', atEnd !== 0);
});
void TellReplayAtEnd(bool atEnd) { kururira_tell_replay_end(atEnd ? 1 : 0); }

// The page's own (page/kept.js, page/replays.js); under node there is none.
EM_JS(void, kururira_tell_page, (const char* what, const char* text), {
  var page = typeof kururiraPage !== 'undefined' ? kururiraPage : null;
  var tell = page && page[UTF8ToString(what)];
  if (tell) tell(UTF8ToString(text));
});
void TellRecording(const std::string& working) { kururira_tell_page("recordingBegan", working.c_str()); }
EM_JS(void, kururira_tell_kept, (const char* path, const char* summary), {
  var page = typeof kururiraPage !== 'undefined' ? kururiraPage : null;
  if (page && page.keepGame) page.keepGame(UTF8ToString(path), UTF8ToString(summary));
});
void TellGameKept(const std::string& kept, const std::string& summary) {
  kururira_tell_kept(kept.c_str(), summary.c_str());
}
void TellDayResult(const std::string& line) { kururira_tell_page("dayResult", line.c_str()); }
void WatchAtOnce(const std::string& kept, std::string&) { kururira_tell_page("watchGame", kept.c_str()); }

bool HttpPost(const std::string&, const std::vector<std::string>&, const std::string&, int, int&, std::string&,
              std::string& why) {
  why = "the page sends games to the table itself";
  return false;
}

bool MapWindowInTime(SDL_Window*, std::string&) { return true; }  // shown by SDL at once
bool NativeWindowSize(SDL_Window*, int&, int&) { return false; }
bool ScreenSize(SDL_Window*, int&, int&) { return false; }

}  // namespace os
