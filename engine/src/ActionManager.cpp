/*
 * Runs actions on nodes: a map keyed by target holds each target's paused flag and its list of
 * actions, and update() steps them. The manager holds one reference for each listed action, taken
 * in addAction() and given back on removal. removeAction() only blanks the slot, so lists can
 * contain nulls until update() compacts them, and code that reads a list has to skip those.
 */
#include <algorithm>
#include <cctype>
#include <typeinfo>

#include "eng/Action.h"
#include "eng/Node.h"

namespace eng {

std::string Action::getTypeName() const {
  // Each name read replaces the one before, so the innermost wins: in "N3eng6MoveToE", 3 yields
  // "eng", then 6 yields "MoveTo", which is returned.
  std::string n = typeid(*this).name();
  // Itanium names: strip the length prefixes of "N3eng6MoveToE" and the like.
  std::string out;
  for (size_t i = 0; i < n.size();) {
    if (std::isdigit(static_cast<unsigned char>(n[i]))) {
      size_t len = 0;
      while (i < n.size() && std::isdigit(static_cast<unsigned char>(n[i])))
        len = len * 10 + static_cast<size_t>(n[i++] - '0');
      out = n.substr(i, len);
      i += len;
    } else {
      ++i;
    }
  }
  return out.empty() ? n : out;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  auto [it, inserted] = targets_.try_emplace(target);
  // The flag counts only for a target's first entry; a later add leaves the target paused or
  // running as it was.
  if (inserted) it->second.paused = paused;
  action->retain();
  it->second.actions.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& [target, entry] : targets_) {
    auto it = std::find(entry.actions.begin(), entry.actions.end(), action);
    if (it != entry.actions.end()) {
      *it = nullptr;  // erased after the current step
      // The slot is already blank, so a removal of the same action from within stop() finds
      // nothing and cannot release it twice.
      action->stop();
      action->release();
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  // The list is taken out and the entry erased before any stop() runs, so a call back into the
  // manager finds the target gone.
  std::vector<Action*> actions;
  actions.swap(it->second.actions);
  for (Action*& a : it->second.actions) a = nullptr;
  targets_.erase(it);
  for (Action* a : actions) {
    if (!a) continue;
    a->stop();
    a->release();
  }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  auto it = targets_.find(target);
  if (it == targets_.end()) return nullptr;
  for (Action* a : it->second.actions)
    if (a && a->getTag() == tag) return a;
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  auto it = targets_.find(target);
  if (it == targets_.end()) return 0;
  return static_cast<size_t>(std::count_if(it->second.actions.begin(), it->second.actions.end(),
                                           [](const Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
  auto it = targets_.find(target);
  // Without an entry there is nowhere to keep the flag, so pausing a target that has no actions
  // does nothing.
  if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  auto it = targets_.find(target);
  if (it != targets_.end()) it->second.paused = false;
}

void ActionManager::update(float dt) {
  // Snapshot of (target, action) pairs: callbacks may add, remove or destroy anything.
  std::vector<std::pair<RefPtr<Node>, RefPtr<Action>>> work;
  for (auto& [target, entry] : targets_) {
    if (entry.paused) continue;
    for (Action* a : entry.actions)
      if (a) work.emplace_back(const_cast<Node*>(target), a);
  }
  for (auto& [target, action] : work) {
    // Looked up afresh for each pair, since an earlier step may have removed the action, paused
    // the target or erased its entry.
    auto it = targets_.find(target.get());
    if (it == targets_.end() || it->second.paused) continue;
    auto& list = it->second.actions;
    if (std::find(list.begin(), list.end(), action.get()) == list.end()) continue;
    action->step(dt);
    if (action->isDone()) removeAction(action.get());
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    std::erase(it->second.actions, nullptr);
    // A paused target keeps its empty entry, so actions added later start out paused too.
    if (it->second.actions.empty() && !it->second.paused)
      it = targets_.erase(it);
    else
      ++it;
  }
}

}  // namespace eng
