/*
 * Fills one scrolling list with reward rows and swaps its contents when the other of two tabs is
 * pressed. initHonor sets up the list, fills it for the requested type and adds the tabs last.
 * toggleCallback empties the list, sets both tabs and calls reloadScroll, which itself only adds
 * rows. The rows come from lists owned by GameGlobal, and the red dots are worked out from those
 * same lists once, while the tabs are built.
 */
#include "collection/LayerHonor.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "collection/ItemHonor.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "eng/MenuItemImage.h"

namespace {

const eng::Size kListSize{1042, 1285};
constexpr float kListX = 19;
constexpr float kListBelowCentre = 634;
constexpr float kListCentreY = 0.49f;
constexpr float kFirstRowBelowTop = 128.5f;
constexpr float kTabsY = 0.86f;
constexpr float kDotsY = 0.88f;
constexpr int kTitleZ = 3;
constexpr int kDotZ = 10;

// A stage is complete once the count has reached its target.
bool completeUnclaimed(const DataHonor& honor, int stage) {
  // The range tests stand before the index, so a stage equal to the number of targets, or an entry
  // without targets, gives false instead of reading past the end. With targets {5, 10} and a count
  // of 7, stage 0 is true and stage 1 is false; a finished entry is false for any stage.
  return !honor.getHonorFinish() && stage >= 0 &&
         static_cast<size_t>(stage) < honor.stageTargets.size() &&
         honor.getCurrentCount() >= honor.stageTargets[static_cast<size_t>(stage)];
}

}  // namespace

// The type has to reach initHonor, so the layer is made by hand: it is deleted directly on failure
// and goes to autorelease only once it is fully built.
LayerHonor* LayerHonor::createHonorLayer(int type) {
  auto* layer = new LayerHonor();
  if (!layer->initHonor(type)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LayerHonor::initHonor(int type) {
  if (!Layer::init()) return false;
  if (type != kDailyTasks && type != kAchievements) {
    eng::log("LayerHonor: no list of type %d", type);
    return false;
  }
  type_ = type;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  eng::Sprite* ground = eng::Sprite::createWithSpriteFrameName("groudfifth.png");
  eng::Sprite* frame = eng::Sprite::createWithSpriteFrameName("kuang.png");
  scroll_ = eng::ui::ScrollView::create();
  if (!ground || !frame || !scroll_) return false;
  ground->setPosition(w / 2, h / 2);
  addChild(ground);
  initScroll();
  reloadScroll(type);
  // Added after the list, so that the frame is drawn over the list's edges.
  frame->setPosition(w / 2, kListCentreY * h);
  addChild(frame);
  initTagButton();
  return dailyTab_ != nullptr && achievementTab_ != nullptr;
}

void LayerHonor::initScroll() {
  scroll_->setName("honorList");
  scroll_->setContentSize(kListSize);
  scroll_->setPosition(eng::Vec2(kListX, kListCentreY * visibleSize_.height - kListBelowCentre));
  scroll_->setScrollBarEnabled(false);
  scroll_->setSwallowTouches(true);
  addChild(scroll_);
}

// Only adds rows, so the list must be empty when this is called.
void LayerHonor::reloadScroll(int type) {
  GameGlobal* g = GameGlobal::getInstance();
  const std::vector<std::unique_ptr<DataHonor>>& list =
      type == kAchievements ? g->achievementList : g->dailyTaskList;
  // The list's height holds the usual number of rows, and grows for a longer table so that
  // no row is out of reach.
  const int shown = type == kAchievements ? kAchievementRows : kDailyRows;
  // Half a row lies above the first centre and below the last, with 257 between centres. Five
  // daily rows give 257 + 4 * 257 = 1285, exactly the height of the view; seven tasks give 1799,
  // and an empty list still gets 1285 from the first term.
  const float height =
      std::max(kFirstRowBelowTop * 2 + kRowStep * static_cast<float>(shown - 1),
               kFirstRowBelowTop * 2 + kRowStep * static_cast<float>(list.size()) - kRowStep);
  scroll_->setInnerContainerSize(eng::Size(kListSize.width, height));
  for (size_t i = 0; i < list.size(); ++i) {
    ItemHonor* row = ItemHonor::createItemHonor(list[i].get());
    if (!row) continue;
    // y grows upwards, so row 0 is at the top: with a height of 1285 it sits at 1156.5 and row 1
    // at 899.5. The place follows i, so a row that could not be made leaves a gap.
    row->setPosition(kListSize.width / 2,
                     height - kFirstRowBelowTop - kRowStep * static_cast<float>(i));
    scroll_->addChild(row);
  }
  scroll_->jumpToTop();
}

void LayerHonor::initTagButton() {
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  auto face = [](const char* frame) {
    return eng::MenuItemImage::createWithSpriteFrameNames(frame, "");
  };
  auto pressed = [this](eng::Ref* sender) { toggleCallback(sender); };
  eng::MenuItemImage* dailyOn = face("lan2.png");
  eng::MenuItemImage* dailyOff = face("hui1.png");
  eng::MenuItemImage* achieveOff = face("hui1.png");
  eng::MenuItemImage* achieveOn = face("lan2.png");
  eng::Sprite* dailyTitle = eng::Sprite::createWithSpriteFrameName("mrrw.png");
  eng::Sprite* achieveTitle = eng::Sprite::createWithSpriteFrameName("cj.png");
  if (!dailyOn || !dailyOff || !achieveOff || !achieveOn || !dailyTitle || !achieveTitle) return;
  // The two toggles hold their pictures in opposite order, so one index serves both: 0 puts
  // "lan2.png" on the daily tab and "hui1.png" on the other, and 1 does the reverse.
  dailyTab_ = eng::MenuItemToggle::createWithCallback(pressed, dailyOn, dailyOff, nullptr);
  achievementTab_ =
      eng::MenuItemToggle::createWithCallback(pressed, achieveOff, achieveOn, nullptr);
  eng::Menu* menu = dailyTab_ && achievementTab_
                        ? eng::Menu::create(dailyTab_, achievementTab_, nullptr)
                        : nullptr;
  if (!menu) {
    // initHonor takes a null tab as the sign of failure. Left set, the tabs would pass for a
    // working screen although no menu holds them.
    dailyTab_ = achievementTab_ = nullptr;
    return;
  }
  dailyTab_->setTag(kDailyTasks);
  dailyTab_->setPosition(0.2f * w, kTabsY * h);
  achievementTab_->setTag(kAchievements);
  achievementTab_->setPosition(0.5f * w, kTabsY * h);
  // The tab of the list shown is the pressed one.
  eng::MenuItemToggle* shown = type_ == kAchievements ? achievementTab_ : dailyTab_;
  eng::MenuItemToggle* other = type_ == kAchievements ? dailyTab_ : achievementTab_;
  shown->setSelectedIndex(type_ == kAchievements ? 1 : 0);
  shown->setEnabled(false);
  other->setSelectedIndex(type_ == kAchievements ? 1 : 0);
  menu->setPosition(eng::Vec2::ZERO);
  addChild(menu);
  dailyTitle->setPosition(dailyTab_->getPosition());
  addChild(dailyTitle, kTitleZ);
  achieveTitle->setPosition(achievementTab_->getPosition());
  addChild(achieveTitle, kTitleZ);

  GameGlobal* g = GameGlobal::getInstance();
  // A daily task is judged by its first target, an achievement by the stage it has reached; one
  // whose stage equals its number of targets has nothing left to wait for.
  const bool dailyWaiting =
      std::any_of(g->dailyTaskList.begin(), g->dailyTaskList.end(),
                  [](const std::unique_ptr<DataHonor>& t) { return completeUnclaimed(*t, 0); });
  const bool achievementWaiting =
      std::any_of(g->achievementList.begin(), g->achievementList.end(),
                  [](const std::unique_ptr<DataHonor>& a) {
                    return a->getCurrentStage() != static_cast<int>(a->stageTargets.size()) &&
                           completeUnclaimed(*a, a->getCurrentStage());
                  });
  addRedDot(dailyWaiting, "RedDotaForDailyAchieve", 0.3f);
  addRedDot(achievementWaiting, "RedDotForAchieve", 0.6f);
}

void LayerHonor::addRedDot(bool show, const char* name, float x) {
  if (!show) return;
  eng::Sprite* dot = eng::Sprite::createWithSpriteFrameName("xiaohongdian.png");
  if (!dot) return;
  dot->setName(name);
  dot->setPosition(x * visibleSize_.width, kDotsY * visibleSize_.height);
  addChild(dot, kDotZ);
}

void LayerHonor::toggleCallback(eng::Ref* toggle) {
  auto* pressed = dynamic_cast<eng::MenuItemToggle*>(toggle);
  if (pressed == nullptr || (pressed != dailyTab_ && pressed != achievementTab_)) return;
  // Without this the new rows would be laid over those of the other tab.
  scroll_->removeAllChildrenWithCleanup(true);
  MySound::getInstance()->playEffect("audio/treasure.mp3");
  const bool daily = pressed == dailyTab_;
  eng::MenuItemToggle* other = daily ? achievementTab_ : dailyTab_;
  // The pressed tab shows "lan2.png" and cannot be pressed again; the other "hui1.png".
  pressed->setSelectedIndex(daily ? 0 : 1);
  pressed->setEnabled(false);
  other->setSelectedIndex(daily ? 0 : 1);
  other->setEnabled(true);
  type_ = pressed->getTag();
  reloadScroll(type_);
}
