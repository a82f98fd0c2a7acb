// Image files known to the engine by their pixel size, and the texture cache with its
// asynchronous loads. The headless backend reads only the PNG header; pixels are decoded
// where a frame is drawn.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class TextureLoader;

class Texture2D : public Ref {
 public:
  // Null when the path is empty or the size is not positive.
  static Texture2D* create(const std::string& path, const Size& pixels);
  bool init(const std::string& path, const Size& pixels);
  const std::string& getPath() const { return path_; }
  const Size& getContentSize() const { return size_; }

 private:
  std::string path_;
  Size size_;
};

// Used from the engine thread only; the worker thread of the asynchronous loads reads files
// and touches no texture or node.
class TextureCache {
 public:
  static TextureCache& getInstance();
  // Drops every texture and stops the worker thread (loads not yet handed over are dropped).
  static void destroyInstance();
  ~TextureCache();

  // Loads at once; null when the file cannot be found or is not a PNG. Textures are keyed by
  // the file's resolved path.
  Texture2D* addImage(const std::string& file);
  // Loads on a worker thread; `done` runs on the engine thread on a later frame with the
  // texture (null when it failed). Completions arrive in the order the loads finish; a
  // texture already cached completes on the next frame.
  void addImageAsync(const std::string& file, std::function<void(Texture2D*)> done);
  Texture2D* getTextureForKey(const std::string& file) const;
  void removeAllTextures();
  // Asynchronous loads whose completion has not run yet.
  size_t getPendingAsyncCount() const { return callbacks_.size(); }

 private:
  TextureCache();
  // Makes sure a delivery task waits in the director's queue.
  void ensureDelivery();
  void deliver();

  std::map<std::string, RefPtr<Texture2D>> textures_;
  std::unique_ptr<TextureLoader> loader_;
  std::map<unsigned long long, std::function<void(Texture2D*)>> callbacks_;
  unsigned long long nextLoad_ = 0;
  // Alive while a delivery task waits in the director's queue (the task owns it).
  std::weak_ptr<int> deliveryTicket_;
};

// The pixel size of a PNG file (the path used as given) read from its header; false when it
// cannot be read or is not a PNG. `pixels` may be null to only check.
bool readPngSize(const std::string& path, Size* pixels);

}  // namespace eng
