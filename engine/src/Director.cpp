#include "eng/Director.h"

#include <algorithm>

#include "eng/RenderQueue.h"
#include "eng/Scene.h"

namespace eng {
namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
  if (!g_director) g_director = new Director();
  return g_director;
}

void Director::destroyInstance() {
  if (!g_director) return;
  Director* d = g_director;
  if (d->running_ && d->running_->isRunning()) d->running_->onExit();
  for (Scene* s : d->stack_) {
    s->cleanup();
    s->release();
  }
  d->stack_.clear();
  d->running_ = nullptr;
  if (d->next_) d->next_->release();
  d->next_ = nullptr;
  AutoreleasePool::instance().drain();
  d->events_.removeAllEventListeners();
  delete d;
  g_director = nullptr;
}

Director::Director() = default;
Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
  if (running_ || next_) {
    replaceScene(scene);
    return;
  }
  pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  scene->retain();
  if (next_) next_->release();
  next_ = scene;
  change_ = stack_.empty() ? Change::Push : Change::Replace;
}

void Director::pushScene(Scene* scene) {
  if (!scene) return;
  scene->retain();
  if (next_) next_->release();
  next_ = scene;
  change_ = Change::Push;
}

void Director::popScene() {
  if (stack_.size() <= 1 && !next_) return;
  if (next_) next_->release();
  next_ = nullptr;
  change_ = Change::Pop;
}

void Director::setRunning(Scene* s) {
  running_ = s;
  if (s && !s->isRunning()) {
    s->onEnter();
    s->onEnterTransitionDidFinish();
  }
}

void Director::applySceneChange() {
  const Change change = change_;
  change_ = Change::None;
  Scene* next = next_;
  next_ = nullptr;
  switch (change) {
    case Change::None:
      return;
    case Change::Replace:
    case Change::Pop: {
      if (!stack_.empty()) {
        Scene* old = stack_.back();
        stack_.pop_back();
        if (old->isRunning()) old->onExit();
        old->cleanup();
        old->retain();
        old->autorelease();  // may still be on the call stack of the caller
        old->release();
      }
      if (change == Change::Replace && next) {
        stack_.push_back(next);  // takes the reference retained at request
        setRunning(next);
      } else {
        running_ = nullptr;
        if (!stack_.empty()) setRunning(stack_.back());
      }
      return;
    }
    case Change::Push:
      if (running_ && running_->isRunning()) running_->onExit();
      stack_.push_back(next);
      setRunning(next);
      return;
  }
}

void Director::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
  design_ = Size(w, h);
  policy_ = policy;
}

void Director::setFrameSize(float w, float h) { frame_ = Size(w, h); }

Size Director::getVisibleSize() const {
  if (policy_ != ResolutionPolicy::NO_BORDER || frame_.width <= 0 || frame_.height <= 0)
    return design_;
  // No border: the design area is scaled to cover the frame, so part of it is cut off.
  const float scale = std::max(frame_.width / design_.width, frame_.height / design_.height);
  return Size(frame_.width / scale, frame_.height / scale);
}

Vec2 Director::getVisibleOrigin() const {
  const Size v = getVisibleSize();
  return Vec2((design_.width - v.width) / 2, (design_.height - v.height) / 2);
}

void Director::runOnEngineThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(tasksMutex_);
  tasks_.push_back(std::move(fn));
}

void Director::step(float dt) {
  applySceneChange();
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks.swap(tasks_);
  }
  for (auto& fn : tasks) fn();
  if (!paused_) {
    actions_.update(dt);
    scheduler_.update(dt);
  }
  ++frames_;
  time_ += dt;
  AutoreleasePool::instance().drain();
}

void Director::render(RenderQueue& queue) {
  queue.clear();
  if (running_) running_->visit(queue, AffineTransform::IDENTITY, 255);
}

}  // namespace eng
