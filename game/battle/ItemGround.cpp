/*
 * Builds a turn banner that looks after itself: initGround picks the picture by state, adds the
 * round number and starts one action sequence that ends with the banner's own removal.
 */
#include "battle/ItemGround.h"

#include "app/GameConstants.h"
#include "app/MySound.h"
#include "eng/Actions.h"
#include "eng/Label.h"
#include "eng/Log.h"

ItemGround* ItemGround::createGround(GameState state, int number) {
  auto* ground = new ItemGround();
  if (!ground->initGround(state, number)) {
    delete ground;
    return nullptr;
  }
  ground->autorelease();
  return ground;
}

bool ItemGround::initGround(GameState state, int number) {
  const char* picture = nullptr;
  switch (state) {
    case GAME_SELF:
      picture = "ground_self.png";
      break;
    case GAME_OPPO:
      picture = "ground_oppo.png";
      break;
  }
  if (!picture) {
    eng::log("ItemGround: no banner for state %d", static_cast<int>(state));
    return false;
  }
  if (!initWithFile(picture)) return false;
  MySound::getInstance()->playEffect("audio/9.mp3");

  eng::Label* round = eng::Label::createWithBMFont(game::kFontNumGround, std::to_string(number));
  // Without the number label the banner still opens, only blank.
  if (round) {
    const eng::Size size = getContentSize();
    round->setPosition(0.5f * size.width, 0.95f * size.height);
    addChild(round);
  }

  // Grows from nothing to 1.1 in 0.2 s, settles at 1 in 0.1 s and rests 0.6 s, so the banner is
  // gone after about 0.9 s.
  setScale(0);
  runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.1f), eng::ScaleTo::create(0.1f, 1),
                                  eng::DelayTime::create(0.6f), eng::RemoveSelf::create(),
                                  nullptr));
  return true;
}
