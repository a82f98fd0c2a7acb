#include "backend/sdl2/SdlFrameRenderer.h"

#include <algorithm>
#include <cmath>

namespace eng::backend {
namespace {

// What stands in for an image file that cannot be loaded: loud enough to notice on screen.
constexpr Color4B kMissingImage{255, 0, 255, 255};
// Text is never rendered larger than this, however large its box on screen.
constexpr float kMaxTextPixels = 512;

SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

}  // namespace

SdlFrameRenderer::SdlFrameRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), images_(renderer), texts_(renderer) {}

void SdlFrameRenderer::draw(const RenderQueue& queue, const Size& design) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  ShowAllMapping m(design, width, height);
  if (m.scale() <= 0) return;

  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  clips_.clear();
  bool visible = applyClip(design, m);
  for (const DrawCommand& c : queue.commands()) {
    switch (c.kind) {
      case DrawCommand::Kind::PushClip:
        clips_.push(c.clip);
        visible = applyClip(design, m);
        break;
      case DrawCommand::Kind::PopClip:
        clips_.pop();
        visible = applyClip(design, m);
        break;
      case DrawCommand::Kind::Image:
        if (visible) drawImage(c, m);
        break;
      case DrawCommand::Kind::Fill:
        if (visible) drawQuad(c.quad, c.color, m);
        break;
      case DrawCommand::Kind::Text:
        if (visible) drawText(c, m);
        break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlFrameRenderer::applyClip(const Size& design, const ShowAllMapping& m) {
  Rect area{Vec2{}, design};
  if (!clips_.empty()) area = ClipStack::intersect(area, clips_.current());
  Rect target = m.toTargetRect(area);
  int left = static_cast<int>(std::lround(target.getMinX()));
  int top = static_cast<int>(std::lround(target.getMinY()));
  int right = static_cast<int>(std::lround(target.getMaxX()));
  int bottom = static_cast<int>(std::lround(target.getMaxY()));
  if (right <= left || bottom <= top) return false;
  SDL_Rect clip{left, top, right - left, bottom - top};
  SDL_RenderSetClipRect(renderer_, &clip);
  return true;
}

void SdlFrameRenderer::drawQuad(const Vec2 (&quad)[4], const Color4B& color,
                                const ShowAllMapping& m, SDL_Texture* texture,
                                const SDL_FPoint (*uv)[4]) {
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = m.toTarget(quad[i]);
    vertices[i].position = SDL_FPoint{p.x, p.y};
    vertices[i].color = toSdl(color);
    vertices[i].tex_coord = uv ? (*uv)[i] : SDL_FPoint{0, 0};
  }
  if (texture && copyAxisAligned(vertices, texture)) return;
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
}

bool SdlFrameRenderer::copyAxisAligned(const SDL_Vertex (&v)[4], SDL_Texture* texture) {
  // Most images are upright rectangles; SDL's software triangle filler leaves seams in large
  // ones (along the diagonal and near its fixed-point limits), while a plain copy is exact.
  auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  bool rect = same(v[0].position.y, v[1].position.y) && same(v[2].position.y, v[3].position.y) &&
              same(v[0].position.x, v[3].position.x) && same(v[1].position.x, v[2].position.x);
  bool uvRect =
      same(v[0].tex_coord.y, v[1].tex_coord.y) && same(v[2].tex_coord.y, v[3].tex_coord.y) &&
      same(v[0].tex_coord.x, v[3].tex_coord.x) && same(v[1].tex_coord.x, v[2].tex_coord.x);
  if (!rect || !uvRect) return false;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
  // Screen corners bottom-left (0) and top-right (2); a mirrored quad flips the copy.
  float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[3].position.y;
  float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x, t0 = v[0].tex_coord.y, t1 = v[3].tex_coord.y;
  int flip = SDL_FLIP_NONE;
  if ((x1 < x0) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
  if ((y1 < y0) != (t1 < t0)) flip |= SDL_FLIP_VERTICAL;
  SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1) * tw)),
               static_cast<int>(std::lround(std::min(t0, t1) * th)),
               static_cast<int>(std::lround(std::fabs(u1 - u0) * tw)),
               static_cast<int>(std::lround(std::fabs(t1 - t0) * th))};
  // Edges rounded on their own, so neighbours that share an edge leave no gap between them.
  int left = static_cast<int>(std::lround(std::min(x0, x1)));
  int right = static_cast<int>(std::lround(std::max(x0, x1)));
  int top = static_cast<int>(std::lround(std::min(y0, y1)));
  int bottom = static_cast<int>(std::lround(std::max(y0, y1)));
  SDL_Rect dst{left, top, right - left, bottom - top};
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return true;
  SDL_SetTextureColorMod(texture, v[0].color.r, v[0].color.g, v[0].color.b);
  SDL_SetTextureAlphaMod(texture, v[0].color.a);
  SDL_RenderCopyEx(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

void SdlFrameRenderer::drawImage(const DrawCommand& c, const ShowAllMapping& m) {
  const SdlTexture* image = images_.get(c.image);
  if (!image) {
    drawQuad(c.quad, Color4B{kMissingImage.r, kMissingImage.g, kMissingImage.b, c.color.a}, m);
    return;
  }
  // The source rectangle, kept inside the file; an empty one means the whole file.
  float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
  Rect src = c.source;
  if (src.size.width <= 0 || src.size.height <= 0) src = Rect{0, 0, w, h};
  src = ClipStack::intersect(Rect{0, 0, w, h}, src);
  if (src.size.width <= 0 || src.size.height <= 0) return;

  float left = src.getMinX() / w, right = src.getMaxX() / w;
  float top = src.getMinY() / h, bottom = src.getMaxY() / h;
  // Corners in quad order: bottom-left, bottom-right, top-right, top-left of the shown frame.
  // A rotated frame is stored turned a quarter clockwise, so its left edge runs along the top
  // of the stored rectangle and its bottom edge down the stored left side.
  const SDL_FPoint upright[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  const SDL_FPoint rotated[4] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
  drawQuad(c.quad, c.color, m, image->texture, c.rotated ? &rotated : &upright);
}

void SdlFrameRenderer::drawText(const DrawCommand& c, const ShowAllMapping& m) {
  if (c.text.empty() || c.fontSize <= 0) return;
  Vec2 across = c.quad[1] - c.quad[0];
  Vec2 up = c.quad[3] - c.quad[0];
  float boxWidth = across.length(), boxHeight = up.length();
  if (boxHeight <= 0) return;

  // Render at the size the line box has on screen, so text stays sharp under node scaling:
  // the font's line height at the requested size tells how points relate to the box.
  int designPixels = static_cast<int>(std::lround(std::min(c.fontSize, kMaxTextPixels)));
  TTF_Font* reference = texts_.font(c.font, std::max(designPixels, 1));
  if (!reference || TTF_FontHeight(reference) <= 0) return;
  float pointsPerBox =
      static_cast<float>(std::max(designPixels, 1)) / static_cast<float>(TTF_FontHeight(reference));
  float onScreen = boxHeight * m.scale() * pointsPerBox;
  int pixelSize = static_cast<int>(std::lround(std::clamp(onScreen, 1.0f, kMaxTextPixels)));
  const SdlTexture* line = texts_.line(c.text, c.font, pixelSize);
  if (!line || line->height <= 0) return;

  // Keep the line's aspect ratio: as tall as the box, left-aligned; shrunk (and centred
  // vertically) only if that would overflow the box's width.
  float height = boxHeight;
  float width = boxHeight * static_cast<float>(line->width) / static_cast<float>(line->height);
  if (boxWidth > 0 && width > boxWidth) {
    height *= boxWidth / width;
    width = boxWidth;
  }
  Vec2 upDir = up / boxHeight;
  Vec2 acrossDir = boxWidth > 0 ? across / boxWidth : Vec2{upDir.y, -upDir.x};
  Vec2 bl = c.quad[0] + upDir * ((boxHeight - height) / 2);
  Vec2 br = bl + acrossDir * width;
  const Vec2 quad[4] = {bl, br, br + upDir * height, bl + upDir * height};
  static constexpr SDL_FPoint kWhole[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  drawQuad(quad, c.color, m, line->texture, &kWhole);
}

}  // namespace eng::backend
