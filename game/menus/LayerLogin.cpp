#include "menus/LayerLogin.h"

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "menus/LayerNickname.h"
#include "menus/SceneMenu.h"
#include "net/SocketClient.h"
#include "platform/CUCGameSDK.h"
#include "ui/LayerLoad.h"

namespace {

constexpr float kPollSeconds = 0.5f;
constexpr const char* kPollKey = "updateLogin";
constexpr int kWaitingZ = 100;

}  // namespace

LayerLogin* LayerLogin::create() { return eng::createAutoreleased<LayerLogin>(); }

bool LayerLogin::init() {
  if (!Layer::init()) return false;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  loginButton_ = eng::MenuItemImage::createWithSpriteFrameNames(
      "LoginBar.png", "LoginBar.png", "", [this](eng::Ref*) { loginPressed(); });
  if (!loginButton_) return false;
  loginButton_->setPosition(0.5f * visibleSize_.width, 0.26f * visibleSize_.height);
  eng::Menu* menu = eng::Menu::create(loginButton_, nullptr);
  if (!menu) return false;
  menu->setPosition(eng::Vec2::ZERO);
  addChild(menu);
  return true;
}

void LayerLogin::loginPressed() {
  UCGameSDK::CUCGameSDK::login();
  schedule([this](float dt) { updateLogin(dt); }, kPollSeconds, kPollKey);
}

void LayerLogin::updateLogin(float /*dt*/) {
  if (GameGlobal::getInstance()->sdkSid.empty()) return;
  unschedule(kPollKey);
  SocketClient::getInstance()->SendToken();
  LayerLoad* waiting = LayerLoad::createLoad(LayerLoad::kWaiting);
  if (!waiting) return;
  // The waiting layer is this layer's child: it cannot outlive it.
  waiting->onResponse = [this] { loginAnswered(); };
  // No whole answer (nothing came, or the data stopped half way): the button stays, and the
  // reconnect pop-up offers a fresh connection for the next try.
  waiting->onGiveUp = [] { GameGlobal::getInstance()->ShowReconnectButton(); };
  addChild(waiting, kWaitingZ);
}

void LayerLogin::loginAnswered() {
  const DataUser& user = *GameGlobal::getInstance()->selfUser;
  // A refused login leaves the button for another try.
  if (user.getUserID() <= 0) return;
  if (!user.getUserName().empty()) {
    SceneMenu* menu = SceneMenu::createMenu();
    if (!menu) {
      eng::log("the menu scene could not be built; staying on the login layer");
      return;
    }
    // The button is hidden only after the menu scene exists, so a failed build leaves it there to
    // press again; the nickname branch keeps the same order.
    loginButton_->setVisible(false);
    eng::Director::getInstance()->replaceScene(menu);
    return;
  }
  LayerNickname* nickname = LayerNickname::create();
  if (!nickname) {
    eng::log("the nickname layer could not be built; staying on the login layer");
    return;
  }
  loginButton_->setVisible(false);
  addChild(nickname);
}
