// Text in the default font: a fixed-pitch Japanese-capable gothic face found
// by the system's font lookup, drawn without antialiasing.
#include "text.h"

#include <SDL_ttf.h>

#include <cstdarg>
#include <cstdio>
#include <list>
#include <map>
#include <string>

#include "files.h"
#include "frame.h"
#include "graphics.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "video.h"

namespace sdl {
namespace {

// For the process: the face found, opened at each size asked for, and the
// size and weight in force.
struct Face {
  std::string fontPath;
  bool fontJapanese = false;  // the face shows Japanese text
  // Looks the face up while the window is being made; an SDL thread, which
  // SDL cleans up after (see picture_decoder.cpp).
  SDL_Thread* finder = nullptr;
  bool looking = false;  // asked, not taken yet
  os::FontFace found;  // the finder's answer, read after joining it
  std::map<int, TTF_Font*> fonts;  // by pixel size
  int fontSize = 16;
  bool bold = false;
};
Face face;

// Rendered strings, white, tinted at draw time; the score panel draws the
// same few strings every frame.
struct CachedText {
  std::string key;
  SDL_Texture* texture;
  int w, h;
  unsigned frame;  // the last frame that drew it
};
// For the window: the strings rendered lately, and the frame count that
// ages them.
struct Strings {
  std::list<CachedText> textCache;  // most recently used first
  unsigned frameNumber = 0;
};
Strings strings;
constexpr size_t kTextCacheSize = 64;

// A face cut short may open and measure well, its glyphs' outlines gone: a
// digit, which every face the game takes has, must light some pixels.
bool DrawsSomething(TTF_Font* font) {
  SDL_Surface* s = TTF_RenderGlyph32_Solid(font, '0', SDL_Color{255, 255, 255, 255});
  bool lit = false;
  for (int y = 0; s != nullptr && y < s->h && !lit; ++y)
    for (int x = 0; x < s->w && !lit; ++x) lit = static_cast<const Uint8*>(s->pixels)[y * s->pitch + x] != 0;
  SDL_FreeSurface(s);
  return lit;
}

TTF_Font* CurrentFont() {
  if (face.fontPath.empty()) return nullptr;
  auto it = face.fonts.find(face.fontSize);
  TTF_Font* font = nullptr;
  if (it != face.fonts.end()) {
    font = it->second;
  } else {
    font = TTF_OpenFont(face.fontPath.c_str(), face.fontSize);
    if (font == nullptr) {
      ReportFile(face.fontPath,
                 std::string("cannot be opened as a font: ") + TTF_GetError() + "; texts are not shown (" + face.found.advice + ")");
      return nullptr;
    }
    if (!DrawsSomething(font)) {
      TTF_CloseFont(font);
      ReportFile(face.fontPath, "cannot draw text with this font: it is damaged; texts are not shown (" +
                                    face.found.advice + ")");
      face.fontPath.clear();  // not tried again at every size
      return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
    face.fonts[face.fontSize] = font;
  }
  TTF_SetFontStyle(font, face.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  return font;
}

const CachedText* Render(const char* text) {
  TTF_Font* font = CurrentFont();
  if (font == nullptr || text == nullptr || text[0] == '\0') return nullptr;
  std::string key = std::to_string(face.fontSize) + (face.bold ? "b:" : "n:") + text;
  for (auto it = strings.textCache.begin(); it != strings.textCache.end(); ++it) {
    if (it->key == key) {
      it->frame = strings.frameNumber;
      strings.textCache.splice(strings.textCache.begin(), strings.textCache, it);
      return &strings.textCache.front();
    }
  }
  SDL_Surface* s = TTF_RenderUTF8_Solid(font, text, SDL_Color{255, 255, 255, 255});
  if (s == nullptr) {
    // A face whose tables open but whose glyphs are cut off or damaged.
    ReportFile(face.fontPath,
               std::string("cannot draw text with this font: ") + TTF_GetError() + " (" + face.found.advice + ")");
    return nullptr;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(video().renderer, s);
  const int w = s->w, h = s->h;
  SDL_FreeSurface(s);
  if (t == nullptr) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  strings.textCache.push_front(CachedText{std::move(key), t, w, h, strings.frameNumber});
  return &strings.textCache.front();
}

Uint8 Scale(Uint8 value, Uint8 factor) { return static_cast<Uint8>(value * factor / 255); }

}  // namespace

void FindFont() {
  if (!face.fontPath.empty() || face.looking) return;
  // Asking fontconfig takes milliseconds that the window's creation can
  // cover: nothing else touches fontconfig meanwhile.
  face.looking = true;
  auto find = [](void*) {
    face.found = os::FindGothicFace();
    return 0;
  };
  face.finder = SDL_CreateThread(find, "font finder", nullptr);
  if (face.finder == nullptr) face.found = os::FindGothicFace();  // no threads here (a browser)
}

namespace {

void TakeFoundFont() {
  if (!face.looking) return;
  if (face.finder != nullptr) SDL_WaitThread(face.finder, nullptr);
  face.finder = nullptr;
  face.looking = false;
  face.fontPath = face.found.path;
  face.fontJapanese = face.found.japanese;
  if (face.fontPath.empty())
    Say("no installed font shows Latin letters: texts are not shown (" + face.found.advice + ")");
  else if (!face.fontJapanese)
    Say("no installed font shows Japanese: the question's buttons are labelled in English (" + face.found.advice +
        ")");
}

}  // namespace

bool OpenFont() {
  FindFont();
  TakeFoundFont();
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return false;
  return !face.fontPath.empty();
}

bool FontShowsJapanese() { return face.fontJapanese; }

void TextNewFrame() {
  ++strings.frameNumber;
  // Evict only strings that neither the frame on show nor the one before
  // uses: their textures may still be named by a draw command.
  while (strings.textCache.size() > kTextCacheSize && strings.frameNumber - strings.textCache.back().frame > 2) {
    SDL_DestroyTexture(strings.textCache.back().texture);
    strings.textCache.pop_back();
  }
}

void CloseFont() {
  TakeFoundFont();
  for (CachedText& c : strings.textCache) SDL_DestroyTexture(c.texture);
  strings.textCache.clear();
  for (auto& entry : face.fonts) TTF_CloseFont(entry.second);
  face.fonts.clear();
  if (TTF_WasInit() != 0) TTF_Quit();
}

int AddText(int x, int y, const char* text, SDL_Color colour, bool direct) {
  if (!direct && !FrameCollects()) return 0;  // not measured either
  const CachedText* c = Render(text);
  if (c == nullptr || video().renderer == nullptr) return 0;
  const SDL_Color b = direct ? SDL_Color{255, 255, 255, 255} : Brightness();
  const DrawCommand command{c->texture, SDL_Rect{x, y, c->w, c->h}, Scale(colour.r, b.r), Scale(colour.g, b.g),
                            Scale(colour.b, b.b), 255, SDL_BLENDMODE_BLEND, SDL_FLIP_NONE};
  if (!direct) {
    FrameAdd(command);
    return c->w;
  }
  SDL_SetTextureColorMod(c->texture, command.r, command.g, command.b);
  SDL_SetTextureAlphaMod(c->texture, 255);
  SDL_SetTextureBlendMode(c->texture, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(video().renderer, c->texture, nullptr, &command.dst);
  return c->w;
}

int TextWidth(const char* text) {
  TTF_Font* font = CurrentFont();
  int w = 0, h = 0;
  if (font == nullptr || TTF_SizeUTF8(font, text, &w, &h) != 0) return 0;
  return w;
}

int FontSize() { return face.fontSize; }

void SetFontSizeRaw(int size) { face.fontSize = size < 1 ? 1 : size > 256 ? 256 : size; }

void SetBold(bool on) { face.bold = on; }

bool Bold() { return face.bold; }

std::vector<std::string> WrapText(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && TextWidth(longer.c_str()) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}


}  // namespace sdl

using namespace sdl;

namespace {

SDL_Color FromCode(unsigned colour) {
  return SDL_Color{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour), 255};
}

// Formats into a fixed buffer; longer text is cut, never overrun.
void Format(char (&out)[512], const char* format, va_list args) {
  std::vsnprintf(out, sizeof out, format, args);
}

}  // namespace

void SetFontSize(int pixels) { SetFontSizeRaw(pixels); }

void SetFontThickness(int thickness) { SetBold(thickness >= 7); }

void DrawText(int x, int y, const char* text, unsigned colour) { AddText(x, y, text, FromCode(colour)); }

void DrawFormattedText(int x, int y, unsigned colour, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  Format(text, format, args);
  va_end(args);
  AddText(x, y, text, FromCode(colour));
}

int FormattedTextWidth(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  Format(text, format, args);
  va_end(args);
  return TextWidth(text);
}
