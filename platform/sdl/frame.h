// The frame being composed, and the one on show.
#pragma once

#include <SDL.h>

#include <vector>

namespace sdl {

struct DrawCommand {
  SDL_Texture* texture;
  SDL_Rect dst;
  Uint8 r, g, b, a;  // colour and alpha modulation
  SDL_BlendMode blend;
  SDL_RendererFlip flip;
  bool operator==(const DrawCommand& other) const;
};
void FrameBegin();  // BeginFrame: an empty black frame
// Whether the frame being played is shown (the pacing's word): else drawing
// adds nothing and costs nothing, neither pictures nor text.
bool FrameCollects();
void FrameAdd(const DrawCommand& command);
// Draws the composed frame into the window's back buffer, unless it equals
// the one already on show and no overlay is up: true when there is something
// new to present (the overlays then draw over it).
bool FrameDraw(bool overlay);
// Draws the frame on show to the current render target (the question draws
// over it).
void RenderShownFrame();
// Textures were released: the frame on show may name them, and the window
// must be redrawn at the next show.
void FrameInvalidate();
// The window must be redrawn at the next show (exposed, resized, drawn over).
void FrameRepaint();
void FrameForget();  // shutdown: drop both lists
// Renders the frame being composed offscreen and reads it back, ARGB8888,
// width x height. For tests of the drawing.
bool ReadComposedFrame(std::vector<Uint32>& pixels);

}  // namespace sdl
