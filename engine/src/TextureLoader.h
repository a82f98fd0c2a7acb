// The worker thread behind TextureCache::addImageAsync: reads PNG headers off the engine
// thread and keeps the results, in the order they finished, until the engine thread takes
// them. It touches no Ref, node or singleton, and logs nothing (the engine thread does).
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "eng/Types.h"

namespace eng {

struct TextureLoadResult {
  unsigned long long id = 0;
  std::string path;  // resolved path, or the name as given when it could not be resolved
  bool ok = false;
  Size pixels;
  std::string error;  // why it failed
};

class TextureLoader {
 public:
  TextureLoader() = default;
  // Stops the worker after the file it is reading; queued loads are dropped.
  ~TextureLoader();
  TextureLoader(const TextureLoader&) = delete;
  TextureLoader& operator=(const TextureLoader&) = delete;

  // Queues `path` (resolved) for reading on the worker thread, started on first use.
  void submit(unsigned long long id, const std::string& path);
  // Adds a result known at once (already cached, or not found) to the finished ones.
  void finishNow(TextureLoadResult result);
  // The results finished so far, oldest first; they are handed over once.
  std::vector<TextureLoadResult> takeFinished();
  // True when nothing is queued, being read, or finished and not taken.
  bool idle() const;

 private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<unsigned long long, std::string>> queue_;
  std::vector<TextureLoadResult> finished_;
  size_t reading_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace eng
