// Touches and custom events. One-by-one touch listeners are asked in scene-graph order (the
// node drawn on top first); a listener that claims a touch and swallows it hides it from the
// rest. Custom events go by name with a C-string payload that lives only during dispatch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class Node;

class Touch {
 public:
  Touch(int id, const Vec2& p) : id_(id), start_(p), prev_(p), cur_(p) {}
  int getID() const { return id_; }
  Vec2 getLocation() const { return cur_; }
  Vec2 getPreviousLocation() const { return prev_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return cur_ - prev_; }
  void moveTo(const Vec2& p) { prev_ = cur_; cur_ = p; }

 private:
  int id_;
  Vec2 start_, prev_, cur_;
};

class Event {
 public:
  virtual ~Event() = default;
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }

 private:
  bool stopped_ = false;
};

class EventCustom : public Event {
 public:
  EventCustom(std::string name, const char* data) : name_(std::move(name)), data_(data) {}
  const std::string& getEventName() const { return name_; }
  // The payload; valid only while the listener runs.
  const char* getUserData() const { return data_; }

 private:
  std::string name_;
  const char* data_;
};

class EventListener : public Ref {
 public:
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  Node* getAssociatedNode() const { return node_; }
  int getFixedPriority() const { return priority_; }
  bool isRegistered() const { return registered_; }

 private:
  friend class EventDispatcher;
  bool enabled_ = true;
  bool registered_ = false;
  Node* node_ = nullptr;  // scene-graph listeners
  int priority_ = 0;      // fixed-priority listeners (non-zero)
  unsigned long long order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  bool init() { return true; }
  // Returns true to claim the touch; only a claimed touch gets moved/ended/cancelled.
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;
  void setSwallowTouches(bool s) { swallow_ = s; }
  bool isSwallowTouches() const { return swallow_; }

 private:
  friend class EventDispatcher;
  bool swallow_ = false;
  std::vector<int> claimed_;
};

class EventListenerCustom : public EventListener {
 public:
  static EventListenerCustom* create(const std::string& name,
                                     std::function<void(EventCustom*)> fn);
  bool init(const std::string& name, std::function<void(EventCustom*)> fn);
  const std::string& getEventName() const { return name_; }

 private:
  friend class EventDispatcher;
  std::string name_;
  std::function<void(EventCustom*)> fn_;
};

class EventDispatcher {
 public:
  ~EventDispatcher();
  // Touch listener ordered by its node's place in the scene graph; active while the node is
  // running, visible and not paused. Removed when the node is destroyed.
  void addEventListenerWithSceneGraphPriority(EventListener* l, Node* node);
  // Lower priority first; negative values come before scene-graph listeners, positive after.
  // Priority 0 is reserved for scene-graph listeners.
  void addEventListenerWithFixedPriority(EventListener* l, int priority);
  EventListenerCustom* addCustomEventListener(const std::string& name,
                                              std::function<void(EventCustom*)> fn);
  void removeEventListener(EventListener* l);
  void removeCustomEventListeners(const std::string& name);
  void removeEventListenersForTarget(const Node* node, bool recursive = false);
  void removeAllEventListeners();
  void pauseEventListenersForTarget(const Node* node, bool recursive = false);
  void resumeEventListenersForTarget(const Node* node, bool recursive = false);

  // `data` is handed to every listener of `name`, in the order they were added.
  void dispatchCustomEvent(const std::string& name, const char* data = nullptr);
  // Touch phases (world coordinates), as a backend or automation delivers them.
  void dispatchTouchBegan(int id, const Vec2& p);
  void dispatchTouchMoved(int id, const Vec2& p);
  void dispatchTouchEnded(int id, const Vec2& p);
  void dispatchTouchCancelled(int id, const Vec2& p);
  bool isTouchActive(int id) const;

 private:
  enum class Phase { Moved, Ended, Cancelled };
  void dispatchTouchPhase(int id, const Vec2& p, Phase phase);
  std::vector<EventListenerTouchOneByOne*> touchListenersInOrder() const;
  bool listenerActive(const EventListener* l, const Vec2* touchPoint) const;
  void addListener(EventListener* l);
  void purgeRemoved();

  std::vector<EventListener*> listeners_;
  std::vector<Node*> pausedNodes_;
  std::vector<std::pair<int, Touch*>> touches_;
  unsigned long long nextOrder_ = 1;
  int dispatching_ = 0;
};

}  // namespace eng
