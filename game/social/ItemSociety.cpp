/*
 * Builds a row of the guild list from a DataSociety that the row takes over and keeps. The labels
 * are filled once from that copy, and the join button's handler keeps the id and the admission
 * flag as they were at that moment. A release either explains that the guild is closed or passes
 * the id to onJoin, so the joining itself is left to whoever set that callback.
 */
#include "social/ItemSociety.h"

#include "app/GameConstants.h"
#include "eng/Label.h"
#include "eng/SpriteFrame.h"
#include "menus/MenuKit.h"
#include "social/SocietyKit.h"
#include "wire/messages/Social.h"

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
  if (!item->initItemS(std::move(society))) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool ItemSociety::initItemS(DataSociety society) {
  // Moved in first: the name, the labels and the button below all read society_, while the
  // argument is spent after this line.
  society_ = std::move(society);
  eng::SpriteFrame* frame =
      eng::SpriteFrameCache::getInstance().getSpriteFrameByName("framenumber.png");
  if (!frame || !initWithSpriteFrame(frame)) return false;
  setName("society_" + std::to_string(society_.getSocietyID()));
  const eng::Size row = getContentSize();

  eng::Label* name = label(society_.getSName(), kNameSize);
  // The three captions read level, members and cups.
  eng::Label* level = label("等级:" + std::to_string(society_.getSLevel()), kDetailSize);
  eng::Label* members = label("人数:" + std::to_string(society_.getSMnumbers()), kDetailSize);
  eng::Label* cups = label("奖杯:" + std::to_string(society_.getSCups()), kDetailSize);
  eng::Label* id =
      eng::Label::createWithBMFont(game::kFontNumYellow, std::to_string(society_.getSocietyID()));
  // All five labels are checked before one is added or positioned; a single failure makes
  // createItemS delete the row and return null.
  if (!name || !level || !members || !cups || !id) return false;
  name->setPosition(0.2f * row.width, 0.65f * row.height);
  // Size 40 at scale 0.8 shows the level and the member count at about 32, smaller than the cups,
  // which keep the full 40.
  level->setScale(kDetailScale);
  level->setPosition(0.16f * row.width, 0.41f * row.height);
  members->setScale(kDetailScale);
  // Left-anchored, so a longer number grows to the right, away from the level, which is centred at
  // 0.16 of the width.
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

  // Plain copies for the handler: the button's behaviour is fixed when the row is built.
  const int societyId = society_.getSocietyID();
  const bool admits = society_.getSAuto();
  const eng::Vec2 joinAt(0.87f * row.width, 0.5f * row.height);
  // A guild that admits nobody at once says so on its join button, which sends nothing.
  joinButton_ = SocietyKit::addButton(this, "ghadd.png", "", joinAt, [this, societyId, admits] {
    if (!admits) {
      // Uses the same text as a refusal for a closed guild, without asking the server.
      MenuKit::popUp(SocietyKit::refusalText(wire::msg::in::ClanState::kClosed));
    } else if (onJoin) {
      onJoin(societyId);
    }
  });
  if (!joinButton_) return false;
  if (!admits) {
    eng::Label* closed = label(SocietyKit::kClosedCaption, kDetailSize);
    if (!closed) return false;
    closed->setName("society_closed");
    closed->setScale(kDetailScale);
    // Shares the button's x, so the caption stands centred beneath it near the row's lower edge.
    closed->setPosition(joinAt.x, 0.15f * row.height);
    addChild(closed);
  }
  return true;
}
