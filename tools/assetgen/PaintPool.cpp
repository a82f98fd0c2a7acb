/*
 * Worker threads take job numbers from one shared counter and write to the slot of the same
 * number, so results need no lock. Each thread first makes its own painter, and one that cannot
 * leaves without taking a job. The number of working painters is read after the joins, to fail
 * every job when there were none.
 */
#include "assetgen/PaintPool.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace assetgen {

bool PaintPool::Log::check(bool ok, const std::string& error) {
  if (!ok) {
    ++problems;
    note("assetgen: " + error);
  }
  return ok;
}

std::vector<PaintPool::Outcome> PaintPool::run(const PlaceholderPainter& source,
                                               const std::vector<Job>& jobs, int threads) {
  std::vector<Outcome> outcomes(jobs.size());
  std::atomic<size_t> next{0};
  std::atomic<int> painting{0};
  std::string refusal;
  std::mutex refusalLock;
  auto work = [&] {
    std::string error;
    std::unique_ptr<PlaceholderPainter> painter = source.another(&error);
    if (!painter) {
      std::lock_guard<std::mutex> hold(refusalLock);
      refusal = error;
      return;
    }
    ++painting;
    for (size_t i = next++; i < jobs.size(); i = next++)
      outcomes[i].ok = jobs[i](*painter, outcomes[i].log);
  };
  std::vector<std::thread> pool;
  // At least one thread, and no more than there are jobs: 8 threads for 3 jobs gives 3.
  const int count = std::clamp(threads, 1, static_cast<int>(std::max<size_t>(jobs.size(), 1)));
  for (int t = 0; t < count; ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  if (painting == 0)
    for (Outcome& o : outcomes) o.ok = o.log.check(false, "no painter: " + refusal);
  return outcomes;
}

}  // namespace assetgen
