/*
 * Delivers touches and named custom events to registered listeners, which sit in one list in order
 * of registration. Removal only clears registered_; purgeRemoved() drops and releases such
 * listeners once no dispatch is running. A touch starts in dispatchTouchBegan(), where a listener
 * whose callback returns true claims the touch id, and later phases go only to claimers. Each
 * touch dispatch works out its order anew: negative fixed priorities, then nodes of the running
 * scene from the top down, then positive priorities.
 */
#include "eng/Event.h"

#include <algorithm>
#include <map>

#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/Scene.h"

namespace eng {
namespace {

// Index of every node of the tree in drawing order (later = drawn on top).
void numberInDrawOrder(Node* n, std::map<const Node*, size_t>& index) {
  // Children with a negative z order are drawn before their parent, the others after it. A parent
  // with children at z -1 and 0 gets index 1, the children 0 and 2. The split relies on
  // sortedChildren() being in ascending z order.
  const auto kids = n->sortedChildren();
  size_t i = 0;
  for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(kids[i], index);
  index[n] = index.size();
  for (; i < kids.size(); ++i) numberInDrawOrder(kids[i], index);
}

bool isInSubtree(const Node* n, const Node* root) {
  // A node counts as part of its own subtree, because the walk up starts at the node itself.
  for (; n; n = n->getParent())
    if (n == root) return true;
  return false;
}

}  // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerCustom* EventListenerCustom::create(const std::string& name,
                                                 std::function<void(EventCustom*)> fn) {
  return createAutoreleased<EventListenerCustom>(name, std::move(fn));
}

bool EventListenerCustom::init(const std::string& name, std::function<void(EventCustom*)> fn) {
  name_ = name;
  fn_ = std::move(fn);
  // An empty callback makes init fail, so dispatchCustomEvent() can call fn_ without testing it.
  return static_cast<bool>(fn_);
}

EventDispatcher::~EventDispatcher() {
  for (EventListener* l : listeners_) l->release();
  for (auto& [id, t] : touches_) delete t;
}

void EventDispatcher::addListener(EventListener* l) {
  l->retain();
  l->registered_ = true;
  // Grows with each registration and settles ties between listeners of equal priority or on the
  // same node.
  l->order_ = nextOrder_++;
  listeners_.push_back(l);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
  if (!l || !node || l->registered_) return;
  l->node_ = node;
  l->priority_ = 0;
  addListener(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
  // Priority 0 is kept for listeners bound to a node; listenerActive() treats a listener with
  // neither node nor priority as inactive.
  if (!l || priority == 0 || l->registered_) return;
  l->node_ = nullptr;
  l->priority_ = priority;
  addListener(l);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> fn) {
  EventListenerCustom* l = EventListenerCustom::create(name, std::move(fn));
  if (l) addEventListenerWithFixedPriority(l, 1);
  return l;
}

void EventDispatcher::purgeRemoved() {
  // Dispatches can nest, and dispatchCustomEvent() walks a copy of bare pointers, so nothing may
  // be released until the outermost one has finished.
  if (dispatching_ > 0) return;
  std::vector<EventListener*> keep;
  for (EventListener* l : listeners_) {
    if (l->registered_)
      keep.push_back(l);
    else
      l->release();
  }
  listeners_.swap(keep);
}

void EventDispatcher::removeEventListener(EventListener* l) {
  if (!l) return;
  for (EventListener* x : listeners_)
    if (x == l) x->registered_ = false;
  purgeRemoved();
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
  for (EventListener* l : listeners_)
    if (auto* c = dynamic_cast<EventListenerCustom*>(l); c && c->name_ == name)
      c->registered_ = false;
  purgeRemoved();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
  for (EventListener* l : listeners_) {
    if (!l->node_) continue;
    if (l->node_ == node || (recursive && isInSubtree(l->node_, node))) {
      l->registered_ = false;
      l->node_ = nullptr;  // the node may be going away
    }
  }
  std::erase(pausedNodes_, node);
  purgeRemoved();
}

void EventDispatcher::removeAllEventListeners() {
  for (EventListener* l : listeners_) l->registered_ = false;
  purgeRemoved();
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node, bool recursive) {
  auto add = [this](const Node* n) {
    // A node is listed once at most, so a single resume undoes any number of pauses.
    if (std::find(pausedNodes_.begin(), pausedNodes_.end(), n) == pausedNodes_.end())
      pausedNodes_.push_back(const_cast<Node*>(n));
  };
  // The node itself is recorded even without listeners, which also holds back those added to it
  // later. Of its descendants, only the ones that have a listener now are recorded.
  add(node);
  if (recursive)
    for (EventListener* l : listeners_)
      if (l->node_ && isInSubtree(l->node_, node)) add(l->node_);
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node, bool recursive) {
  std::erase_if(pausedNodes_,
                [&](const Node* n) { return n == node || (recursive && isInSubtree(n, node)); });
}

// Listeners are called in order of registration; priority plays no part for custom events.
void EventDispatcher::dispatchCustomEvent(const std::string& name, const char* data) {
  EventCustom event(name, data);
  ++dispatching_;
  // Walking a copy lets callbacks add listeners without upsetting the loop. Those miss the current
  // event, while listeners removed meanwhile are caught by the registered_ test.
  const auto now = listeners_;
  for (EventListener* l : now) {
    auto* c = dynamic_cast<EventListenerCustom*>(l);
    if (!c || !c->registered_ || !c->enabled_ || c->name_ != name) continue;
    if (c->node_ &&
        std::find(pausedNodes_.begin(), pausedNodes_.end(), c->node_) != pausedNodes_.end())
      continue;
    auto fn = c->fn_;
    fn(&event);
    if (event.isStopped()) break;
  }
  --dispatching_;
  purgeRemoved();
}

// Decides whether a listener may receive a new touch. One bound to a node needs that node running,
// visible and not paused. With a touch point, every ancestor must accept the point as well, so a
// parent can shut out touches for its whole subtree; the node itself is not asked.
bool EventDispatcher::listenerActive(const EventListener* l, const Vec2* touchPoint) const {
  if (!l->registered_ || !l->enabled_) return false;
  const Node* n = l->node_;
  if (!n) return l->priority_ != 0;
  if (!n->isRunning() || !n->isVisibleInTree()) return false;
  if (std::find(pausedNodes_.begin(), pausedNodes_.end(), n) != pausedNodes_.end()) return false;
  if (touchPoint)
    for (const Node* p = n->getParent(); p; p = p->getParent())
      if (!p->acceptsTouchAt(*touchPoint)) return false;
  return true;
}

std::vector<EventListenerTouchOneByOne*> EventDispatcher::touchListenersInOrder() const {
  std::vector<EventListenerTouchOneByOne*> fixedNeg, graph, fixedPos;
  for (EventListener* l : listeners_) {
    auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l);
    if (!t || !t->registered_) continue;
    if (!t->node_)
      (t->priority_ < 0 ? fixedNeg : fixedPos).push_back(t);
    else
      graph.push_back(t);
  }
  // Lower numbers go first, so -5 comes before -1; equal priorities keep their order of
  // registration.
  auto byPriority = [](const EventListener* a, const EventListener* b) {
    if (a->priority_ != b->priority_) return a->priority_ < b->priority_;
    return a->order_ < b->order_;
  };
  std::stable_sort(fixedNeg.begin(), fixedNeg.end(), byPriority);
  std::stable_sort(fixedPos.begin(), fixedPos.end(), byPriority);

  std::map<const Node*, size_t> index;
  if (Scene* s = Director::getInstance()->getRunningScene()) numberInDrawOrder(s, index);
  // Drops listeners whose node is not in the running scene. The sort below needs this too, as
  // index[] would otherwise insert a false position 0 for them.
  std::erase_if(graph, [&](const EventListener* l) { return !index.count(l->node_); });
  // Topmost node first; of two listeners on one node, the later one first.
  std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
    const size_t ia = index[a->node_], ib = index[b->node_];
    if (ia != ib) return ia > ib;
    return a->order_ > b->order_;
  });

  std::vector<EventListenerTouchOneByOne*> out = fixedNeg;
  out.insert(out.end(), graph.begin(), graph.end());
  out.insert(out.end(), fixedPos.begin(), fixedPos.end());
  return out;
}

bool EventDispatcher::isTouchActive(int id) const {
  return std::any_of(touches_.begin(), touches_.end(), [id](auto& p) { return p.first == id; });
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& p) {
  // The id is still in use, so the old touch is cancelled first: its claimers get a closing
  // callback and its Touch is freed.
  if (isTouchActive(id)) dispatchTouchCancelled(id, p);
  // A claim left over from an earlier touch with this id (its end was stopped, or its claimer
  // was off the stage) must not make the listener follow this one.
  for (EventListener* l : listeners_)
    if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l)) std::erase(t->claimed_, id);
  // Owned by touches_ until the touch ends or is cancelled, so callbacks of all phases see the
  // same object.
  auto* touch = new Touch(id, p);
  touches_.emplace_back(id, touch);
  Event event;
  ++dispatching_;
  const auto order = touchListenersInOrder();
  // Holds a reference to each listener, so the bare pointers in order stay valid whatever the
  // callbacks remove.
  std::vector<RefPtr<EventListener>> keep(order.begin(), order.end());
  for (EventListenerTouchOneByOne* l : order) {
    // Tested just before the call, because an earlier callback may have hidden the node or
    // disabled the listener.
    if (!listenerActive(l, &p) || !l->onTouchBegan) continue;
    // Called through a copy, so a callback may replace its own handler while it runs.
    auto fn = l->onTouchBegan;
    if (fn(touch, &event)) {
      l->claimed_.push_back(id);
      // Listeners further down never see the touch begin, so they cannot claim it and get none of
      // its later phases.
      if (l->swallow_) break;
    }
    if (event.isStopped()) break;
  }
  --dispatching_;
  purgeRemoved();
}

void EventDispatcher::dispatchTouchPhase(int id, const Vec2& p, Phase phase) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [id](auto& t) { return t.first == id; });
  // An id that never began, or has already ended, is ignored.
  if (it == touches_.end()) return;
  Touch* touch = it->second;
  touch->moveTo(p);
  Event event;
  ++dispatching_;
  const auto order = touchListenersInOrder();
  std::vector<RefPtr<EventListener>> keep(order.begin(), order.end());
  for (EventListenerTouchOneByOne* l : order) {
    auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), id);
    if (claim == l->claimed_.end()) continue;
    // The claim goes before the callback runs, while the iterator is still valid, and before the
    // test below, so a disabled listener does not keep it.
    if (phase != Phase::Moved) l->claimed_.erase(claim);
    // Visibility and pausing are not tested again here, unlike at the start of a touch.
    if (!l->registered_ || !l->enabled_) continue;
    std::function<void(Touch*, Event*)> fn = phase == Phase::Moved   ? l->onTouchMoved
                                             : phase == Phase::Ended ? l->onTouchEnded
                                                                     : l->onTouchCancelled;
    if (fn) fn(touch, &event);
    if (event.isStopped()) break;
  }
  --dispatching_;
  if (phase != Phase::Moved) {
    // Searched for again, because a callback may have begun or ended other touches and so
    // invalidated the first iterator.
    auto again =
        std::find_if(touches_.begin(), touches_.end(), [id](auto& t) { return t.first == id; });
    if (again != touches_.end()) {
      delete again->second;
      touches_.erase(again);
    }
  }
  purgeRemoved();
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& p) {
  dispatchTouchPhase(id, p, Phase::Moved);
}
void EventDispatcher::dispatchTouchEnded(int id, const Vec2& p) {
  dispatchTouchPhase(id, p, Phase::Ended);
}
void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& p) {
  dispatchTouchPhase(id, p, Phase::Cancelled);
}

}  // namespace eng
