/*
 * Hands filled buffers from one thread to the other under a single mutex: post moves a batch to
 * the back of full_ and refills its caller from spares_, and takeAll swaps full_ out and stocks
 * spares_ again.
 */
#include "net/PacketInbox.h"

#include <cstring>
#include <iterator>
#include <utility>

void PacketInbox::post(Batch& batch, std::size_t room) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (batch.size > 0) {
      Batch* last = full_.empty() ? nullptr : &full_.back();
      // A last batch of 65536 bytes filled to 64000 has 1536 left, so 1000 more are copied in,
      // while 2000 move with their own buffer.
      if (batch.size < kCopyBelow && last && last->bytes.size() - last->size >= batch.size) {
        std::memcpy(last->bytes.data() + last->size, batch.bytes.data(), batch.size);
        last->size += batch.size;
      } else {
        full_.push_back(std::move(batch));
        batch = Batch();
        if (!spares_.empty()) {
          batch = std::move(spares_.back());
          spares_.pop_back();
        }
      }
    }
  }
  // A spare still carries the size of its last use.
  batch.size = 0;
  // Only a batch that is new (no spare was left) has to be made; outside the lock.
  if (batch.bytes.size() < room) batch.bytes.resize(room);
}

void PacketInbox::takeAll(std::vector<Batch>& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Batch& walked : out) {
    if (spares_.size() >= kMaxSpares) break;
    spares_.push_back(std::move(walked));
  }
  out.clear();
  out.swap(full_);
}
