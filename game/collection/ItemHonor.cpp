/*
 * Builds a row from a DataHonor record and runs the claim of its reward. The factory calls
 * initItem, which chooses target and reward by the kind of record and passes them to initParts for
 * the widgets; showClaimState then reads the bar and the finished flag to set the button and the
 * check mark. The record is held by pointer and not copied, so the follow-up of a claim finds the
 * new state in that same record. After a claim an achievement row replaces itself with a new one,
 * while a daily row only changes its marks.
 */
#include "collection/ItemHonor.h"

#include <algorithm>

#include "app/GameConstants.h"
#include "app/MySound.h"
#include "eng/Log.h"
#include "eng/SpriteFrame.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"

namespace {

constexpr float kDescriptionSize = 35;
const eng::Color3B kDescriptionColour{251, 220, 137};
const eng::Vec2 kDescriptionAt{60, 175};
const eng::Vec2 kProgressAt{320, 82};
// In parts of the row's size.
constexpr float kRewardX = 0.648f;
constexpr float kClaimX = 0.875f;
// The loading layer of a claim, over the screen.
constexpr int kWaitingZ = 30;
// Text-table entry of a claimed reward.
constexpr size_t kClaimedText = 49;

eng::Sprite* frameSprite(const std::string& frame) {
  return eng::Sprite::createWithSpriteFrameName(frame);
}

}  // namespace

// The item is autoreleased, so the caller must add it to a parent before the pool is drained. A
// failed init deletes it at once.
ItemHonor* ItemHonor::createItemHonor(DataHonor* honor) {
  auto* item = new ItemHonor();
  if (!item->initItem(honor)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool ItemHonor::initItem(DataHonor* honor) {
  // Both init paths read stageTargets without a further check, so an empty table has to stop here.
  if (honor == nullptr || honor->stageTargets.empty()) {
    eng::log("ItemHonor: no record, or a record without a stage");
    return false;
  }
  eng::SpriteFrame* panel = eng::SpriteFrameCache::getInstance().getSpriteFrameByName("ban.png");
  if (!panel || !initWithSpriteFrame(panel)) return false;
  // Set before the branch, because initCJ, initDay and initParts all read the record through
  // honor_. Type 1 is an achievement; any other value is treated as a daily task.
  honor_ = honor;
  return honor->getHonorType() == 1 ? initCJ() : initDay();
}

// Walks the text by hand, so it never serves as a printf format. With target 10, "Win %d, 50%%"
// becomes "Win 10, 50%"; a percent sign at the very end is kept.
std::string ItemHonor::stageDescription(const std::string& format, int target) {
  std::string text;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      const char next = format[++i];
      if (next == 'd') {
        text += std::to_string(target);
      } else {
        text += next;
      }
      continue;
    }
    text += format[i];
  }
  return text;
}

bool ItemHonor::initCJ() {
  DataHonor& honor = *honor_;
  const int stages = static_cast<int>(honor.stageTargets.size());
  // Past the last stage (the server's way of saying every stage is claimed), the row shows the
  // last one full and claimed. A stage outside the table is read as the nearest end of it.
  if (honor.getCurrentStage() >= stages) {
    // The correction is written into the record itself. With three stages, a reported stage of 3
    // becomes 2, and the count is set to that stage's target so that the bar comes out at 100.
    honor.setCurrentStage(stages - 1);
    honor.setHonorFinish(true);
    honor.setCurrentCount(honor.stageTargets.back());
  } else if (honor.getCurrentStage() < 0) {
    honor.setCurrentStage(0);
  }
  const auto stage = static_cast<size_t>(honor.getCurrentStage());
  const int target = honor.stageTargets[stage];
  std::string rewardName;
  int rewardAmount = 0;
  // The reward list may be shorter than the target list; the amount then stays 0 instead of being
  // read past the end.
  if (stage < honor.stageRewards.size()) {
    rewardName = honor.stageRewards[stage].first;
    rewardAmount = honor.stageRewards[stage].second;
  }
  return initParts(stageDescription(honor.getHonorDes(), target), target,
                   "tubiao-" + rewardName + ".png", rewardAmount);
}

bool ItemHonor::initDay() {
  // A daily task has a single target, the first one, and its description is shown without filling
  // in a number.
  return initParts(honor_->getHonorDes(), honor_->stageTargets.front(), "tubiao-gold.png",
                   honor_->getReDay());
}

bool ItemHonor::initParts(const std::string& description, int target, const std::string& rewardIcon,
                          int rewardAmount) {
  const eng::Size size = getContentSize();
  description_ = eng::Label::createWithTTF(description, game::kFontTTF, kDescriptionSize);
  eng::Sprite* bar = frameSprite("jindutiao.png");
  progress_ = bar ? eng::ProgressTimer::create(bar) : nullptr;
  progressLabel_ =
      eng::Label::createWithBMFont(game::kFontNumWhite, std::to_string(honor_->getCurrentCount()) +
                                                            "/" + std::to_string(target));
  rewardLabel_ = MenuKit::numberLabel(rewardAmount);
  checkMark_ = frameSprite("gou.png");
  claimButton_ = eng::ui::Button::create("wancheng1.png", "wancheng1.png", "wancheng2.png",
                                         eng::ui::Widget::TextureResType::PLIST);
  // Everything required is made and tested before the first addChild, so a failure leaves no
  // half-filled row. The reward icon is not among these parts.
  if (!description_ || !progress_ || !progressLabel_ || !rewardLabel_ || !checkMark_ ||
      !claimButton_) {
    return false;
  }
  description_->setAnchorPoint(eng::Vec2(0, 0.5f));
  description_->setColor(kDescriptionColour);
  description_->setPosition(kDescriptionAt);
  addChild(description_);

  const eng::Vec2 rewardAt(kRewardX * size.width, 0.5f * size.height);
  // A reward the art has no icon for still shows its amount.
  rewardIcon_ = frameSprite(rewardIcon);
  eng::Vec2 amountAt = rewardAt;
  if (rewardIcon_) {
    rewardIcon_->setPosition(rewardAt);
    addChild(rewardIcon_);
    // The amount starts where the icon ends, so neither covers the other.
    amountAt.x += rewardIcon_->getContentSize().width / 2;
  }
  rewardLabel_->setAnchorPoint(eng::Vec2(0, 0.5f));
  rewardLabel_->setPosition(amountAt);
  addChild(rewardLabel_);

  // A bar with its midpoint at x 0 and a change rate of (1, 0) grows from the left edge to the
  // right at full height.
  progress_->setType(eng::ProgressTimer::Type::BAR);
  progress_->setMidpoint(eng::Vec2(0, 0.5f));
  progress_->setBarChangeRate(eng::Vec2(1, 0));
  // A count of 4 for a target of 10 gives 40. A target of zero or less counts as reached, which
  // also avoids the division.
  progress_->setPercentage(target > 0 ? 100.0f * static_cast<float>(honor_->getCurrentCount()) /
                                            static_cast<float>(target)
                                      : 100.0f);
  progress_->setPosition(kProgressAt);
  addChild(progress_);
  progressLabel_->setPosition(kProgressAt);
  addChild(progressLabel_);

  // Button and check mark share one spot; showClaimState decides which is seen.
  const eng::Vec2 claimAt(kClaimX * size.width, 0.5f * size.height);
  checkMark_->setPosition(claimAt);
  checkMark_->setVisible(false);
  addChild(checkMark_);
  claimButton_->setPosition(claimAt);
  claimButton_->setName("claimButton");
  claimButton_->addTouchEventListener(
      [this](eng::Ref*, eng::ui::Widget::TouchEventType type) { claimTouched(type); });
  addChild(claimButton_);
  // Comes last, since it reads the bar's percentage and changes both marks.
  showClaimState();
  return true;
}

void ItemHonor::showClaimState() {
  if (progress_->getPercentage() >= 100) {
    claimButton_->setVisible(!honor_->getHonorFinish());
    checkMark_->setVisible(honor_->getHonorFinish());
  } else {
    // An unreached target leaves the button visible but dead. The check mark is not touched here;
    // it stays hidden as initParts left it.
    claimButton_->setEnabled(false);
  }
}

void ItemHonor::claimTouched(eng::ui::Widget::TouchEventType type) {
  if (type == eng::ui::Widget::TouchEventType::BEGAN) {
    MySound::getInstance()->playEffect("audio/6.mp3");
    return;
  }
  if (type != eng::ui::Widget::TouchEventType::ENDED) return;
  SocketClient* client = SocketClient::getInstance();
  if (honor_->getHonorType() == 1) {
    // Noted before the request goes out, because the answer changes the stage in this same record
    // and stageClaimed needs the old one to compare with.
    const int stageBefore = honor_->getCurrentStage();
    client->finishHonor(honor_);
    MenuKit::waitThen(this, kWaitingZ, [this, stageBefore] { stageClaimed(stageBefore); });
    return;
  }
  if (honor_->getHonorFinish()) return;
  client->finishDay(honor_);
  MenuKit::waitThen(this, kWaitingZ, [this] { dayClaimed(); });
}

void ItemHonor::stageClaimed(int stageBefore) {
  // The flag is the answer of the achievements asked for after the claim, so it says nothing
  // of the claim itself: the stage the server reports now does.
  if (!SocketClient::getInstance()->isSuccess || honor_->getCurrentStage() <= stageBefore) return;
  MenuKit::popUp(MenuKit::text(kClaimedText));
  eng::Node* list = getParent();
  if (list == nullptr) return;
  // With three stages, a claim made at stage 2 was the last, as 2 + 1 == 3. The new row then shows
  // the check mark.
  if (stageBefore + 1 == static_cast<int>(honor_->stageTargets.size())) {
    honor_->setHonorFinish(true);
  }
  // The parts of a row are made for one stage, so the next stage gets a new row at the same place.
  if (ItemHonor* next = createItemHonor(honor_)) {
    next->setPosition(getPosition());
    list->addChild(next);
  }
  // Must stay the last step: leaving the parent may destroy this row, and no member may be used
  // afterwards.
  removeFromParent();
}

void ItemHonor::dayClaimed() {
  if (!SocketClient::getInstance()->isSuccess) return;
  MenuKit::popUp(MenuKit::text(kClaimedText));
  // The bar was already full when the button could be pressed, so setting the flag is enough for
  // showClaimState to swap the button for the check mark.
  honor_->setHonorFinish(true);
  showClaimState();
}
