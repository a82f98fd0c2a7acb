/*
 * Builds the layer that covers the screen while the game waits, and decides when it goes away.
 * initLoad puts up the dimming, the spinner and the touch blocker; in waiting mode it also notes
 * which answers to wait for and schedules update. From then on each frame asks answered(): a yes
 * takes the raise, runs the callbacks and removes the layer, while too long a wait ends in giveUp,
 * which dismissWaiting uses too. A searching layer never schedules update, so nothing here times
 * it out. The request must be sent before the layer is made, since its number is read at that
 * moment.
 */
#include "ui/LayerLoad.h"

#include <algorithm>
#include <memory>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Log.h"
#include "eng/SceneQuery.h"
#include "eng/Sprite.h"
#include "net/SocketClient.h"
#include "ui/FloatingText.h"
#include "wire/MsgNumbers.h"

namespace {

// Out of 255, so the screen below is dimmed by about half.
constexpr uint8_t kDimAlpha = 125;
constexpr float kSpinSeconds = 6;
constexpr int kSlowFontSize = 50;
// What the player reads when a waiting layer gives up.
constexpr const char* kSlowNetworkText = "网络较慢，请稍后重试";

// Gives a callback its own DataUser values, so it may keep or change them without touching
// GameGlobal's lists. Null entries are skipped, so the copy can be shorter than the list and its
// positions need not match.
std::vector<DataUser> copyOf(const std::vector<std::unique_ptr<DataUser>>& list) {
  std::vector<DataUser> copy;
  copy.reserve(list.size());
  for (const auto& user : list) {
    if (user) copy.push_back(*user);
  }
  return copy;
}

}  // namespace

LayerLoad* LayerLoad::createLoad(int mode, std::vector<std::int32_t> answers) {
  auto* layer = new LayerLoad();
  if (!layer->initLoad(mode, std::move(answers))) {
    // autorelease has not been called yet, so a half-built layer is deleted directly.
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LayerLoad::initLoad(int mode, std::vector<std::int32_t> answers) {
  if (mode != kWaiting && mode != kSearching) {
    eng::log("LayerLoad: no mode %d", mode);
    return false;
  }
  if (!Layer::init()) return false;
  mode_ = mode;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();

  eng::LayerColor* dim = eng::LayerColor::create(eng::Color4B{0, 0, 0, kDimAlpha},
                                                 visibleSize_.width, visibleSize_.height);
  if (!dim) return false;
  addChild(dim);

  if (mode == kSearching) {
    eng::Sprite* searching = eng::Sprite::createWithSpriteFrameName("ssds.png");
    if (!searching) return false;
    searching->setPosition(0.5f * visibleSize_.width, 0.8f * visibleSize_.height);
    addChild(searching);
  }

  eng::Sprite* spinner = eng::Sprite::createWithSpriteFrameName("HelloWorld.png");
  if (!spinner) return false;
  spinner->setPosition(0.5f * visibleSize_.width, 0.5f * visibleSize_.height);
  // One full turn in 6 s, or 60 degrees a second, repeated until the layer goes.
  spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(kSpinSeconds, -360)));
  addChild(spinner);

  // Nothing under the layer can be touched while it is up.
  auto* swallow = eng::EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      swallow, this);

  if (mode == kWaiting) {
    SocketClient* client = SocketClient::getInstance();
    awaited_ = answers.empty() ? wire::msg::answersOf(client->lastRequest()) : std::move(answers);
    // Marks where the client's follow-ups stand now, so those recorded for earlier requests cannot
    // widen this layer's list.
    followUpsSeen_ = client->followUpSeq();
    scheduleUpdate();
  }
  return true;
}

int LayerLoad::dismissWaiting(eng::Node* root) {
  if (!root) return 0;
  std::vector<eng::Node*> waiting = eng::query::findAll(root, [](const eng::Node* n) {
    const auto* layer = dynamic_cast<const LayerLoad*>(n);
    return layer && layer->getMode() == kWaiting;
  });
  // Kept alive until all are off: one may hold another.
  std::vector<eng::RefPtr<eng::Node>> keep(waiting.begin(), waiting.end());
  // The cast holds because the search above let through only LayerLoad nodes in waiting mode.
  for (eng::Node* layer : waiting) static_cast<LayerLoad*>(layer)->giveUp();
  return static_cast<int>(waiting.size());
}

void LayerLoad::giveUp() {
  unscheduleUpdate();
  // Moved to a local first: removeFromParent may drop the last reference to this layer, and the
  // callback must outlive it.
  std::function<void()> then = std::move(onGiveUp);
  onGiveUp = nullptr;
  removeFromParent();
  if (then) then();
}

bool LayerLoad::answered() {
  SocketClient* client = SocketClient::getInstance();
  if (awaited_.empty()) return client->hasResponse;
  // Widens the list along the chain of requests. If the layer awaits 5 and the handler of 5 sent a
  // request answered by 9, the list becomes 5 and 9; a later follow-up to 9 then matches in the
  // same pass.
  for (const SocketClient::FollowUp& f : client->followUpsAfter(followUpsSeen_)) {
    if (std::find(awaited_.begin(), awaited_.end(), f.answer) == awaited_.end()) continue;
    for (std::int32_t next : wire::msg::answersOf(f.request)) {
      if (std::find(awaited_.begin(), awaited_.end(), next) == awaited_.end()) {
        awaited_.push_back(next);
      }
    }
  }
  followUpsSeen_ = client->followUpSeq();
  return client->hasResponse.raisedBy(awaited_);
}

void LayerLoad::update(float dt) {
  SocketClient* client = SocketClient::getInstance();
  if (!answered()) {
    waited_ += dt;
    // The answer is checked before the clock, so one that arrives in the very frame the time runs
    // out still counts.
    if (waited_ < kGiveUpSeconds) return;
    eng::log("no answer after %.0f s; the waiting layer gave up", waited_);
    unscheduleUpdate();
    FloatingText::show(kSlowFontSize, eng::Vec2(game::kCentreX, game::kCentreY),
                       eng::Color3B::WHITE, kSlowNetworkText);
    giveUp();
    return;
  }
  // The raise is taken before the callbacks run, so one that their own requests cause is not
  // wiped. With a list, only the raise of the awaited answers is taken.
  if (awaited_.empty()) {
    client->hasResponse = false;
  } else {
    client->hasResponse.take(awaited_);
  }
  unscheduleUpdate();
  GameGlobal* g = GameGlobal::getInstance();
  if (onResponse) onResponse();
  // Each list is copied just before its call, so changes made by onResponse or an earlier callback
  // are in the copy.
  if (onFriends) onFriends(copyOf(g->friendList), 0);
  if (onWaiting) onWaiting(copyOf(g->waitingList), 1);
  if (onFound) onFound(copyOf(g->findList), 2);
  removeFromParent();
}
