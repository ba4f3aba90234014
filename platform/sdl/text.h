// Text in the default font, for the frame and the overlays.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace sdl {

void FindFont();  // starts looking the gothic face up, in the background
bool OpenFont();  // waits for the face; false when there is none
void CloseFont();
bool FontShowsJapanese();  // after OpenFont

void TextNewFrame();  // BeginFrame: lets the text cache evict
// Adds text at the current font settings to the frame, multiplied by the
// SetBrightness factors; direct text is drawn at once, as given, outside the
// frame (the question's own). Returns the width in pixels.
int AddText(int x, int y, const char* text, SDL_Color colour, bool direct = false);
int TextWidth(const char* text);
// Splits text at its spaces into lines no wider than `width` at the current
// font settings (a word wider than that has a line of its own).
std::vector<std::string> WrapText(const std::string& text, int width);
int FontSize();
void SetFontSizeRaw(int size);
void SetBold(bool bold);
bool Bold();

}  // namespace sdl
