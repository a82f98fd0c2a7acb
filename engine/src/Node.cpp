/*
 * Implements the scene tree: ownership of children, transforms, running state and drawing. A
 * parent retains its children, while parent_ is a plain pointer back. Actions, timers and event
 * listeners live in the Director's managers under the node's address, so entering and leaving the
 * tree resumes and pauses them there. Children are stored in the order they were added; visit
 * works on a sorted copy and hands the world transform and opacity down.
 */
#include "eng/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "eng/Action.h"
#include "eng/Director.h"
#include "eng/RenderQueue.h"
#include "eng/Scene.h"

namespace eng {
namespace {

unsigned nextArrival() {
  static unsigned counter = 0;
  return ++counter;
}

// Keeps a snapshot of children alive while callbacks may change the list.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& nodes) {
  return {nodes.begin(), nodes.end()};
}

}  // namespace

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

// Children are released without onExit or cleanup; one that is retained elsewhere lives on without
// a parent. The managers must then drop everything registered for this address, or they could call
// into a destroyed node.
Node::~Node() {
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  Director* d = Director::getInstance();
  d->getActionManager()->removeAllActionsFromTarget(this);
  d->getScheduler()->unscheduleAllForTarget(this);
  d->getEventDispatcher()->removeEventListenersForTarget(this);
}

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
  addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  // A child that already has a parent is ignored, not moved: it must be removed from there first.
  if (!child || child->parent_ || child == this) return;
  child->retain();
  child->parent_ = this;
  child->zOrder_ = localZOrder;
  child->tag_ = tag;
  child->arrival_ = nextArrival();
  children_.push_back(child);
  // Under a running parent the child enters at once. It is already linked and retained by then, so
  // its callbacks can use the parent.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (!child) return;
  child->name_ = name;
  addChild(child, localZOrder, child->tag_);
}

// Looks at direct children only; among equal tags the one added first wins.
Node* Node::getChildByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

// The order matters: the child leaves the list before its callbacks run, parent_ stays set so that
// they can still reach the parent, and release comes last because it may destroy the child.
void Node::detachChild(Node* child, bool cleanup) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  // The child may be the caller (an action or listener of its own): keep it alive until the
  // frame ends.
  child->retain();
  child->autorelease();
  detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) {
  removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Removal alters children_, so the loop runs over a copy. Children that callbacks add meanwhile
  // stay.
  auto kids = snapshot(children_);
  for (auto& c : kids) removeChild(c.get(), cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) return;
  child->zOrder_ = localZOrder;
  // A new arrival number puts the child after its siblings of equal z, even when z is unchanged:
  // with A and B at z 0 and arrivals 1 and 2, reordering A to 0 gives it 3, so it is drawn after
  // B.
  child->arrival_ = nextArrival();
}

void Node::setLocalZOrder(int z) {
  if (parent_)
    parent_->reorderChild(this, z);
  else
    zOrder_ = z;
}

std::vector<Node*> Node::sortedChildren() const {
  std::vector<Node*> out = children_;
  std::stable_sort(out.begin(), out.end(), [](const Node* a, const Node* b) {
    if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
    return a->arrival_ < b->arrival_;
  });
  return out;
}

// Null when the topmost ancestor is not a Scene, as in a detached subtree.
Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setPosition(const Vec2& p) { position_ = p; }

Vec2 Node::getAnchorPointInPoints() const {
  return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

AffineTransform Node::getNodeToParentTransform() const {
  const float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const Vec2 ap = getAnchorPointInPoints();
  // Clockwise rotation and scale about the anchor point, then the move to the position.
  AffineTransform t;
  // At 90 degrees and scale 1, a = 0, b = -1, c = 1 and d = 0, so the point (1, 0) goes to (0,
  // -1), which is clockwise with y up.
  t.a = cs * scaleX_;
  t.b = -sn * scaleX_;
  t.c = sn * scaleY_;
  t.d = cs * scaleY_;
  Vec2 pos = position_;
  // With ignoreAnchor_ the position places the node's origin instead of its anchor, when neither
  // rotated nor scaled. For size 100 x 50, anchor (0.5, 0.5) and position (10, 20), the
  // translation is (10, 20) with it and (-40, -5) without.
  if (ignoreAnchor_) pos += ap;
  t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
  t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
  return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Each ancestor is multiplied on the left, so the node's own transform applies first and the
  // root's last. Nothing is cached; the cost grows with depth.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
  return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
  return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
  return getNodeToWorldTransform().apply(local);
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyToRect(Rect(Vec2::ZERO, contentSize_));
}

Rect Node::getWorldBoundingBox() const {
  return getNodeToWorldTransform().applyToRect(Rect(Vec2::ZERO, contentSize_));
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

uint8_t Node::getDisplayedOpacity() const {
  float o = opacity_;
  // The first ancestor that does not cascade ends the walk, and neither it nor those above it
  // count. Opacity 128 under a cascading 128 gives 64.25, rounded to 64.
  for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) o = o * p->opacity_ / 255.0f;
  return static_cast<uint8_t>(std::lround(o));
}

void Node::onEnter() {
  // Set before any callback, so that actions and timers started by the children's onEnter see a
  // running parent. The resume also clears an earlier pause.
  running_ = true;
  resume();
  for (auto& c : snapshot(children_))
    if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
  for (auto& c : snapshot(children_))
    if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExit() {
  pause();
  running_ = false;
  for (auto& c : snapshot(children_))
    if (c->parent_ == this && c->running_) c->onExit();
}

// Covers the whole subtree but leaves event listeners alone. A node removed without cleanup keeps
// its actions and timers paused, and they resume when it enters again.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  for (auto& c : snapshot(children_)) c->cleanup();
}

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // Outside a running tree the action is added paused; the resume in onEnter starts it.
  Director::getInstance()->getActionManager()->addAction(action, this, !running_ || paused_);
  return action;
}

void Node::stopAllActions() {
  Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  // Goes by the action alone, so it is not limited to actions of this node.
  Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
  Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
  return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() {
  // The lambda holds a plain this, which is why the destructor has to unschedule it.
  Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this,
                                                          0, !running_ || paused_);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> fn, const std::string& key) {
  schedule(std::move(fn), 0, REPEAT_FOREVER, 0, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
  schedule(std::move(fn), interval, REPEAT_FOREVER, 0, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  Director::getInstance()->getScheduler()->schedule(std::move(fn), this, interval, repeat, delay,
                                                    !running_ || paused_, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
  schedule(std::move(fn), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
  Director::getInstance()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
  Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
  return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

// Affects this node only, not its children; onExit reaches those by its own recursion.
void Node::pause() {
  paused_ = true;
  Director* d = Director::getInstance();
  d->getScheduler()->pauseTarget(this);
  d->getActionManager()->pauseTarget(this);
  d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
  paused_ = false;
  Director* d = Director::getInstance();
  d->getScheduler()->resumeTarget(this);
  d->getActionManager()->resumeTarget(this);
  d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
  if (!visible_) return;
  const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
  const auto displayed = static_cast<uint8_t>(std::lround(opacity_ * parentOpacity / 255.0f));
  // Without cascading, children start again from full opacity instead of inheriting this node's.
  const uint8_t forChildren = cascadeOpacity_ ? displayed : 255;
  const auto kids = sortedChildren();
  size_t i = 0;
  // Children with negative z go beneath the node's own drawing, the rest on top. The split relies
  // on the sort, as the loop stops at the first z of 0 or more.
  for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) kids[i]->visit(queue, toWorld, forChildren);
  draw(queue, toWorld, displayed);
  for (; i < kids.size(); ++i) kids[i]->visit(queue, toWorld, forChildren);
}

}  // namespace eng
