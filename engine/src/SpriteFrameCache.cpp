/*
 * Keeps sprite frames by name and fills them from atlas plists. Loading resolves the plist path,
 * parses it, finds and loads the image, then registers a frame for each usable row. An atlas is
 * marked as loaded under its full path only once its image is there, so a failed load can be tried
 * again. The single instance is made on first use and can be destroyed and made anew.
 */
#include <memory>

#include "SpriteFramePlist.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/SpriteFrame.h"
#include "eng/Texture.h"

namespace eng {
namespace {

std::unique_ptr<SpriteFrameCache>& holder() {
  static std::unique_ptr<SpriteFrameCache> cache;
  return cache;
}

// "ui/cards.plist" -> "cards.png"
std::string defaultImageName(const std::string& plistPath) {
  // The folder is cut off first, so a dot in a folder name is not taken for the start of the
  // extension.
  std::string name = plistPath.substr(Files::directoryOf(plistPath).size());
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + ".png";
}

// Checks the far edges only; the plist parser has already dropped rows with a negative origin.
bool insideImage(const Rect& r, const Size& image) {
  return r.getMaxX() <= image.width && r.getMaxY() <= image.height;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
  auto& cache = holder();
  if (!cache) cache = std::make_unique<SpriteFrameCache>();
  return *cache;
}

// References and frame pointers taken from the old instance must not be relied on afterwards; the
// next getInstance starts with an empty cache.
void SpriteFrameCache::destroyInstance() { holder().reset(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return load(plist, {}); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& image) {
  return load(plist, image);
}

bool SpriteFrameCache::load(const std::string& plist, const std::string& image) {
  Files& files = Files::instance();
  const std::string plistPath = files.fullPathForFilename(plist);
  if (plistPath.empty()) {
    log("SpriteFrameCache: cannot find atlas '%s'", plist.c_str());
    return false;
  }
  // Keyed by full path, so different spellings that resolve to one file load once. This returns
  // before the image argument is looked at.
  if (loadedFiles_.count(plistPath)) return true;

  AtlasPlist atlas;
  std::string error;
  if (!parseAtlasPlist(files.getStringFromFile(plistPath), plistPath, &atlas, &error)) {
    log("SpriteFrameCache: cannot read atlas '%s': %s", plistPath.c_str(), error.c_str());
    return false;
  }

  const std::string folder = Files::directoryOf(plistPath);
  std::string imagePath;
  if (!image.empty()) {
    imagePath = files.fullPathForFilename(image);
    // An image named by the caller is looked up as given first, then beside the plist.
    if (imagePath.empty()) imagePath = files.fullPathForFilename(folder + image);
  } else {
    const std::string name =
        atlas.textureFileName.empty() ? defaultImageName(plistPath) : atlas.textureFileName;
    // A name from the plist is taken relative to the plist's folder unless it starts with a slash.
    // The name is not empty here, so front is valid.
    imagePath = files.fullPathForFilename(name.front() == '/' ? name : folder + name);
  }
  Texture2D* texture =
      imagePath.empty() ? nullptr : TextureCache::getInstance().addImage(imagePath);
  if (!texture) {
    log("SpriteFrameCache: atlas '%s' has no readable image", plistPath.c_str());
    return false;
  }

  for (const AtlasFrameRow& row : atlas.frames) {
    if (!insideImage(row.stored, texture->getContentSize())) {
      log("SpriteFrameCache: skipping frame '%s' of '%s': it reaches outside the image",
          row.name.c_str(), plistPath.c_str());
      // One bad row costs only that frame; the rest of the atlas still loads.
      continue;
    }
    SpriteFrame* frame =
        SpriteFrame::create(imagePath, row.stored, row.rotated, row.offset, row.originalSize);
    if (frame) addSpriteFrame(frame, row.name);
  }
  loadedFiles_[plistPath] = true;
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame || name.empty()) return;
  frame->setName(name);
  // A name already in use now leads to the new frame, so of two atlases sharing a name the later
  // one wins.
  frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.get();
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  const std::string full = Files::instance().fullPathForFilename(plist);
  return !full.empty() && loadedFiles_.count(full) > 0;
}

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  // Without this, load would take a cleared atlas for loaded and return without restoring its
  // frames.
  loadedFiles_.clear();
}

}  // namespace eng
