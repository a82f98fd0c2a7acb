// The create-and-initialise pattern for classes with several init functions: a new T is
// handed to `init`; on success it is returned autoreleased, otherwise deleted and null.
#pragma once

namespace eng {

template <class T, class Init>
T* createWithInit(Init&& init) {
  T* obj = new T();
  if (init(obj)) {
    obj->autorelease();
    return obj;
  }
  delete obj;
  return nullptr;
}

}  // namespace eng
