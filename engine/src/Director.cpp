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
  for (const PendingChange& c : d->changes_)
    if (c.scene) c.scene->release();
  d->changes_.clear();
  AutoreleasePool::instance().drain();
  d->events_.removeAllEventListeners();
  delete d;
  g_director = nullptr;
}

Director::Director() = default;
Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
  if (running_ || !changes_.empty()) {
    replaceScene(scene);
    return;
  }
  pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  scene->retain();
  changes_.push_back({Change::Replace, scene});
}

void Director::pushScene(Scene* scene) {
  if (!scene) return;
  scene->retain();
  changes_.push_back({Change::Push, scene});
}

void Director::popScene() { changes_.push_back({Change::Pop, nullptr}); }

void Director::applySceneChange() {
  if (changes_.empty()) return;
  std::vector<PendingChange> changes;
  changes.swap(changes_);
  // First the stack as the calls leave it, then one move from the old scene to the new top.
  std::vector<Scene*> dropped;  // each holds the reference its stack entry had
  for (const PendingChange& c : changes) {
    switch (c.change) {
      case Change::Replace:
        if (!stack_.empty()) {
          dropped.push_back(stack_.back());
          stack_.pop_back();
        }
        stack_.push_back(c.scene);
        break;
      case Change::Push:
        stack_.push_back(c.scene);
        break;
      case Change::Pop:
        if (stack_.size() <= 1) break;  // the last scene stays
        dropped.push_back(stack_.back());
        stack_.pop_back();
        break;
    }
  }
  Scene* old = running_;
  Scene* top = stack_.empty() ? nullptr : stack_.back();
  if (old != top && old && old->isRunning()) old->onExit();
  for (Scene* s : dropped) {
    if (std::find(stack_.begin(), stack_.end(), s) == stack_.end()) {
      if (s->isRunning()) s->onExit();
      s->cleanup();
    }
    s->autorelease();  // may still be on the call stack of the caller
  }
  running_ = top;
  if (top && !top->isRunning()) {
    top->onEnter();
    top->onEnterTransitionDidFinish();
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

int Director::addFrameHook(std::function<void()> hook) {
  hooks_.push_back({nextHookId_, std::move(hook)});
  return nextHookId_++;
}

void Director::removeFrameHook(int id) {
  // Only emptied here: the hooks may be running right now.
  for (FrameHook& h : hooks_) {
    if (h.id == id) h.fn = nullptr;
  }
}

void Director::step(float dt) {
  applySceneChange();
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks.swap(tasks_);
  }
  for (auto& fn : tasks) fn();
  // By index and up to the count at the start: a hook may add or remove hooks.
  const size_t hookCount = hooks_.size();
  for (size_t i = 0; i < hookCount; ++i) {
    if (!hooks_[i].fn) continue;
    std::function<void()> fn = hooks_[i].fn;  // survives the vector growing under it
    fn();
  }
  std::erase_if(hooks_, [](const FrameHook& h) { return !h.fn; });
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
