/*
 * Keeps one texture per resolved path and loads it either at once or through a worker thread. An
 * asynchronous load files its callback under a new id, passes the id to the loader and schedules a
 * task on the engine thread. That task collects the finished results, fills the cache and then
 * runs the callbacks. The maps and the delivery ticket have no lock, so these methods belong on
 * the engine thread.
 */
#include <utility>
#include <vector>

#include "TextureLoader.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Texture.h"

namespace eng {
namespace {

std::unique_ptr<TextureCache>& holder() {
  // Destroyed at exit, which joins the worker thread.
  static std::unique_ptr<TextureCache> cache;
  return cache;
}

}  // namespace

TextureCache::TextureCache() : loader_(std::make_unique<TextureLoader>()) {}

TextureCache::~TextureCache() = default;

TextureCache& TextureCache::getInstance() {
  auto& cache = holder();
  if (!cache) cache.reset(new TextureCache());
  return *cache;
}

void TextureCache::destroyInstance() { holder().reset(); }

Texture2D* TextureCache::addImage(const std::string& file) {
  const std::string full = Files::instance().fullPathForFilename(file);
  if (full.empty()) {
    log("TextureCache: cannot find image '%s'", file.c_str());
    return nullptr;
  }
  if (auto it = textures_.find(full); it != textures_.end()) return it->second.get();
  Size pixels;
  if (!readPngSize(full, &pixels)) {
    log("TextureCache: '%s' is not a readable PNG", full.c_str());
    return nullptr;
  }
  Texture2D* texture = Texture2D::create(full, pixels);
  textures_[full] = texture;
  return texture;
}

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture2D*)> done) {
  const unsigned long long id = ++nextLoad_;
  callbacks_[id] = std::move(done);
  const std::string full = Files::instance().fullPathForFilename(file);
  if (full.empty()) {
    // Answers known at once join the finished list too, so callbacks are run from deliver() alone.
    loader_->finishNow({id, file, false, Size(), "cannot find image"});
  } else if (auto it = textures_.find(full); it != textures_.end()) {
    loader_->finishNow({id, full, true, it->second->getContentSize(), {}});
  } else {
    loader_->submit(id, full);
  }
  ensureDelivery();
}

void TextureCache::ensureDelivery() {
  // A live ticket means a task is already waiting, so several loads share one delivery.
  if (!deliveryTicket_.expired()) return;
  auto ticket = std::make_shared<int>(0);
  // Only a weak reference is kept here. If the director drops the task, the ticket expires with it
  // and the next load can schedule another.
  deliveryTicket_ = ticket;
  // The task may outlive this cache (destroyInstance) or be dropped with the director; it
  // delivers only while it is the ticket of the cache that exists then.
  Director::getInstance()->runOnEngineThread([ticket] {
    TextureCache* cache = holder().get();
    if (cache && cache->deliveryTicket_.lock() == ticket) cache->deliver();
  });
}

void TextureCache::deliver() {
  // Must come before ensureDelivery() below: the running task still holds the ticket, which would
  // otherwise count as a waiting task and leave later results undelivered.
  deliveryTicket_.reset();
  // The references keep each texture alive for its callback, even if an earlier callback empties
  // the cache.
  std::vector<std::pair<std::function<void(Texture2D*)>, RefPtr<Texture2D>>> ready;
  for (TextureLoadResult& r : loader_->takeFinished()) {
    auto cb = callbacks_.find(r.id);
    if (cb == callbacks_.end()) continue;
    RefPtr<Texture2D> texture;
    if (!r.ok) {
      log("TextureCache: cannot load '%s' (%s)", r.path.c_str(), r.error.c_str());
    } else if (auto it = textures_.find(r.path); it != textures_.end()) {
      // Two loads of one path may both be read before delivery; the second shares the texture made
      // for the first.
      texture = it->second;
    } else {
      texture = Texture2D::create(r.path, r.pixels);
      textures_[r.path] = texture;
    }
    ready.emplace_back(std::move(cb->second), std::move(texture));
    callbacks_.erase(cb);
  }
  // Unfinished reads need a further task, so delivery is rescheduled until the loader is idle.
  if (!loader_->idle()) ensureDelivery();
  // The callbacks may start loads or even destroy the cache: nothing below touches members.
  for (auto& [done, texture] : ready)
    if (done) done(texture.get());
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
  auto it = textures_.find(file);
  // Keys are resolved paths, so a full path is found by the first lookup and other names need
  // resolving.
  if (it == textures_.end()) it = textures_.find(Files::instance().fullPathForFilename(file));
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace eng
