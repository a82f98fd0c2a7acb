/*
 * Searches a node tree and writes it out as JSON. The lookups by name, tag, frame and text each
 * build a predicate for findFirst, which shares the recursive walk in collect with findAll. Both
 * the walk and the JSON output follow the order of sortedChildren, and the searches do not test
 * visibility themselves, so a hidden node can be found.
 */
#include "eng/SceneQuery.h"

#include <json/json.h>

#include "eng/Log.h"
#include "eng/Node.h"

namespace eng::query {
namespace {

// Depth first, a node before its children, so the first hit is the earliest in that order. Without
// firstOnly the walk goes on below a matching node, so nested matches are collected too.
void collect(Node* node, const std::function<bool(const Node*)>& pred, std::vector<Node*>& out,
             bool firstOnly) {
  if (pred(node)) {
    out.push_back(node);
    if (firstOnly) return;
  }
  for (Node* child : node->sortedChildren()) {
    collect(child, pred, out, firstOnly);
    // A hit deeper down has to stop the remaining siblings at each level on the way back up.
    if (firstOnly && !out.empty()) return;
  }
}

// Optional fields are left out when empty, so a reader must treat a missing key as no value.
Json::Value toJson(const Node* node, bool includeHidden) {
  Json::Value v(Json::objectValue);
  v["type"] = node->getTypeName();
  if (!node->getName().empty()) v["name"] = node->getName();
  if (node->getTag() != INVALID_TAG) v["tag"] = node->getTag();
  std::string frame = node->getFrameName();
  if (!frame.empty()) v["frame"] = frame;
  std::string text = node->getDisplayText();
  if (!text.empty()) v["text"] = text;
  std::string state = node->getShownState();
  if (!state.empty()) v["state"] = state;
  v["visible"] = node->isVisible();
  Rect box = node->getWorldBoundingBox();
  Json::Value b(Json::arrayValue);
  // The order in the array is x, y, width, height, in world space.
  for (float f : {box.origin.x, box.origin.y, box.size.width, box.size.height}) {
    b.append(static_cast<double>(f));
  }
  v["box"] = b;
  Json::Value children(Json::arrayValue);
  for (const Node* child : node->sortedChildren()) {
    // Skipping a hidden child drops its whole subtree. The test covers children only, so a hidden
    // root is still written.
    if (includeHidden || child->isVisible()) children.append(toJson(child, includeHidden));
  }
  if (!children.empty()) v["children"] = children;
  return v;
}

// Every node without a name, frame or text would match an empty one: that is refused.
bool refuseEmpty(const std::string& wanted, const char* what) {
  if (!wanted.empty()) return false;
  log("scene query: no node is looked up by an empty %s", what);
  return true;
}

}  // namespace

std::vector<Node*> findAll(Node* root, const std::function<bool(const Node*)>& pred) {
  std::vector<Node*> out;
  if (root) collect(root, pred, out, false);
  return out;
}

Node* findFirst(Node* root, const std::function<bool(const Node*)>& pred) {
  std::vector<Node*> out;
  if (root) collect(root, pred, out, true);
  return out.empty() ? nullptr : out.front();
}

Node* byName(Node* root, const std::string& name) {
  if (refuseEmpty(name, "name")) return nullptr;
  return findFirst(root, [&](const Node* n) { return n->getName() == name; });
}

Node* byTag(Node* root, int tag) {
  return findFirst(root, [&](const Node* n) { return n->getTag() == tag; });
}

Node* byFrame(Node* root, const std::string& frameName) {
  if (refuseEmpty(frameName, "frame name")) return nullptr;
  return findFirst(root, [&](const Node* n) { return n->getFrameName() == frameName; });
}

Node* byText(Node* root, const std::string& text, bool exact) {
  if (refuseEmpty(text, "text")) return nullptr;
  return findFirst(root, [&](const Node* n) {
    std::string shown = n->getDisplayText();
    // Without exact, a part is enough: "Play" finds a node showing "Play again".
    return exact ? shown == text : shown.find(text) != std::string::npos;
  });
}

std::string treeJson(const Node* root, bool includeHidden) {
  // A missing root still gives valid JSON, the literal null.
  if (!root) return "null";
  Json::StreamWriterBuilder w;
  // An empty indentation makes the writer put everything on one line.
  w["indentation"] = "";
  return Json::writeString(w, toJson(root, includeHidden));
}

}  // namespace eng::query
