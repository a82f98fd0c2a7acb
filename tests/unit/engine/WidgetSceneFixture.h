// Shared by the menu and widget tests: a running scene, small images on the search path, a
// stand-in font file, and touches fed through the event dispatcher at world points.
#pragma once

#include <string>
#include <vector>

#include "SpriteAssetsFixture.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/RenderQueue.h"
#include "eng/Scene.h"
#include "eng/TextInput.h"
#include "eng/ui/Widget.h"

class WidgetSceneFixture : public SpriteAssetsFixture {
 protected:
  void SetUp() override {
    SpriteAssetsFixture::SetUp();
    // Labels only need the font file to exist; the headless backend does not rasterise.
    writeText("font.ttf", "stand-in font");
    scene_ = eng::Scene::create();
    director()->runWithScene(scene_);
    director()->step(0);
  }

  void TearDown() override {
    eng::TextInput::focus(nullptr);
    eng::ui::Widget::setDefaultFont("");
    SpriteAssetsFixture::TearDown();
  }

  static eng::Director* director() { return eng::Director::getInstance(); }
  static eng::EventDispatcher* events() { return director()->getEventDispatcher(); }

  // Down at the first point, moves through the middle ones, up at the last.
  static void touchPath(const std::vector<eng::Vec2>& points, int id = 0) {
    if (points.empty()) return;
    events()->dispatchTouchBegan(id, points.front());
    for (size_t i = 1; i < points.size(); ++i) events()->dispatchTouchMoved(id, points[i]);
    events()->dispatchTouchEnded(id, points.back());
  }
  static void tap(const eng::Vec2& p, int id = 0) { touchPath({p}, id); }

  // A listener under everything that records whether touches reach it.
  eng::EventListenerTouchOneByOne* addFloorListener() {
    auto* l = eng::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](eng::Touch*, eng::Event*) {
      ++floorTouches_;
      return true;
    };
    events()->addEventListenerWithFixedPriority(l, 100);
    return l;
  }

  static std::vector<eng::DrawCommand> render() {
    eng::RenderQueue queue;
    director()->render(queue);
    return queue.commands();
  }

  eng::Scene* scene_ = nullptr;
  int floorTouches_ = 0;
};
