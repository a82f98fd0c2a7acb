/*
 * Runs per-frame callbacks and interval timers for targets that are identified by pointer only. In
 * each update the frame callbacks go first, in priority order, then the timers in the order they
 * were added. Callbacks may schedule and unschedule freely: while updating_ is set, removal only
 * flags an entry and new entries go at the end, and the outermost update erases and sorts
 * afterwards. Pausing is kept per target, so it holds back both kinds of callback.
 */
#include "eng/Scheduler.h"

#include <algorithm>

#include "eng/Node.h"

namespace eng {
namespace {

// Lower priority first; equal priorities keep the order they were scheduled in.
template <class Entries>
void sortByPriority(Entries& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.priority < b.priority; });
}

}  // namespace

// Removed timers are passed over, so a key unscheduled during an update can be scheduled again at
// once as a new timer. The pointer is valid only until timers_ changes.
Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) {
  for (Timer& t : timers_)
    if (!t.removed && t.target == target && t.key == key) return &t;
  return nullptr;
}

void Scheduler::schedule(Callback fn, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
  if (!fn) return;
  if (Timer* old = findTimer(key, target)) {
    // Rescheduling changes the interval but keeps the time already elapsed.
    old->fn = std::move(fn);
    old->interval = interval;
    old->repeat = repeat;
    return;
  }
  Timer t;
  t.fn = std::move(fn);
  t.target = target;
  t.key = key;
  t.interval = interval;
  t.delay = delay;
  t.repeat = repeat;
  // Without a delay the first call comes after one interval. With delay 1 and interval 0.5 the
  // calls come at about 1, 1.5 and 2 seconds.
  t.delayDone = delay <= 0;
  t.id = nextId_++;
  timers_.push_back(std::move(t));
  if (paused) paused_.insert(target);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
  if (Timer* t = findTimer(key, target)) t->removed = true;
  // Erasing during an update would shift the entries that the index loops are walking.
  if (!updating_) std::erase_if(timers_, [](const Timer& t) { return t.removed; });
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  return const_cast<Scheduler*>(this)->findTimer(key, target) != nullptr;
}

// A target has at most one live entry, so changing its priority means calling unscheduleUpdate
// first.
void Scheduler::scheduleUpdate(Callback fn, const void* target, int priority, bool paused) {
  for (UpdateEntry& u : updates_)
    if (!u.removed && u.target == target) return;  // already updating
  UpdateEntry u;
  u.fn = std::move(fn);
  u.target = target;
  u.priority = priority;
  u.id = nextId_++;
  updates_.push_back(std::move(u));
  // While updating, the list is walked by index: it is put in order once the frame is done.
  if (!updating_) sortByPriority(updates_);
  if (paused) paused_.insert(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
  for (UpdateEntry& u : updates_)
    if (u.target == target) u.removed = true;
  if (!updating_) std::erase_if(updates_, [](const UpdateEntry& u) { return u.removed; });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  for (Timer& t : timers_)
    if (t.target == target) t.removed = true;
  unscheduleUpdate(target);
  if (!updating_) std::erase_if(timers_, [](const Timer& t) { return t.removed; });
  // The pause goes too, so a later schedule for the same pointer does not start out paused by it.
  paused_.erase(target);
}

void Scheduler::pauseTarget(const void* target) { paused_.insert(target); }
void Scheduler::resumeTarget(const void* target) { paused_.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return paused_.count(target) != 0; }

void Scheduler::update(float dt) {
  dt *= timeScale_;
  // A callback may call update itself; only the outermost call may clean up, as the outer loops
  // still hold indexes.
  const bool outer = !updating_;
  updating_ = true;

  // Entries added during this pass wait for the next frame.
  const unsigned long long lastId = nextId_;
  for (size_t i = 0; i < updates_.size(); ++i) {
    if (updates_[i].removed || updates_[i].id >= lastId || paused_.count(updates_[i].target))
      continue;
    Callback fn = updates_[i].fn;  // the entry may move while fn runs
    fn(dt);
  }

  for (size_t i = 0; i < timers_.size(); ++i) {
    Timer* t = &timers_[i];
    // A paused timer gathers no time and resumes with the elapsed time it had.
    if (t->removed || t->id >= lastId || paused_.count(t->target)) continue;
    t->elapsed += dt;
    const float due = t->delayDone ? t->interval : t->delay;
    // The small margin absorbs rounding in the summed frame times: 0.9999995 counts as having
    // reached 1.
    if (t->elapsed + 1e-6f < due) continue;
    const float elapsed = t->elapsed;
    // Time beyond the due point is not carried over. With interval 0.1 and a frame of 0.35 there
    // is one call, which receives 0.35.
    t->elapsed = 0;
    t->delayDone = true;
    ++t->calls;
    // The repeat count excludes the first call: with repeat 2 the third call is the last, as 3 >
    // 2.
    const bool last = t->repeat != REPEAT_FOREVER && t->calls > t->repeat;
    // Flagged before the call, so the callback can schedule the same key anew instead of changing
    // this finished timer.
    if (last) t->removed = true;
    Callback fn = t->fn;
    fn(elapsed);
  }

  if (outer) {
    updating_ = false;
    std::erase_if(timers_, [](const Timer& t) { return t.removed; });
    std::erase_if(updates_, [](const UpdateEntry& u) { return u.removed; });
    sortByPriority(updates_);
  }
}

}  // namespace eng
