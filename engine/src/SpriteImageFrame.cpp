/*
 * Makes a sprite frame for a whole image or a rectangle of it, loading the texture through the
 * cache, and gives null when the image cannot be had or the rectangle does not fit.
 */
#include "SpriteImageFrame.h"

#include "eng/Log.h"
#include "eng/Texture.h"

namespace eng {

SpriteFrame* spriteFrameForImage(const std::string& file, const Rect* rect) {
  Texture2D* texture = TextureCache::getInstance().addImage(file);
  if (!texture) return nullptr;
  const Size& pixels = texture->getContentSize();
  if (!rect) return SpriteFrame::create(texture->getPath(), Rect(Vec2(), pixels));
  // Edges may touch the border: in an image 64 wide, x 32 with width 32 fits, while width 33 is
  // refused.
  if (rect->origin.x < 0 || rect->origin.y < 0 || !(rect->size.width > 0) ||
      !(rect->size.height > 0) || rect->getMaxX() > pixels.width ||
      rect->getMaxY() > pixels.height) {
    log("Sprite: rectangle {%g,%g,%g,%g} is not inside '%s' (%gx%g)", rect->origin.x,
        rect->origin.y, rect->size.width, rect->size.height, file.c_str(), pixels.width,
        pixels.height);
    return nullptr;
  }
  return SpriteFrame::create(texture->getPath(), *rect);
}

}  // namespace eng
