/*
 * Shows a panel with two buttons over a listener that swallows the touches that reach it. Both
 * buttons act when a touch ends on them and take the dialog away; confirm then calls onSurrender,
 * which the owner sets after create.
 */
#include "battle/Layerexit.h"

#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Log.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"

Layerexit* Layerexit::create() { return eng::createAutoreleased<Layerexit>(); }

bool Layerexit::init() {
  if (!Layer::init()) return false;
  eng::Sprite* panel = eng::Sprite::createWithSpriteFrameName("gamexit.png");
  using Res = eng::ui::Widget::TextureResType;
  using Touch = eng::ui::Widget::TouchEventType;
  eng::ui::Button* confirm = eng::ui::Button::create("zdqda.png", "zdqdl.png", "", Res::PLIST);
  eng::ui::Button* cancel = eng::ui::Button::create("qxa.png", "qxl.png", "", Res::PLIST);
  if (!panel || !confirm || !cancel) {
    eng::log("Layerexit: a picture of the leave dialog is missing");
    return false;
  }
  const eng::Size size = panel->getContentSize();
  // The anchor is the point 50 units in from the panel's lower left corner, whatever its size. A
  // 500 x 250 panel gets (0.1, 0.2), and its corner lands at (90, 38).
  panel->setAnchorPoint(eng::Vec2(50 / size.width, 50 / size.height));
  panel->setPosition(140, 88);
  addChild(panel);

  confirm->setName("surrenderButton");
  confirm->setPosition(eng::Vec2(0.38f * size.width, 0.37f * size.height));
  confirm->addTouchEventListener([this](eng::Ref*, Touch type) {
    if (type != Touch::ENDED) return;
    // The dialog goes first: giving up may end the battle.
    const std::function<void()> surrender = onSurrender;
    // Removing the dialog may destroy it and its members, so the call below uses the local copy of
    // onSurrender.
    removeFromParent();
    if (surrender) surrender();
  });
  panel->addChild(confirm);

  cancel->setName("stayButton");
  cancel->setPosition(eng::Vec2(0.82f * size.width, 0.37f * size.height));
  cancel->addTouchEventListener([this](eng::Ref*, Touch type) {
    if (type == Touch::ENDED) removeFromParent();
  });
  panel->addChild(cancel);

  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, this);
  return true;
}
