/*
 * Turns plain calls into touches for the Director's event dispatcher and text for TextInput.
 * tap(), drag() and tapNode() send their whole gesture before they return, with no frame stepped
 * in between.
 */
#include "eng/Input.h"

#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/TextInput.h"

namespace eng::input {
namespace {

EventDispatcher& events() { return *Director::getInstance()->getEventDispatcher(); }

}  // namespace

void touchDown(const Vec2& p, int id) { events().dispatchTouchBegan(id, p); }
void touchMove(const Vec2& p, int id) { events().dispatchTouchMoved(id, p); }
void touchUp(const Vec2& p, int id) { events().dispatchTouchEnded(id, p); }
void touchCancel(const Vec2& p, int id) { events().dispatchTouchCancelled(id, p); }

void tap(const Vec2& p) {
  touchDown(p);
  touchUp(p);
}

void drag(const Vec2& from, const Vec2& to, int steps) {
  touchDown(from);
  if (steps < 1) steps = 1;
  for (int i = 1; i <= steps; ++i) {
    // The last step has t = 1, so the final move lands on the end point: from x 0 to 10 in 2
    // steps, moves go to 5 and 10.
    float t = static_cast<float>(i) / steps;
    touchMove(Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
  }
  touchUp(to);
}

Vec2 centreOf(const Node* node) {
  Rect box = node->getWorldBoundingBox();
  return Vec2(box.getMidX(), box.getMidY());
}

bool tapNode(const Node* node) {
  if (!node || !node->isVisibleInTree()) return false;
  tap(centreOf(node));
  // True means the tap was sent, not that a listener took it.
  return true;
}

void typeText(const std::string& utf8) { TextInput::insertText(utf8); }
void pressBackspace() { TextInput::deleteBackward(); }
void pressReturn() { TextInput::returnPressed(); }

}  // namespace eng::input
