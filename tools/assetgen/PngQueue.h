// Writes PNG files on worker threads: encoding the big pages is most of the generator's time,
// and each picture is independent. Painting stays on the caller's thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "assetgen/Surface.h"

namespace assetgen {

class PngQueue {
 public:
  struct Failure {
    std::string path, message;
  };

  // `workers` threads (at least one); at most twice as many pictures wait at a time.
  explicit PngQueue(int workers);
  ~PngQueue();
  PngQueue(const PngQueue&) = delete;
  PngQueue& operator=(const PngQueue&) = delete;

  // Queues `picture` to be written to `path`; blocks while the queue is full.
  void push(std::string path, Surface picture);
  // Waits until every queued picture is written; the ones that could not be.
  std::vector<Failure> finish();

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::string, Surface>> jobs_;
  std::vector<Failure> failures_;
  std::vector<std::thread> threads_;
  size_t limit_;
  int busy_ = 0;
  bool stopping_ = false;
};

}  // namespace assetgen
