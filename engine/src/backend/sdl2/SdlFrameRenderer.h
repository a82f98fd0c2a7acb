// Draws a RenderQueue onto any SDL_Renderer (a window or an off-screen surface): the design
// area is shown whole and centred on the render target, images and fills as textured or plain
// triangle pairs so any node transform works, text fitted into its line box, clip rectangles
// as the renderer's clip. Textures and fonts are cached for the life of this object, which
// must not outlive the renderer.
#pragma once

#include "backend/sdl2/ClipStack.h"
#include "backend/sdl2/SdlImageCache.h"
#include "backend/sdl2/SdlTextCache.h"
#include "backend/sdl2/ShowAllMapping.h"
#include "eng/RenderQueue.h"

namespace eng::backend {

class SdlFrameRenderer {
 public:
  explicit SdlFrameRenderer(SDL_Renderer* renderer);

  // Draws over what the target holds (clear it first). Nothing reaches the bars around the
  // design area.
  void draw(const RenderQueue& queue, const Size& design);

 private:
  void drawImage(const DrawCommand& c, const ShowAllMapping& m);
  void drawText(const DrawCommand& c, const ShowAllMapping& m);
  // Draws the world-space quad (bl, br, tr, tl) with one colour, textured when `texture` is set
  // (uv: texture coordinates of the same corners).
  void drawQuad(const Vec2 (&quad)[4], const Color4B& color, const ShowAllMapping& m,
                SDL_Texture* texture = nullptr, const SDL_FPoint (*uv)[4] = nullptr);
  // Draws an upright textured rectangle with a plain copy; false when the quad is not one.
  bool copyAxisAligned(const SDL_Vertex (&vertices)[4], SDL_Texture* texture);
  // Sets the renderer's clip to the design area narrowed by the clip stack; false when that
  // leaves nothing to draw into.
  bool applyClip(const Size& design, const ShowAllMapping& m);

  SDL_Renderer* renderer_;
  SdlImageCache images_;
  SdlTextCache texts_;
  ClipStack clips_;
};

}  // namespace eng::backend
