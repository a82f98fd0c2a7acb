// renderToPng: one frame drawn by SDL's software renderer into a memory surface and saved as a
// PNG. Needs no display and no SDL video subsystem.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "backend/Backend.h"
#include "backend/sdl2/SdlFrameRenderer.h"
#include "backend/sdl2/SdlLibraries.h"

namespace eng::backend {
namespace {

// Larger renders are refused rather than attempted.
constexpr float kMaxSide = 16384;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// The constant false lets a bool caller report and leave in one statement; `renderSurface` ignores
// it and returns null itself.
bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// The frame drawn on a memory surface, or null with the reason.
std::unique_ptr<SDL_Surface, SurfaceDeleter> renderSurface(const RenderQueue& queue,
                                                           const Size& design, float scale,
                                                           std::string* error) {
  // Whole pixels per side: 1136 design units at scale 0.42 give 477.12, so 477.
  float width = std::round(design.width * scale), height = std::round(design.height * scale);
  // Written as a negated "all in range" so that NaN, which fails every comparison, is refused too.
  // Passing it also keeps the casts to int below within range. A side of 0.4 rounds to 0 and is
  // refused.
  if (!(width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide)) {
    fail(error, "cannot render a " + std::to_string(design.width) + " x " +
                    std::to_string(design.height) + " frame at scale " + std::to_string(scale));
    return nullptr;
  }
  if (!startSdlImageAndText(error)) return nullptr;

  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    fail(error, std::string("no surface for the frame: ") + SDL_GetError());
    return nullptr;
  }
  // The renderer draws straight into the surface's pixels without owning them. Declared after the
  // surface, it is destroyed while those pixels still exist.
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
      SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) {
    fail(error, std::string("no software renderer: ") + SDL_GetError());
    return nullptr;
  }

  // A new surface is all zero, thus transparent; clearing to opaque black gives any bars around
  // the design area a solid colour in the PNG.
  SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer.get());
  {
    // Its textures go before the renderer does.
    SdlFrameRenderer frame(renderer.get());
    frame.draw(queue, design);
    // SDL may batch draw calls, so this carries them out on the surface while the textures they
    // use still exist.
    SDL_RenderFlush(renderer.get());
  }
  return surface;
}

}  // namespace

bool renderToPng(const RenderQueue& queue, const Size& design, float scale, const std::string& path,
                 std::string* error) {
  if (path.empty()) return fail(error, "no file to write the frame to");
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface = renderSurface(queue, design, scale, error);
  if (!surface) return false;
  // The file is touched only once the frame is complete, so a failed render leaves an existing one
  // as it was.
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    return fail(error, "cannot write '" + path + "': " + IMG_GetError());
  }
  return true;
}

bool renderToPng(const RenderQueue& queue, const Size& design, float scale, std::FILE* out,
                 std::string* error) {
  if (out == nullptr) return fail(error, "no file to write the frame to");
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface = renderSurface(queue, design, scale, error);
  if (!surface) return false;
  // SDL_FALSE leaves `out` open when the stream closes; closing it stays with the caller.
  SDL_RWops* stream = SDL_RWFromFP(out, SDL_FALSE);
  if (stream == nullptr)
    return fail(error, std::string("cannot write the frame: ") + SDL_GetError());
  // The 1 hands the stream over to be closed by the save. Flushing `out` brings out write errors
  // still hidden in stdio's buffer, such as a full disk.
  if (IMG_SavePNG_RW(surface.get(), stream, 1) != 0 || std::fflush(out) != 0) {
    return fail(error, std::string("cannot write the frame: ") + IMG_GetError());
  }
  return true;
}

}  // namespace eng::backend
