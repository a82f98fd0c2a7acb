// Scenes and layers: the roots of what the director shows.
#pragma once

#include "eng/Node.h"

namespace eng {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  std::string getTypeName() const override { return "Scene"; }
};

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
  std::string getTypeName() const override { return "Layer"; }
};

// A layer filled with one colour.
class LayerColor : public Layer {
 public:
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool init() override;
  bool initWithColor(const Color4B& color, float width, float height);
  std::string getTypeName() const override { return "LayerColor"; }
  void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;
};

}  // namespace eng
