/*
 * Counts references to heap objects and keeps autoreleased ones in one shared pool until drain
 * releases each entry once.
 */
#include "eng/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::release() {
  assert(refCount_ > 0);
  if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::instance().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::instance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::drain() {
  std::vector<Ref*> now;
  // The list is emptied before the releases: a destructor may autorelease again, and such objects
  // then wait for the next drain.
  now.swap(objects_);
  for (Ref* r : now) r->release();
}

bool AutoreleasePool::contains(const Ref* r) const {
  return std::find(objects_.begin(), objects_.end(), r) != objects_.end();
}

}  // namespace eng
