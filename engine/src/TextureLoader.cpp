/*
 * Runs one worker that takes paths from queue_ and leaves results in finished_, both guarded by
 * mutex_. The file is read with the lock released, so submitting and collecting do not wait for
 * the disk.
 */
#include "TextureLoader.h"

#include <utility>

#include "eng/Texture.h"

namespace eng {

TextureLoader::~TextureLoader() {
  {
    // Setting the flag under the lock keeps it from falling between the worker's test and its
    // sleep, where the wake would be lost.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void TextureLoader::submit(unsigned long long id, const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.emplace_back(id, path);
  }
  // worker_ is outside the lock, so submit() must not be called from two threads at once.
  if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  wake_.notify_one();
}

void TextureLoader::finishNow(TextureLoadResult result) {
  std::lock_guard<std::mutex> lock(mutex_);
  finished_.push_back(std::move(result));
}

std::vector<TextureLoadResult> TextureLoader::takeFinished() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<TextureLoadResult> out;
  out.swap(finished_);
  return out;
}

bool TextureLoader::idle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.empty() && reading_ == 0 && finished_.empty();
}

void TextureLoader::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    auto [id, path] = std::move(queue_.front());
    queue_.pop_front();
    // Counted before unlocking, so idle() stays false while a path is in neither list.
    ++reading_;
    lock.unlock();

    TextureLoadResult result;
    result.id = id;
    result.path = path;
    result.ok = readPngSize(path, &result.pixels);
    if (!result.ok) result.error = "not a readable PNG";

    lock.lock();
    --reading_;
    finished_.push_back(std::move(result));
  }
}

}  // namespace eng
