// Touches and keys fed into the running scene, as a finger and a keyboard would: the window
// backend, the automation channel and tests all come through here. Points are in design
// coordinates (origin bottom-left, y up).
#pragma once

#include <string>

#include "eng/Types.h"

namespace eng {

class Node;

namespace input {

void touchDown(const Vec2& p, int id = 0);
void touchMove(const Vec2& p, int id = 0);
void touchUp(const Vec2& p, int id = 0);
void touchCancel(const Vec2& p, int id = 0);
// Down and up at one point.
void tap(const Vec2& p);
// Down at `from`, `steps` moves along the line, up at `to`.
void drag(const Vec2& from, const Vec2& to, int steps = 8);
// Taps the centre of the node's visible bounding box; false when it is not visible.
bool tapNode(const Node* node);
// The centre of the node's bounding box in world space.
Vec2 centreOf(const Node* node);

// Keyboard input for the focused edit box.
void typeText(const std::string& utf8);
void pressBackspace();
void pressReturn();

}  // namespace input
}  // namespace eng
