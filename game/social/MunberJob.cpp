/*
 * Offers four job buttons for one guild member and sends the chosen job to the server. initJob
 * stacks the buttons and adds a listener that closes the menu on a touch beside them. A press goes
 * to addLoad, which changes the job in the local data, sends the request and, after the wait,
 * raises the event on which the guild page rebuilds its rows.
 */
#include "social/MunberJob.h"

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/SceneQuery.h"
#include "eng/Sprite.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "social/SocietyKit.h"

MunberJob* MunberJob::createJob(DataUser* member) {
  if (!member) return nullptr;
  auto* menu = new MunberJob();
  // The menu is handed to autorelease only after initJob succeeds, so a failed one is deleted here
  // directly.
  if (!menu->initJob(*member)) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

bool MunberJob::initJob(const DataUser& member) {
  if (!Node::init()) return false;
  // A copy, so the menu does not depend on the member's entry staying in the guild's list while it
  // is open.
  member_ = member;
  float y = 0;
  for (int job = 1; job <= 4; ++job) {
    eng::ui::Button* button = SocietyKit::addButton(
        this, "jobframe.png", "", eng::Vec2::ZERO,
        [this, job] {
          DataUser* target = &member_;
          addLoad(target, job);
        },
        false);
    eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName("lv" + std::to_string(job) + ".png");
    if (!button || !icon) return false;
    const eng::Size size = button->getContentSize();
    // Half a height before and half after placing stacks the buttons downward without gaps: at 100
    // high their centres are at -50, -150, -250 and -350.
    y -= size.height / 2;
    button->setPosition(0, y);
    y -= size.height / 2;
    icon->setPosition(size.width / 2, size.height / 2);
    button->addChild(icon);
    button->setName("job_" + std::to_string(job));
    buttons_[static_cast<std::size_t>(job - 1)] = button;
  }
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](eng::Touch*, eng::Event*) {
    // The buttons are asked first; a touch that reaches here missed them all.
    removeFromParent();
    // The menu may be gone after the removal, so nothing of it is used here; false leaves the
    // touch to whatever lies beneath.
    return false;
  };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, this);
  return true;
}

eng::ui::Button* MunberJob::getJobButton(int job) const {
  if (job < 1 || job > 4) return nullptr;
  return buttons_[static_cast<std::size_t>(job - 1)];
}

void MunberJob::addLoad(DataUser* member, int job) {
  GameGlobal* g = GameGlobal::getInstance();
  DataUser& self = *g->selfUser;
  const int userId = member->getUserID();
  if (userId == self.getUserID()) {
    // The player's own job can only go up in number: at 2, a press on 1 or 2 is ignored, while 3
    // and 4 are sent.
    if (job <= self.getSocietyJob()) return;
    self.setSocietyJob(job);
  }
  SocketClient::getInstance()->societyJob(userId, job);
  member->setSocietyJob(job);
  // member points to the menu's copy, so the guild's own entry is found by user id and changed
  // too; the rows are built from that one.
  for (const std::unique_ptr<DataUser>& m : g->selfSociety->members) {
    if (m && m->getUserID() == userId) m->setSocietyJob(job);
  }
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  // The wait hangs on the scene and the callback captures nothing, so it does not need this menu
  // to be still open.
  MenuKit::waitThen(scene, SocietyKit::kWaitingZ, [] {
    if (!SocketClient::getInstance()->isSuccess) {
      SocietyKit::showRefusal();
    }
    eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        SocietyKit::kMembersChanged);
  });
}
