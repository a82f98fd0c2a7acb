// Looking into the scene graph from tests and the automation channel: find nodes by name,
// tag, frame or text, and dump a tree as JSON.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Node;

namespace query {

// Every node under root (root included) for which pred holds, in drawing order.
std::vector<Node*> findAll(Node* root, const std::function<bool(const Node*)>& pred);
// The first such node, or null.
Node* findFirst(Node* root, const std::function<bool(const Node*)>& pred);

// An empty name, frame or text finds nothing (it would match every node without one).
Node* byName(Node* root, const std::string& name);
Node* byTag(Node* root, int tag);
Node* byFrame(Node* root, const std::string& frameName);
// A node whose shown text equals `text`, or contains it when `exact` is false.
Node* byText(Node* root, const std::string& text, bool exact = true);

// The tree as JSON text: one object per node with "type", "name", "tag", "frame", "text",
// "state" (Node::getShownState), "visible", "box" ([x, y, width, height] in world space) and
// "children" (visible nodes only unless `includeHidden`).
std::string treeJson(const Node* root, bool includeHidden = false);

}  // namespace query
}  // namespace eng
