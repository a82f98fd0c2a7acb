// Actions made of actions: one after another and all at once. Time a finished part does not
// need goes on to the next part in the same frame.
#pragma once

#include <type_traits>
#include <vector>

#include "eng/ActionFiniteTime.h"

namespace eng {

namespace detail {
// The actions of a create(a, b, ..., nullptr) call; the closing nullptr is dropped, any other
// null stays in for the factory to refuse.
template <class... More>
std::vector<FiniteTimeAction*> actionList(FiniteTimeAction* first, More... more) {
  static_assert((std::is_convertible_v<More, FiniteTimeAction*> && ...),
                "only actions that end can be combined");
  std::vector<FiniteTimeAction*> list{first, static_cast<FiniteTimeAction*>(more)...};
  if (list.size() > 1 && list.back() == nullptr) list.pop_back();
  return list;
}
}  // namespace detail

// Runs its actions one after another. Each starts when the one before ends, so a MoveTo later
// in the list starts from wherever the node is by then.
class Sequence : public FiniteTimeAction {
 public:
  // Sequence::create(a, b, c, nullptr). Null (logged) when empty or when an action is null.
  template <class... More>
  static Sequence* create(FiniteTimeAction* first, More... more) {
    return create(detail::actionList(first, more...));
  }
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  float advance(float dt) override;
  Sequence* clone() const override;
  // The reversed actions in the opposite order; null when one of them has no reverse.
  Sequence* reverse() const override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  size_t current_ = 0;
  bool childRunning_ = false;
};

// Runs its actions together; done when the longest is.
class Spawn : public FiniteTimeAction {
 public:
  // Spawn::create(a, b, nullptr). Null (logged) when empty or when an action is null.
  template <class... More>
  static Spawn* create(FiniteTimeAction* first, More... more) {
    return create(detail::actionList(first, more...));
  }
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  float advance(float dt) override;
  Spawn* clone() const override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<bool> running_;
};

}  // namespace eng
