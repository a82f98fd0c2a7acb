/*
 * Builds a guild member row and runs its actions: look at the deck, expel, change the job. Looking
 * at another member and expelling send a request and go on in a waitThen continuation, which
 * captures just the user id and works on the guild's current member list. The row's own copy,
 * member_, serves for display, for the rank check and as the job menu's subject. After an expel
 * answer a custom event tells listeners that the members changed.
 */
#include "social/ItemMunber.h"

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/SpriteFrame.h"
#include "menus/MenuKit.h"
#include "menus/MenuScreens.h"
#include "net/SocketClient.h"
#include "social/MunberJob.h"
#include "social/SocietyKit.h"

namespace {

constexpr float kNameSize = 50;
constexpr int kDeckViewerZ = 20;
// The job menu opens this far (in job-button heights) below the job button's centre.
constexpr float kMenuBelow = 0.7f;

// Finds the guild's current record of a member, skipping null entries; null when the id is no
// longer in the list. showDeck accepts that null and does nothing.
DataUser* liveMember(int userId) {
  for (const std::unique_ptr<DataUser>& m : GameGlobal::getInstance()->selfSociety->members) {
    if (m && m->getUserID() == userId) return m.get();
  }
  return nullptr;
}

void showDeck(DataUser* user) {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  const MenuScreens::DeckFactory& viewer = MenuScreens::deckViewer();
  if (!user || !scene) return;
  // The viewer is a replaceable factory and may be unset; then the page stays as it is and a log
  // line tells why.
  if (!viewer) {
    eng::log("GroupFriend is not part of this build; staying on the guild page");
    return;
  }
  if (eng::Node* deck = viewer(user)) scene->addChild(deck, kDeckViewerZ);
}

}  // namespace

ItemMunber* ItemMunber::createMunber(DataUser* member) {
  if (!member) return nullptr;
  auto* item = new ItemMunber();
  if (!item->initMunber(*member)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool ItemMunber::initMunber(const DataUser& member) {
  // Copied first, since everything below reads member_ and not the argument.
  member_ = member;
  eng::SpriteFrame* frame =
      eng::SpriteFrameCache::getInstance().getSpriteFrameByName("framenumber.png");
  if (!frame || !initWithSpriteFrame(frame)) return false;
  setName("member_" + std::to_string(member_.getUserID()));
  const eng::Size row = getContentSize();
  eng::Label* name = eng::Label::createWithTTF(member_.getUserName(), game::kFontTTF, kNameSize);
  // The job number picks the picture: job 2 shows "lv2.png". A number without a picture makes the
  // whole row fail.
  eng::Sprite* job = eng::Sprite::createWithSpriteFrameName(
      "lv" + std::to_string(member_.getSocietyJob()) + ".png");
  if (!name || !job) return false;
  name->setPosition(0.3f * row.width, 0.6f * row.height);
  addChild(name);
  job->setPosition(0.65f * row.width, 0.5f * row.height);
  addChild(job);
  lookButton_ =
      SocietyKit::addButton(this, "flook.png", "", eng::Vec2(0.9f * row.width, 0.5f * row.height),
                            [this] { lookPressed(); });
  if (!lookButton_) return false;
  // Named after the member, whose nickname is unique, for automation.
  lookButton_->setName("look_" + member_.getUserName());
  // A player with job 4 gets the look button alone. expelButton_ and jobButton_ then stay null
  // though the row is valid, so users of their getters have to expect null.
  if (GameGlobal::getInstance()->selfUser->getSocietyJob() == 4) return true;
  expelButton_ = SocietyKit::addButton(this, "numberremove.png", "",
                                       eng::Vec2(0.08f * row.width, 0.5f * row.height),
                                       [this] { expelPressed(); });
  jobButton_ =
      SocietyKit::addButton(this, "chilun.png", "", eng::Vec2(0.8f * row.width, 0.5f * row.height),
                            [this] { jobPressed(); });
  if (!expelButton_ || !jobButton_) return false;
  expelButton_->setName("expel_" + member_.getUserName());
  jobButton_->setName("job_" + member_.getUserName());
  return true;
}

void ItemMunber::lookPressed() {
  DataUser* self = GameGlobal::getInstance()->selfUser.get();
  // The player's own record is at hand in selfUser, so no request is needed.
  if (member_.getUserID() == self->getUserID()) {
    showDeck(self);
    return;
  }
  const int userId = member_.getUserID();
  SocketClient::getInstance()->getMunberCard(userId);
  MenuKit::waitThen(this, SocietyKit::kWaitingZ, [userId] {
    if (!SocketClient::getInstance()->isSuccess) {
      SocietyKit::showRefusal();
      return;
    }
    // Looked up after the answer, in the guild's list: member_ is a copy made when the row was
    // built and does not follow later changes to the record.
    showDeck(liveMember(userId));
  });
}

void ItemMunber::expelPressed() {
  const DataUser& self = *GameGlobal::getInstance()->selfUser;
  // A smaller job number ranks higher. A player with job 2 may expel job 3 (2 >= 3 is false), but
  // not another 2 or a 1. The test on the id is needed because the player's own row carries the
  // button too.
  if (member_.getUserID() == self.getUserID() || self.getSocietyJob() >= member_.getSocietyJob()) {
    return;
  }
  const int userId = member_.getUserID();
  SocketClient::getInstance()->societyExit(userId);
  // The answer replaces the member list with the server's; the page rebuilds its rows.
  MenuKit::waitThen(this, SocietyKit::kWaitingZ, [userId] {
    auto& members = GameGlobal::getInstance()->selfSociety->members;
    std::erase_if(members, [userId](const std::unique_ptr<DataUser>& m) {
      return m && m->getUserID() == userId;
    });
    if (!SocketClient::getInstance()->isSuccess) {
      SocietyKit::showRefusal();
    }
    // Sent last, once the list is settled: a listener that rebuilds the rows may destroy this one,
    // and nothing after this line uses it.
    eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        SocietyKit::kMembersChanged);
  });
}

void ItemMunber::jobPressed() {
  // The name set below marks an open menu, so pressing again while it is up does not stack a
  // second one.
  if (getChildByName("job_menu")) return;
  // The menu gets a pointer to the row's own copy, which lives as long as the row that holds the
  // menu as a child.
  MunberJob* menu = MunberJob::createJob(&member_);
  if (!menu || !jobButton_) return;
  menu->setName("job_menu");
  // For a button centred at y 100 and 80 high, the menu stands at 100 - 0.7 * 80 = 44.
  menu->setPosition(jobButton_->getPositionX(),
                    jobButton_->getPositionY() - kMenuBelow * jobButton_->getContentSize().height);
  addChild(menu, 1);
}
