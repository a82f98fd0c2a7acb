// Sprites: an image file, a rectangle of one, or a sprite frame drawn at the node's content
// size; and nine-slice sprites that stretch their middle and keep their corners.
#pragma once

#include <string>

#include "eng/Node.h"
#include "eng/SpriteFrame.h"

namespace eng {

// Anchored at its middle; the content size is the frame's untrimmed size.
class Sprite : public Node {
 public:
  // Each returns null (and logs) when the file or frame cannot be found or the file is not a
  // PNG; `rect` is in the image's pixels, y down, and must lie inside it.
  static Sprite* create();
  static Sprite* create(const std::string& file);
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);

  bool init() override;
  bool initWithFile(const std::string& file);
  bool initWithFile(const std::string& file, const Rect& rect);
  bool initWithSpriteFrame(SpriteFrame* frame);

  void setSpriteFrame(SpriteFrame* frame);
  // Keeps the current frame when the name is unknown; false then.
  bool setSpriteFrame(const std::string& frameName);
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  void setTexture(const std::string& file);
  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }

  std::string getTypeName() const override { return "Sprite"; }
  // The frame's name, or the image file's name for sprites made from a file.
  std::string getFrameName() const override;
  void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;

 private:
  RefPtr<SpriteFrame> frame_;
  std::string fileName_;
  bool flipX_ = false, flipY_ = false;
};

class Scale9Sprite : public Node {
 public:
  // Null when the file or frame cannot be found. `capInsets` is the stretchable middle in the
  // frame's pixels (y down from its top-left; the stored pixels of a trimmed frame); an empty
  // rectangle means the middle third. The corners keep their size (shrinking only when the
  // content is too small for them), the edges stretch along, the middle both ways.
  static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
  static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                 const Rect& capInsets = Rect());
  bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets, const std::string& name);

  void setPreferredSize(const Size& s) { setContentSize(s); }
  const Size& getPreferredSize() const { return getContentSize(); }
  void setCapInsets(const Rect& r) { insets_ = r; }
  const Rect& getCapInsets() const { return insets_; }

  std::string getTypeName() const override { return "Scale9Sprite"; }
  std::string getFrameName() const override { return name_; }
  void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;

 private:
  RefPtr<SpriteFrame> frame_;
  Rect insets_;
  std::string name_;
};

}  // namespace eng
