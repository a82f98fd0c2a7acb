/*
 * Shows one guild as a list row and passes a press of its join button to whoever owns the list.
 * The row sends no request itself: the button calls onJoin with the guild's id, and what joining
 * means is decided by the code that set it. The guild's data is moved into the row, so it does not
 * depend on the list it came from.
 */
#include "social/ItemSociety.h"

#include "app/GameConstants.h"
#include "eng/Label.h"
#include "eng/SpriteFrame.h"
#include "social/SocietyKit.h"

namespace {

constexpr float kNameSize = 44;
constexpr float kDetailSize = 40;
constexpr float kDetailScale = 0.8f;

eng::Label* label(const std::string& text, float size) {
  return eng::Label::createWithTTF(text, game::kFontTTF, size);
}

}  // namespace

ItemSociety* ItemSociety::createItemS(DataSociety society) {
  auto* item = new ItemSociety();
  // initItemS fails on missing art or a label that can't be made. The row is then deleted, as it
  // has not been autoreleased yet.
  if (!item->initItemS(std::move(society))) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool ItemSociety::initItemS(DataSociety society) {
  society_ = std::move(society);
  eng::SpriteFrame* frame =
      eng::SpriteFrameCache::getInstance().getSpriteFrameByName("framenumber.png");
  if (!frame || !initWithSpriteFrame(frame)) return false;
  setName("society_" + std::to_string(society_.getSocietyID()));
  const eng::Size row = getContentSize();

  eng::Label* name = label(society_.getSName(), kNameSize);
  eng::Label* level = label("等级:" + std::to_string(society_.getSLevel()), kDetailSize);
  eng::Label* members = label("人数:" + std::to_string(society_.getSMnumbers()), kDetailSize);
  eng::Label* cups = label("奖杯:" + std::to_string(society_.getSCups()), kDetailSize);
  eng::Label* id =
      eng::Label::createWithBMFont(game::kFontNumYellow, std::to_string(society_.getSocietyID()));
  // One check covers all five labels before the first is used or added.
  if (!name || !level || !members || !cups || !id) return false;
  name->setPosition(0.2f * row.width, 0.65f * row.height);
  // The scale makes the level and member texts 32 high in effect (40 times 0.8). The cups stay at
  // 40.
  level->setScale(kDetailScale);
  level->setPosition(0.16f * row.width, 0.41f * row.height);
  members->setScale(kDetailScale);
  // Left anchored, so a longer number grows away from the level text instead of towards it.
  members->setAnchorPoint(eng::Vec2(0, 0.5f));
  members->setPosition(0.32f * row.width, level->getPositionY());
  // Clear of the id, which stands at the middle.
  cups->setAnchorPoint(eng::Vec2(0, 0.5f));
  cups->setPosition(0.55f * row.width, 0.5f * row.height);
  id->setPosition(0.5f * row.width, 0.5f * row.height);
  for (eng::Node* n : {static_cast<eng::Node*>(name), static_cast<eng::Node*>(level),
                       static_cast<eng::Node*>(members), static_cast<eng::Node*>(cups),
                       static_cast<eng::Node*>(id)}) {
    addChild(n);
  }

  const int societyId = society_.getSocietyID();
  joinButton_ = SocietyKit::addButton(
      this, "ghadd.png", "", eng::Vec2(0.87f * row.width, 0.5f * row.height), [this, societyId] {
        // onJoin is read at the press, not when the button is made, so it can be set after
        // createItemS returns. While it is unset, a press does nothing.
        if (onJoin) onJoin(societyId);
      });
  return joinButton_ != nullptr;
}
