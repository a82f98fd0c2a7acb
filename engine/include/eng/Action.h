// Actions change a node over time (move, scale, fade, rotate, sequences, frame animation);
// the ActionManager steps every running action once per frame.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class Node;

class Action : public Ref {
 public:
  // Called when the action starts on a node.
  virtual void startWithTarget(Node* target) { target_ = target; }
  // Called when the action is removed before or after it finishes.
  virtual void stop() { target_ = nullptr; }
  // Advances by dt seconds.
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  Node* getTarget() const { return target_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  std::string getTypeName() const;

 protected:
  Node* target_ = nullptr;
  int tag_ = -1;
};

class ActionManager {
 public:
  // Retains the action and starts it on the target at once; paused when the target is.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  // Steps every running action of every unpaused target; a finished action is stopped and
  // released. Safe against actions and targets removed during the step.
  void update(float dt);

 private:
  struct Entry {
    std::vector<Action*> actions;
    bool paused = false;
  };
  std::map<const Node*, Entry> targets_;
};

}  // namespace eng
