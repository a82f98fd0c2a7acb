// Intrusive reference counting with an autorelease pool drained once per frame.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain() { ++refCount_; }
  // Deletes the object when the count reaches zero.
  void release();
  // Hands one reference to the pool; it is released when the frame ends.
  Ref* autorelease();
  unsigned getReferenceCount() const { return refCount_; }

 protected:
  Ref() = default;

 private:
  unsigned refCount_ = 1;
};

class AutoreleasePool {
 public:
  static AutoreleasePool& instance();
  void add(Ref* r) { objects_.push_back(r); }
  // Releases everything added so far (objects added while draining wait for the next drain).
  void drain();
  bool contains(const Ref* r) const;
  size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
};

// Owning pointer for members that must keep a node alive.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit like a raw pointer
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~RefPtr() { if (p_) p_->release(); }
  RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
  void reset(T* p = nullptr) { *this = RefPtr(p); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const T* o) const { return p_ == o; }

 private:
  T* p_ = nullptr;
};

// The create-and-initialise pattern: a new object whose init(args...) succeeds is returned
// autoreleased; one whose init fails is deleted and null is returned.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  T* obj = new T();
  if (obj->init(std::forward<Args>(args)...)) {
    obj->autorelease();
    return obj;
  }
  delete obj;
  return nullptr;
}

}  // namespace eng
