/*
 * Loads atlases in the background behind a progress bar, then decides how the player gets into the
 * game. initEdit requests one texture per name; each completion runs loadCallBack, and the last
 * one starts the per-frame update. When its run is over, update either shows the login layer or
 * sends the token and waits, and loginContinuation then picks the next screen from selfUser.
 * Callbacks that may outlive the layer hold a weak pointer to alive_ and do nothing once it has
 * expired.
 */
#include "start/LayerEdit.h"

#include <cstdio>

#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"
#include "menus/SceneMenu.h"
#include "net/SocketClient.h"
#include "ui/LayerLoad.h"
#include "ui/ScreenFactories.h"

namespace {

constexpr float kStartPercent = 23;
constexpr int kFinalStep = 5;
constexpr int kWaitingZ = 100;

// Three names, then eleven, then eight make 22. The last loop leaves out 5, 6 and 7 because they
// already stand at the front; a name listed twice would be loaded and counted twice.
std::vector<std::string> atlasList() {
  std::vector<std::string> names = {"slateitem7", "slateitem5", "slateitem6"};
  for (int i = 1; i <= 11; ++i) names.push_back("bookitem" + std::to_string(i));
  for (int i : {1, 2, 3, 4, 8, 9, 10, 11}) names.push_back("slateitem" + std::to_string(i));
  return names;
}

void preloadSounds() {
  MySound* sound = MySound::getInstance();
  for (const char* name : {"audio/backmain.mp3", "audio/backbattle.mp3", "audio/game_lose.mp3",
                           "audio/game_win.mp3", "audio/last3.mp3"}) {
    sound->prelaodRes(name);
  }
  for (int i = 1; i <= 10; ++i) {
    // The longest name, "audio/10.mp3", needs 13 bytes with its terminator, well within the
    // buffer.
    char name[32];
    std::snprintf(name, sizeof name, "audio/%d.mp3", i);
    sound->prelaodRes(name);
  }
}

}  // namespace

LayerEdit* LayerEdit::createLayerEdit() {
  auto* layer = new LayerEdit();
  if (!layer->initEdit()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LayerEdit::initEdit() {
  if (!Layer::init()) return false;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  atlasNames_ = atlasList();

  eng::Sprite* barPicture = eng::Sprite::create("qwerqwer.png");
  if (!barPicture) return false;
  bar_ = eng::ProgressTimer::create(barPicture);
  if (!bar_) return false;
  bar_->setType(eng::ProgressTimer::Type::BAR);
  // A midpoint at x 0 with a change rate of 1 in x and 0 in y makes the bar grow from left to
  // right at full height.
  bar_->setMidpoint(eng::Vec2(0, 0));
  bar_->setBarChangeRate(eng::Vec2(1, 0));
  bar_->setAnchorPoint(eng::Vec2(0, 0));
  bar_->setPosition(0, 0);
  bar_->setPercentage(kStartPercent);
  addChild(bar_);

  // The weak pointer is copied into each callback, so expiry can be tested without touching
  // `this`, which may be gone by then.
  std::weak_ptr<char> alive = alive_;
  for (const std::string& name : atlasNames_) {
    eng::TextureCache::getInstance().addImageAsync("Item/" + name + ".png",
                                                   [this, alive](eng::Texture2D* texture) {
                                                     if (!alive.expired()) loadCallBack(texture);
                                                   });
  }
  preloadSounds();
  return true;
}

// The texture serves only for the null check; loaded_ chooses the atlas, so the third completion
// registers index 2, "slateitem6". A failed texture is logged and still counted, otherwise the
// total would never be reached and the login would not start.
void LayerEdit::loadCallBack(eng::Texture2D* texture) {
  // Keeps the index below in range if a completion comes after the list is used up.
  if (loaded_ >= static_cast<int>(atlasNames_.size())) return;
  const std::string& name = atlasNames_[static_cast<size_t>(loaded_)];
  if (!texture) eng::log("LayerEdit: a texture of the slates did not load");
  eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Item/" + name + ".plist",
                                                               "Item/" + name + ".png");
  ++loaded_;
  bar_->setPercentage(static_cast<float>(loaded_));
  if (loaded_ == static_cast<int>(atlasNames_.size())) scheduleUpdate();
}

void LayerEdit::update(float /*dt*/) {
  // progress_ starts at 0 and gains 5 per frame, so the login step is reached on the twentieth
  // update.
  progress_ += kFinalStep;
  bar_->setPercentage(static_cast<float>(progress_));
  if (progress_ < 100) return;
  // Stopping the updates first makes the login step below run once, not on each following frame.
  unscheduleUpdate();
  bar_->setVisible(false);

  GameGlobal* g = GameGlobal::getInstance();
  if (g->sdkSid.empty()) {
    showScreen(ScreenFactories::loginLayer(), "LayerLogin");
    return;
  }
  // A session id from the platform is present here, so the token goes out and the waiting layer
  // covers the screen until its answer or its time limit.
  SocketClient::getInstance()->SendToken();
  LayerLoad* waiting = LayerLoad::createLoad(LayerLoad::kWaiting);
  if (!waiting) return;
  std::weak_ptr<char> alive = alive_;
  waiting->onResponse = [this, alive] {
    if (!alive.expired()) loginContinuation();
  };
  // No whole answer (nothing came, or the data stopped half way): the login button again, and
  // the reconnect pop-up, so the next try goes out on a fresh connection.
  waiting->onGiveUp = [this, alive] {
    if (alive.expired()) return;
    showScreen(ScreenFactories::loginLayer(), "LayerLogin");
    GameGlobal::getInstance()->ShowReconnectButton();
  };
  addChild(waiting, kWaitingZ);
}

void LayerEdit::loginContinuation() {
  const DataUser& user = *GameGlobal::getInstance()->selfUser;
  // The id is tested before the name: id 0 leads to the login layer whatever the name is, while id
  // 7 with an empty name leads to the nickname layer.
  if (user.getUserID() < 1) {
    showScreen(ScreenFactories::loginLayer(), "LayerLogin");
  } else if (!user.getUserName().empty()) {
    SceneMenu* menu = SceneMenu::createMenu();
    if (!menu) {
      eng::log("the menu scene could not be built; staying on the loading scene");
      return;
    }
    eng::Director::getInstance()->replaceScene(menu);
  } else {
    showScreen(ScreenFactories::nicknameLayer(), "LayerNickname");
  }
}

void LayerEdit::showScreen(const std::function<eng::Node*()>& slot, const char* screen) {
  if (eng::Node* layer = ScreenFactories::make(slot, screen)) addChild(layer);
}
