/*
 * Builds scenes and layers that take the Director's window size when they are initialised, plus a
 * layer that fills its content rectangle with one colour. The colour layer stores its colour as
 * separate RGB and opacity, and joins them again only when drawing.
 */
#include "eng/Scene.h"

#include "eng/Director.h"
#include "eng/RenderQueue.h"

namespace eng {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
  const Size s = Director::getInstance()->getWinSize();
  return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* l = new LayerColor();
  if (l->initWithColor(color, width, height)) {
    l->autorelease();
    return l;
  }
  // The pool has not been given the layer yet, so it is deleted directly here.
  delete l;
  return nullptr;
}

bool LayerColor::init() {
  const Size s = Director::getInstance()->getWinSize();
  return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  setContentSize(Size(width, height));
  setColor(Color3B(color.r, color.g, color.b));
  // Alpha becomes the node's opacity; draw uses the opacity it is passed, not this alpha directly.
  setOpacity(color.a);
  return true;
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
  // A fully transparent layer, such as one made by the plain init, queues no fill.
  if (opacity == 0) return;
  queue.addFill(toWorld, Rect(Vec2::ZERO, getContentSize()), Color4B(getColor(), opacity), this);
}

}  // namespace eng
