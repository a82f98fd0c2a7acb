/*
 * Builds the pieces that menu screens share and, in waitThen, ties a screen's next step to the
 * server's answer. The methods are static and keep nothing between calls: the scene comes from the
 * node passed in or from the Director, the texts and pop-ups from GameGlobal. What the creating
 * methods return has no parent yet, whereas waitThen puts its layer on the scene itself.
 */
#include "menus/MenuKit.h"

#include <utility>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Log.h"
#include "ui/LayerLoad.h"

namespace {

constexpr int kPopUpFontSize = 50;

}  // namespace

eng::Scene* MenuKit::sceneOf(const eng::Node* node) {
  eng::Scene* scene = node ? node->getScene() : nullptr;
  return scene ? scene : eng::Director::getInstance()->getRunningScene();
}

bool MenuKit::waitThen(eng::Node* owner, int z, std::function<void()> next,
                       std::function<void()> giveUp) {
  eng::Scene* scene = sceneOf(owner);
  if (!scene) {
    eng::log("no scene to wait for the server's answer on");
    return false;
  }
  LayerLoad* waiting = LayerLoad::createLoad(LayerLoad::kWaiting);
  if (!waiting) return false;
  // Both callbacks capture this reference, so the owner lives as long as the layer holds either
  // one, even if the screen is taken down meanwhile.
  eng::RefPtr<eng::Node> keep(owner);
  waiting->onResponse = [keep, next = std::move(next)] {
    if (next) next();
  };
  if (giveUp) {
    waiting->onGiveUp = [keep, giveUp = std::move(giveUp)] { giveUp(); };
  }
  scene->addChild(waiting, z);
  return true;
}

eng::ui::Button* MenuKit::button(const std::string& normal, const std::string& pressed,
                                 const eng::Vec2& position, std::function<void()> released) {
  eng::ui::Button* button =
      eng::ui::Button::create(normal, pressed, "", eng::ui::Widget::TextureResType::PLIST);
  if (!button) return nullptr;
  button->setPosition(position);
  button->addTouchEventListener(
      [released = std::move(released)](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED && released) released();
      });
  return button;
}

void MenuKit::swallowTouches(eng::Node* node, std::optional<eng::Rect> area) {
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch and, with swallowing on, hides it from the listeners below;
  // false lets it pass on to them.
  listener->onTouchBegan = [area](eng::Touch* touch, eng::Event*) {
    return !area || area->containsPoint(touch->getLocation());
  };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, node);
}

std::string MenuKit::text(size_t index) {
  const std::vector<std::string>& texts = GameGlobal::getInstance()->texts;
  // The index is unsigned, so a -1 passed in becomes a huge number and ends in the logged, empty
  // answer.
  if (index < texts.size()) return texts[index];
  eng::log("the text table has no entry %zu", index);
  return {};
}

void MenuKit::popUp(const std::string& text, const eng::Color3B& color) {
  if (text.empty()) return;
  GameGlobal::getInstance()->PopUpText(kPopUpFontSize, eng::Vec2(game::kCentreX, game::kCentreY),
                                       color, text);
}

eng::Label* MenuKit::numberLabel(int value) {
  return eng::Label::createWithBMFont(game::kFontNumWhite, std::to_string(value));
}

eng::Armature* MenuKit::loopingEffect(const std::string& file, const std::string& name) {
  // The file has to be registered first, because create looks the animation up by name.
  eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
  eng::Armature* armature = eng::Armature::create(name);
  if (!armature) return nullptr;
  armature->getAnimation()->playWithIndex(0, -1, 1);
  return armature;
}
