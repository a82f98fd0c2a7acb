// A named rectangle of an image file (one frame of an atlas, or a whole image), and the cache
// of frames registered from atlases.
#pragma once

#include <map>
#include <string>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class SpriteFrame : public Ref {
 public:
  // `image`: resolved path of the image file; `rect`: where the frame's pixels are stored in it
  // (y down from the top-left; when `rotated` they are stored turned 90° clockwise, as texture
  // packers do, so the rectangle is as tall as the frame is wide). `offset`: how far the centre
  // of the stored (trimmed) pixels sits from the centre of the untrimmed frame (y up);
  // `originalSize`: the untrimmed frame, the stored size (turned back upright) when empty.
  // Null when the path is empty or the rectangle is empty or negative.
  static SpriteFrame* create(const std::string& image, const Rect& rect, bool rotated = false,
                             const Vec2& offset = Vec2(), const Size& originalSize = Size());
  bool init(const std::string& image, const Rect& rect, bool rotated, const Vec2& offset,
            const Size& originalSize);

  const std::string& getImagePath() const { return image_; }
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Vec2& getOffset() const { return offset_; }
  // The size the frame shows at (untrimmed).
  const Size& getOriginalSize() const { return originalSize_; }
  // The stored pixels' size turned upright (the rectangle's size with width and height swapped
  // when rotated).
  Size getTrimmedSize() const;
  // The frame's name in the cache, when it came from one.
  const std::string& getName() const { return name_; }
  void setName(const std::string& n) { name_ = n; }

 private:
  std::string image_, name_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

class SpriteFrameCache {
 public:
  static SpriteFrameCache& getInstance();
  static void destroyInstance();

  // Registers every frame of an XML plist atlas (format 2: "frames" and "metadata"), the image
  // being the png named by the plist's metadata or, failing that, the plist's name with
  // ".png", in the plist's folder. Rows that cannot be read, or that reach outside the image,
  // are skipped and logged. False (and logged) when the plist cannot be found or parsed or its
  // image is not a readable PNG. A frame name already registered takes the new frame.
  bool addSpriteFramesWithFile(const std::string& plist);
  // The same with the image named by the caller: resolved through the search paths, else in
  // the plist's folder.
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& image);
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // Null when no frame has that name.
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
  void removeSpriteFrames();
  size_t size() const { return frames_.size(); }

 private:
  // `image` empty: the one the plist names.
  bool load(const std::string& plist, const std::string& image);

  std::map<std::string, RefPtr<SpriteFrame>> frames_;
  std::map<std::string, bool> loadedFiles_;
};

}  // namespace eng
