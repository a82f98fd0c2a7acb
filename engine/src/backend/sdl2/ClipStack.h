// The nested clip rectangles of one frame, in world space: each push narrows the drawable area
// to its intersection with the enclosing clips, each pop restores the enclosing one.
#pragma once

#include <vector>

#include "eng/Types.h"

namespace eng::backend {

class ClipStack {
 public:
  void push(const Rect& worldRect);
  // A pop without a matching push is ignored.
  void pop();
  void clear() { stack_.clear(); }
  bool empty() const { return stack_.empty(); }
  // The intersection of every pushed rectangle; only meaningful when not empty.
  const Rect& current() const { return stack_.back(); }

  // The overlap of two rectangles; zero-sized (at a's origin) when they do not overlap.
  static Rect intersect(const Rect& a, const Rect& b);

 private:
  std::vector<Rect> stack_;
};

}  // namespace eng::backend
