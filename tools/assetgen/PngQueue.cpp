/*
 * Pictures pass from push through a bounded queue to a fixed set of threads running work, and
 * failures come back through finish. One mutex guards the shared state. One condition variable
 * serves all the waits, hence notify_all at each change.
 */
#include "assetgen/PngQueue.h"

#include <SDL_image.h>

#include <algorithm>

namespace assetgen {

PngQueue::PngQueue(int workers) : limit_(2 * static_cast<size_t>(std::max(workers, 1))) {
  for (int i = 0; i < std::max(workers, 1); ++i) threads_.emplace_back([this] { work(); });
}

PngQueue::~PngQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // Workers leave only once the queue is empty, so pictures still waiting are written before the
  // joins return.
  for (std::thread& t : threads_) t.join();
}

void PngQueue::push(std::string path, Surface picture) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.size() < limit_; });
  jobs_.emplace_back(std::move(path), std::move(picture));
  changed_.notify_all();
}

std::vector<PngQueue::Failure> PngQueue::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
  return std::exchange(failures_, {});
}

void PngQueue::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping with nothing left
    auto [path, picture] = std::move(jobs_.front());
    jobs_.pop_front();
    // Counted before the lock is released, so finish cannot take an empty queue for finished work
    // while this picture is still being written.
    ++busy_;
    changed_.notify_all();
    lock.unlock();
    const bool written = IMG_SavePNG(picture.get(), path.c_str()) == 0;
    Failure failure{path, written ? "" : "cannot write '" + path + "': " + IMG_GetError()};
    picture.reset();
    lock.lock();
    if (!written) failures_.push_back(std::move(failure));
    --busy_;
    changed_.notify_all();
  }
}

}  // namespace assetgen
