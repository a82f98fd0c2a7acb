/*
 * Runs a list of actions one after another (Sequence) or side by side (Spawn) as a single action.
 * advance() passes frame time to the children and returns what they did not need, so that time can
 * go to the next action. childRunning_ and running_ mark children that were started and not yet
 * stopped, which pairs starts with stops. A run count that changes during a child's step means a
 * callback stopped or restarted the whole, and the step must end there.
 */
#include "eng/ActionComposite.h"

#include <algorithm>

#include "eng/Log.h"

namespace eng {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  if (actions.empty()) {
    log("Sequence: refused an empty list");
    return false;
  }
  float total = 0;
  for (size_t i = 0; i < actions.size(); ++i) {
    if (!actions[i]) {
      log("Sequence: action %zu of %zu is null", i + 1, actions.size());
      return false;
    }
    total += actions[i]->getDuration();
  }
  actions_.assign(actions.begin(), actions.end());
  return setDuration(total);
}

void Sequence::startWithTarget(Node* target) {
  // A restart in mid-run stops the current child first, while current_ still points at it.
  if (childRunning_) actions_[current_]->stop();
  FiniteTimeAction::startWithTarget(target);
  current_ = 0;
  actions_[0]->startWithTarget(target);
  childRunning_ = true;
}

void Sequence::stop() {
  if (childRunning_) {
    // Cleared before the call, so a nested stop() does not stop the child twice.
    childRunning_ = false;
    actions_[current_]->stop();
  }
  FiniteTimeAction::stop();
}

// One step can cross several children. With children of 0.5 s and 1 s, a first step of 0.7 s
// finishes the first, which returns 0.2; the second starts and uses that 0.2, and the result is 0.
float Sequence::advance(float dt) {
  dt = dt > 0 ? dt : 0;
  if (done_ || !target_) return dt;
  const unsigned run = runCount();
  while (true) {
    FiniteTimeAction* child = actions_[current_].get();
    dt = child->advance(dt);
    // From here current_ and childRunning_ belong to the new state, so they must not be touched.
    if (runCount() != run) return 0;  // a callback in the child stopped or restarted us
    if (!child->isDone()) return 0;
    childRunning_ = false;
    child->stop();
    if (++current_ == actions_.size()) break;
    // The next action starts at once and gets the time the last one did not need.
    actions_[current_]->startWithTarget(target_);
    childRunning_ = true;
  }
  done_ = true;
  // Brings the index back from one past the end to a valid child.
  current_ = actions_.size() - 1;
  return dt;
}

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (const auto& a : actions_) copies.push_back(a->clone());
  return create(copies);
}

Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
    FiniteTimeAction* r = (*it)->reverse();  // logs when there is none
    // One child without a reverse leaves the whole sequence without one.
    if (!r) return nullptr;
    reversed.push_back(r);
  }
  return create(reversed);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  if (actions.empty()) {
    log("Spawn: refused an empty list");
    return false;
  }
  float longest = 0;
  for (size_t i = 0; i < actions.size(); ++i) {
    if (!actions[i]) {
      log("Spawn: action %zu of %zu is null", i + 1, actions.size());
      return false;
    }
    // The children share the same time, so the longest sets the duration.
    longest = std::max(longest, actions[i]->getDuration());
  }
  actions_.assign(actions.begin(), actions.end());
  running_.assign(actions.size(), false);
  return setDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (running_[i]) actions_[i]->stop();
  FiniteTimeAction::startWithTarget(target);
  for (size_t i = 0; i < actions_.size(); ++i) {
    actions_[i]->startWithTarget(target);
    running_[i] = true;
  }
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!running_[i]) continue;
    running_[i] = false;
    actions_[i]->stop();
  }
  FiniteTimeAction::stop();
}

// Children of 1 s and 0.4 s given a first step of 1.2 s return 0.2 and 0.8. The smaller rest, 0.2,
// is the time left after the whole spawn ended.
float Spawn::advance(float dt) {
  dt = dt > 0 ? dt : 0;
  if (done_ || !target_) return dt;
  const unsigned run = runCount();
  bool allDone = true;
  float left = dt;  // what the longest of the actions finishing now did not need
  for (size_t i = 0; i < actions_.size(); ++i) {
    // Children that finished in an earlier frame take no part, neither in allDone nor in the time
    // left.
    if (!running_[i]) continue;
    FiniteTimeAction* child = actions_[i].get();
    const float rest = child->advance(dt);
    if (runCount() != run) return 0;  // a callback in the child stopped or restarted us
    if (!child->isDone()) {
      allDone = false;
      continue;
    }
    // Cleared before stop() for the same reason as in Spawn::stop().
    running_[i] = false;
    child->stop();
    left = std::min(left, rest);
  }
  // While one child still runs, it has used the whole step, so nothing is left to pass on.
  if (!allDone) return 0;
  done_ = true;
  return left;
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (const auto& a : actions_) copies.push_back(a->clone());
  return create(copies);
}

}  // namespace eng
