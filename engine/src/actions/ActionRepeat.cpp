/*
 * Runs one inner action a set number of times (Repeat) or without end (RepeatForever), restarting
 * it within the same frame when time is left. innerRunning_ tells whether the inner action needs a
 * stop. The run count, compared around each inner step, shows when a callback stopped or restarted
 * the repeat.
 */
#include "eng/ActionRepeat.h"

#include "eng/Log.h"

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    log("Repeat: refused a null action");
    return false;
  }
  if (times == 0) {
    log("Repeat: refused 0 times");
    return false;
  }
  inner_.reset(action);
  times_ = times;
  return setDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
  // A restart ends the pass in progress before the new one begins.
  if (innerRunning_) inner_->stop();
  FiniteTimeAction::startWithTarget(target);
  completed_ = 0;
  inner_->startWithTarget(target);
  innerRunning_ = true;
}

void Repeat::stop() {
  if (innerRunning_) {
    innerRunning_ = false;
    inner_->stop();
  }
  FiniteTimeAction::stop();
}

// With an inner action of 0.5 s and 3 times, a first step of 1.2 s completes two passes and gives
// the remaining 0.2 s to the third. An inner action of no duration runs all its passes in one
// step, and times_ ends the loop.
float Repeat::advance(float dt) {
  dt = dt > 0 ? dt : 0;
  if (done_ || !target_) return dt;
  const unsigned run = runCount();
  while (true) {
    dt = inner_->advance(dt);
    // completed_ and innerRunning_ may already describe another run, so they are left alone.
    if (runCount() != run) return 0;  // a callback in the action stopped or restarted us
    if (!inner_->isDone()) return 0;
    innerRunning_ = false;
    inner_->stop();
    if (++completed_ == times_) break;
    inner_->startWithTarget(target_);
    innerRunning_ = true;
  }
  done_ = true;
  return dt;
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
  FiniteTimeAction* r = inner_->reverse();
  // No reverse of the inner action means no reverse of the repeat.
  return r ? create(r, times_) : nullptr;
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
  if (!action) {
    log("RepeatForever: refused a null action");
    return false;
  }
  inner_.reset(action);
  return true;
}

void RepeatForever::startWithTarget(Node* target) {
  if (innerRunning_) inner_->stop();
  Action::startWithTarget(target);
  // This start goes straight to Action, so the run count is raised here, as in stop() below.
  ++runs_;
  inner_->startWithTarget(target);
  innerRunning_ = true;
}

void RepeatForever::stop() {
  if (innerRunning_) {
    innerRunning_ = false;
    inner_->stop();
  }
  Action::stop();
  ++runs_;
}

// With an inner action of 0.2 s, a first step of 0.5 s completes two passes and puts 0.1 s into a
// third.
void RepeatForever::step(float dt) {
  dt = dt > 0 ? dt : 0;
  if (!target_) return;
  const unsigned run = runs_;
  while (true) {
    // Kept to see whether the pass used any time at all.
    const float given = dt;
    dt = inner_->advance(given);
    if (runs_ != run) return;  // a callback in the action stopped or restarted us
    if (!inner_->isDone()) return;
    // innerRunning_ stays true, since the next pass starts right after this stop.
    inner_->stop();
    // The next pass starts at once, so a frame animation shows its first frame on time.
    inner_->startWithTarget(target_);
    // A pass that took none of the frame's time would loop for ever: one per frame.
    if (dt >= given) return;
  }
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
  FiniteTimeAction* r = inner_->reverse();
  return r ? create(r) : nullptr;
}

}  // namespace eng
