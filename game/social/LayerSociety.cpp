/*
 * Shows the guild held in selfSociety and takes the player through leaving it. init makes the
 * labels before the first loadItem, because loadItem ends in showCounts, which writes to them.
 * While the page is on the stage, three custom events refresh its parts: the notice, the name, and
 * the rows with their counts. Leaving is a chain of requests, each sent after the wait for the one
 * before: exit, deletion if the player was the last member, then the guild list, whose screen
 * replaces this page.
 */
#include "social/LayerSociety.h"

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "social/LayerSSet.h"
#include "social/SocietyKit.h"

namespace {

constexpr float kFontSize = 50;
constexpr float kNameAboveTop = 30;
// The inner height the rows leave free under the last one.
constexpr float kListSpare = 250;

// Needs a selfSociety, as the pointer is not checked. The callbacks come through here too, so they
// read the guild held when they run.
DataSociety& society() { return *GameGlobal::getInstance()->selfSociety; }

}  // namespace

bool LayerSociety::init() {
  if (!Layer::init()) return false;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  if (!SocietyKit::addGround(this, "groundsociety.png") || !initLabels()) return false;
  scroll_ = SocietyKit::addList(this, eng::Size(890, 1000), eng::Vec2(95, 240));
  if (!scroll_) return false;
  loadItem();
  // The strips keep touches off the list where it runs under the header and the bottom.
  if (!SocietyKit::addSwallowStrip(this, 0.66f * h, h) ||
      !SocietyKit::addSwallowStrip(this, 0, 0.12f * h)) {
    return false;
  }
  setButton_ =
      SocietyKit::addButton(this, "ghshezhi.png", "", eng::Vec2(0.88f * w, 0.84f * h), [this] {
        // If the settings screen cannot be made, the press does nothing.
        if (LayerSSet* set = LayerSSet::createSSet()) addChild(set, 1);
      });
  leaveButton_ = SocietyKit::addButton(this, "ghout.png", "", eng::Vec2(0.88f * w, 0.78f * h),
                                       [this] { leavePressed(); });
  return setButton_ && leaveButton_ && initTabs() &&
         SocietyKit::addClose(this, eng::Vec2(0.895f * w, 0.97f * h));
}

bool LayerSociety::initLabels() {
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  levelLabel_ = eng::Label::createWithTTF("", game::kFontTTF, kFontSize);
  cupsLabel_ = eng::Label::createWithTTF("", game::kFontTTF, kFontSize);
  countLabel_ = eng::Label::createWithTTF("", game::kFontTTF, kFontSize);
  // The last argument limits the line width to 0.7 of the screen, so a long notice wraps.
  boardLabel_ =
      eng::Label::createWithTTF(society().getSBoard(), game::kFontTTF, kFontSize, 0.7f * w);
  nameLabel_ = eng::Label::createWithTTF("", game::kFontTTF, kFontSize);
  if (!levelLabel_ || !cupsLabel_ || !countLabel_ || !boardLabel_ || !nameLabel_) return false;
  levelLabel_->setPosition(0.5f * w, 0.9f * h);
  cupsLabel_->setPosition(0.31f * w, 0.9f * h);
  countLabel_->setPosition(0.7f * w, 0.9f * h);
  // With the top left corner as anchor, the first line stays in place and further lines run
  // downward, also when BoardChange brings a longer notice.
  boardLabel_->setAnchorPoint(eng::Vec2(0, 1));
  boardLabel_->setPosition(0.28f * w, 0.875f * h);
  boardLabel_->setName("society_board");
  nameLabel_->setName("society_name");
  for (eng::Label* l : {levelLabel_, cupsLabel_, countLabel_, boardLabel_, nameLabel_}) {
    addChild(l, 1);
  }
  showName();
  return true;
}

bool LayerSociety::initTabs() {
  eng::Sprite* members = eng::Sprite::createWithSpriteFrameName("munbers1.png");
  eng::Sprite* chat = eng::Sprite::createWithSpriteFrameName("chat2.png");
  if (!members || !chat) return false;
  const float centre = 0.5f * visibleSize_.width;
  const float y = 0.7f * visibleSize_.height;
  // The two pictures meet at the middle of the screen: with a centre of 540 and a members picture
  // 300 wide, it stands at 390 and its right edge falls on 540, where the chat picture begins.
  members->setPosition(centre - members->getContentSize().width / 2, y);
  chat->setPosition(centre + chat->getContentSize().width / 2, y);
  addChild(members);
  addChild(chat);
  return true;
}

void LayerSociety::onEnter() {
  Layer::onEnter();
  eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
  boardListener_ = events->addCustomEventListener(
      "BoardChange", [this](eng::EventCustom*) { boardLabel_->setString(society().getSBoard()); });
  nameListener_ =
      events->addCustomEventListener("NameChange", [this](eng::EventCustom*) { showName(); });
  // MunberJob raises this event after a change of job, and the rows are then built anew from the
  // member list.
  membersListener_ = events->addCustomEventListener(SocietyKit::kMembersChanged,
                                                    [this](eng::EventCustom*) { loadItem(); });
}

void LayerSociety::onExit() {
  eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
  // Walks over the addresses of the three fields, so that each can be set to null once its
  // listener is removed; onEnter fills them again.
  for (eng::EventListenerCustom** l : {&boardListener_, &nameListener_, &membersListener_}) {
    if (*l) events->removeEventListener(*l);
    *l = nullptr;
  }
  Layer::onExit();
}

void LayerSociety::showName() {
  nameLabel_->setString(society().getSName());
  // The position depends on the label's height, so it is set after the text. On a screen 1920
  // high, a label 60 high is centred at 1920 - 30 - 30 = 1860, and its top edge is 30 below the
  // screen's top.
  nameLabel_->setPosition(
      0.5f * visibleSize_.width,
      visibleSize_.height - nameLabel_->getContentSize().height / 2 - kNameAboveTop);
}

void LayerSociety::showCounts() {
  // Each member's cups are an int from the server; their sum needs more room.
  long long cups = 0;
  for (const std::unique_ptr<DataUser>& m : society().members) {
    if (m) cups += m->getHornor();
  }
  levelLabel_->setString(std::to_string(society().getSLevel()));
  cupsLabel_->setString(std::to_string(cups));
  countLabel_->setString(std::to_string(society().members.size()));
}

float LayerSociety::innerHeight(std::size_t members) {
  return static_cast<float>(members) * SocietyKit::kRowHeight + kListSpare;
}

void LayerSociety::loadItem() {
  scroll_->removeAllChildrenWithCleanup(true);
  // rows_ holds plain pointers to children that were just removed, so it is emptied along with
  // them.
  rows_.clear();
  const auto& members = society().members;
  const int n = static_cast<int>(members.size());
  const float inner = innerHeight(members.size());
  scroll_->setInnerContainerSize(eng::Size(scroll_->getContentSize().width, inner));
  for (int i = 0; i < n; ++i) {
    ItemMunber* row = ItemMunber::createMunber(members[static_cast<std::size_t>(i)].get());
    // A member without a row still uses up slot i, so rows_ can be shorter than the member list.
    if (!row) continue;
    row->setPosition(
        0.5f * scroll_->getContentSize().width,
        SocietyKit::rowY(scroll_->getInnerContainerSize().height, SocietyKit::kRowHeight, i));
    // Earlier rows get the higher order: of three rows the first has 3 and the last 1. What a row
    // draws beyond its lower edge thus covers the next row instead of lying under it.
    scroll_->addChild(row, n - i);
    rows_.push_back(row);
  }
  scroll_->jumpToTop();
  showCounts();
}

void LayerSociety::leavePressed() {
  GameGlobal* g = GameGlobal::getInstance();
  // The guild's number and whether the player is alone in it are noted before the request, as the
  // answer may change selfSociety; exitAnswered gets them as they were.
  const int societyId = society().getSocietyID();
  const bool last = society().members.size() == 1;
  SocketClient::getInstance()->societyExit(g->selfUser->getUserID());
  MenuKit::waitThen(this, SocietyKit::kWaitingZ,
                    [this, societyId, last] { exitAnswered(societyId, last); });
}

// Judges the answer by the player's own guild number: anything but 0 means the player has not
// left. After a successful exit, a guild that still has members only needs the list, while an
// emptied one is deleted first by the number noted in leavePressed.
void LayerSociety::exitAnswered(int societyId, bool last) {
  GameGlobal* g = GameGlobal::getInstance();
  if (g->selfUser->getSocietyID() != 0) {
    // Still a member: the page stays, with the members as the server has them.
    SocietyKit::showRefusal();
    loadItem();
    return;
  }
  if (!last) {
    showList();
    return;
  }
  SocketClient::getInstance()->freeSociety(societyId);
  g->selfUser->setSocietyID(0);
  MenuKit::waitThen(this, SocietyKit::kWaitingZ, [this] { showList(); });
}

// The list must be answered before the next screen is made, because LayerSNone builds its rows
// from societyList in its init. The screen is made by name through ScreenFactories, so this source
// needs no include of it.
void LayerSociety::showList() {
  SocketClient::getInstance()->societyList();
  MenuKit::waitThen(this, SocietyKit::kWaitingZ, [this] {
    SocietyKit::replace(this, ScreenFactories::make(SocietyKit::guildList(), "LayerSNone"));
  });
}
