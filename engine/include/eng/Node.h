// The scene graph node: transform, children, life cycle, actions and scheduled callbacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class Action;
class RenderQueue;
class Scene;

class Node : public Ref {
 public:
  Node();
  static Node* create();
  virtual bool init() { return true; }
  ~Node() override;

  // --- Children -----------------------------------------------------------------------
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void reorderChild(Node* child, int localZOrder);
  // Children in drawing order: by z-order, then by the order they were added.
  std::vector<Node*> sortedChildren() const;
  // The scene this node is in, or null.
  Scene* getScene() const;

  // --- Geometry -----------------------------------------------------------------------
  virtual void setPosition(const Vec2& p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  virtual void setAnchorPoint(const Vec2& p) { anchor_ = p; }
  const Vec2& getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const;
  virtual void setContentSize(const Size& s) { contentSize_ = s; }
  const Size& getContentSize() const { return contentSize_; }
  void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  virtual void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
  }
  virtual void setScaleX(float s) { scaleX_ = s; }
  virtual void setScaleY(float s) { scaleY_ = s; }
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees, clockwise.
  virtual void setRotation(float degrees) { rotation_ = degrees; }
  float getRotation() const { return rotation_; }

  AffineTransform getNodeToParentTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& world) const;
  Vec2 convertToWorldSpace(const Vec2& local) const;
  // Content rectangle in the parent's space.
  Rect getBoundingBox() const;
  // Content rectangle in world space.
  Rect getWorldBoundingBox() const;

  // --- Appearance ---------------------------------------------------------------------
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // True when this node and all its ancestors are visible.
  bool isVisibleInTree() const;
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  // Opacity with the parents' opacities applied where cascading is on.
  uint8_t getDisplayedOpacity() const;
  void setCascadeOpacityEnabled(bool v) { cascadeOpacity_ = v; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  virtual void setColor(const Color3B& c) { color_ = c; }
  const Color3B& getColor() const { return color_; }
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return zOrder_; }

  // --- Identity -----------------------------------------------------------------------
  void setTag(int t) { tag_ = t; }
  int getTag() const { return tag_; }
  void setName(const std::string& n) { name_ = n; }
  const std::string& getName() const { return name_; }
  void setUserData(void* d) { userData_ = d; }
  void* getUserData() const { return userData_; }
  // For inspection and automation: the class name, the frame or image shown, the text shown.
  virtual std::string getTypeName() const { return "Node"; }
  virtual std::string getFrameName() const { return {}; }
  virtual std::string getDisplayText() const { return {}; }
  // The piece of the game's model the node draws, as the game words it (empty: none).
  virtual std::string getShownState() const { return {}; }

  // --- Life cycle ---------------------------------------------------------------------
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExit();
  // Stops actions and scheduled callbacks, recursively.
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // --- Actions ------------------------------------------------------------------------
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- Scheduling ---------------------------------------------------------------------
  // Calls update(dt) every frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float /*dt*/) {}
  // Calls fn once per interval (0: every frame); repeat is the number of extra calls after
  // the first (REPEAT_FOREVER for no end); delay postpones the first call.
  void schedule(std::function<void(float)> fn, const std::string& key);
  void schedule(std::function<void(float)> fn, float interval, const std::string& key);
  void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                const std::string& key);
  void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;
  // Pauses and resumes this node's actions, callbacks and touch listeners.
  virtual void pause();
  virtual void resume();

  // --- Drawing ------------------------------------------------------------------------
  // Walks the tree in drawing order, adding this node's and its children's commands.
  virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld,
                     uint8_t parentOpacity);
  // Adds this node's own commands; `opacity` is the displayed opacity.
  virtual void draw(RenderQueue& /*queue*/, const AffineTransform& /*toWorld*/,
                    uint8_t /*opacity*/) {}

  // For touch dispatch: false when a world point is clipped away by this node (scroll views).
  virtual bool acceptsTouchAt(const Vec2& /*world*/) const { return true; }
  unsigned getOrderOfArrival() const { return arrival_; }

 protected:
  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  bool visible_ = true;
  bool ignoreAnchor_ = false;
  bool cascadeOpacity_ = false;
  uint8_t opacity_ = 255;
  Color3B color_;

 private:
  void detachChild(Node* child, bool cleanup);

  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  int zOrder_ = 0;
  unsigned arrival_ = 0;
  int tag_ = -1;
  std::string name_;
  void* userData_ = nullptr;
  bool running_ = false;
  // Set by pause(): actions and callbacks added meanwhile start paused.
  bool paused_ = false;
};

inline constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
inline constexpr int INVALID_TAG = -1;

}  // namespace eng
