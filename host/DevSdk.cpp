/*
 * Plays the platform SDK for the game: install binds four bridge methods to handlers, which queue
 * their answers for the engine thread instead of answering inside the call. A login signs in with
 * a known account or sets loginWaiting_ until giveAccount supplies a name, from outside or through
 * the login box. While the box is wanted or a login is to be carried on, watch runs each frame,
 * keeps the box on the running scene and presses the game's login button. Queued work that uses
 * this object first checks the alive_ token.
 */
#include "DevSdk.h"

#include <json/json.h>

#include <functional>
#include <utility>

#include "DevLoginBox.h"
#include "DevPayBox.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/SceneQuery.h"
#include "menus/LayerLogin.h"
#include "platform/CUCGameSDK.h"
#include "platform/SdkCallbacks.h"
#include "wire/Sid.h"

namespace host {
namespace {

// Over everything a scene puts up.
constexpr int kLoginBoxZOrder = 100000;
// install pairs these by index with its handlers array, so both lists must keep the same order and
// length.
constexpr const char* kMethods[] = {"initSDK", "login", "pay", "logout"};

// The call's one argument as a JSON object; false when it is null or not an object.
bool readParams(const std::vector<eng::JniString>& args, Json::Value* out) {
  if (args.size() != 1 || !args[0]) return false;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  const std::string& text = *args[0];
  // Text such as [1] parses too, so the kind is checked as well: a lookup by name in an array
  // would fail in jsoncpp.
  return reader->parse(text.data(), text.data() + text.size(), out, &errors) && out->isObject();
}

// The game's login layer when it shows its login button.
LayerLogin* shownLoginLayer(eng::Scene* scene) {
  if (!scene) return nullptr;
  // The static_cast needs no check of its own, because the predicate accepts a node only after
  // dynamic_cast has found a LayerLogin in it. A null result stays null.
  return static_cast<LayerLogin*>(eng::query::findFirst(scene, [](const eng::Node* n) {
    auto* layer = dynamic_cast<const LayerLogin*>(n);
    return layer && layer->getLoginButton() && layer->getLoginButton()->isVisibleInTree();
  }));
}

}  // namespace

// options_ is declared before account_ and payPlatform_, so it is filled first and they can read
// from it; the parameter has been moved from by then.
DevSdk::DevSdk(DevSdkOptions options)
    : options_(std::move(options)),
      account_(options_.account),
      payPlatform_(options_.paymentKey, options_.payEndpoint) {}

// After this body alive_ goes first, being declared last. payPlatform_ then waits for a running
// post, whose queued callback finds the token expired.
DevSdk::~DevSdk() { uninstall(); }

void DevSdk::install() {
  eng::Jni& jni = eng::Jni::getInstance();
  using Handler = void (DevSdk::*)(const std::vector<eng::JniString>&);
  const Handler handlers[] = {&DevSdk::initSDK, &DevSdk::login, &DevSdk::pay, &DevSdk::logout};
  for (size_t i = 0; i < std::size(kMethods); ++i) {
    Handler h = handlers[i];
    // The registered function holds a bare pointer to this object, so uninstall has to take it out
    // before the object goes.
    jni.registerStaticMethod(
        UCGameSDK::kBridgeClass, kMethods[i],
        [this, h](const std::vector<eng::JniString>& args) { (this->*h)(args); });
  }
  installed_ = true;
}

// May run twice, as when the destructor follows an explicit call: each step does nothing once its
// part is gone.
void DevSdk::uninstall() {
  if (installed_) {
    for (const char* m : kMethods)
      eng::Jni::getInstance().unregisterStaticMethod(UCGameSDK::kBridgeClass, m);
    installed_ = false;
  }
  dropLoginBox();
  if (payBox_ && payBox_->getParent()) payBox_->removeFromParent();
  payBox_.reset();
  carryOnScene_.reset();
  stopWatching();
  loginWaiting_ = false;
}

void DevSdk::initSDK(const std::vector<eng::JniString>& args) {
  Json::Value params;
  // The lookup happens only when readParams gave an object. A gameId sent as the string "7" is
  // refused.
  bool ok = readParams(args, &params) && params["gameId"].isInt();
  if (ok) {
    eng::log("dev sdk: initSDK for game %d", params["gameId"].asInt());
  } else {
    eng::log("dev sdk: initSDK refused: the parameters need an integer gameId");
  }
  // Captures only the flag, so it needs no alive_ check.
  eng::Director::getInstance()->runOnEngineThread([ok] {
    if (ok) {
      platform::onInitSucceeded();
    } else {
      platform::onInitFailed("no gameId");
    }
  });
}

void DevSdk::login(const std::vector<eng::JniString>&) {
  // Expires with this object, which lets the queued work notice that its this pointer is no longer
  // valid.
  std::weak_ptr<int> alive = alive_;
  eng::Director::getInstance()->runOnEngineThread([this, alive] {
    if (alive.expired()) return;
    if (!account_.empty()) {
      loginWaiting_ = false;
      dropLoginBox();
      signIn();
      return;
    }
    loginWaiting_ = true;
    // Noted when the login is asked for, because by the time the box is answered another scene may
    // be running.
    askedByLoginLayer_ =
        shownLoginLayer(eng::Director::getInstance()->getRunningScene()) != nullptr;
    if (options_.loginBox) {
      eng::log("dev sdk: login waits for the dev login box");
      showLoginBox();
    } else {
      eng::log("dev sdk: login waits for an account (automation \"login\")");
    }
  });
}

void DevSdk::signIn() {
  eng::log("dev sdk: %s logs in", account_.c_str());
  // The sid is a temporary whose characters last only until this call ends.
  platform::onLoginSucceeded(wire::makeSid(account_, options_.platformSecret).c_str());
}

bool DevSdk::giveAccount(const std::string& name, std::string* error, bool* answered) {
  // Set before the name is checked, so a refused name reports false as well.
  if (answered) *answered = false;
  if (!wire::isValidAccountName(name)) {
    eng::log("dev sdk: '%s' is not an account name", name.c_str());
    if (error) *error = "an account name is 1 to 32 letters, digits, '_' or '-'";
    return false;
  }
  account_ = name;
  // With no login waiting the name is only kept for the next one. Otherwise the flag is cleared
  // now and not in the queued work, so a second name given before that work runs queues no second
  // answer; signIn reads account_ when it runs and would use the later name.
  if (loginWaiting_) {
    if (answered) *answered = true;
    // Answered on a later frame, as the SDK's own login screen would.
    loginWaiting_ = false;
    dropLoginBox();
    std::weak_ptr<int> alive = alive_;
    eng::Director::getInstance()->runOnEngineThread([this, alive] {
      if (!alive.expired()) signIn();
    });
  }
  return true;
}

void DevSdk::pay(const std::vector<eng::JniString>& args) {
  Json::Value params;
  if (!readParams(args, &params)) {
    eng::log("dev sdk: pay refused: the order is not a JSON object");
    return;
  }
  std::string why;
  std::optional<PayOrder> order = payPlatform_.readOrder(params, &why);
  std::weak_ptr<int> alive = alive_;
  if (!order) {
    // The platform shows its error and closes; the game's confirmation then finds no payment.
    eng::log("dev sdk: pay refused: %s", why.c_str());
    eng::Director::getInstance()->runOnEngineThread([] { platform::onPayScreenClosed(); });
    return;
  }
  eng::log("dev sdk: pay screen for order %s, %s yuan", order->cpOrderId.c_str(),
           order->amount.c_str());
  eng::Director::getInstance()->runOnEngineThread([this, alive, order = *order] {
    if (alive.expired()) return;
    if (!options_.payBox) {
      payAnswered(order, options_.payAccepts);
      return;
    }
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    DevPayBox* box = scene ? DevPayBox::create(order.amount,
                                               [this, alive, order](bool pay) {
                                                 if (alive.expired()) return;
                                                 // The box holds a reference to itself while it
                                                 // answers, so letting go of it here does not destroy
                                                 // it in the middle of the call.
                                                 payBox_.reset();
                                                 payAnswered(order, pay);
                                               })
                           : nullptr;
    // With no running scene, or no pictures for the box, the order still gets an outcome: the
    // preset one used without a window.
    if (!box) {
      payAnswered(order, options_.payAccepts);
      return;
    }
    payBox_ = box;
    scene->addChild(box, kLoginBoxZOrder);
  });
}

void DevSdk::payAnswered(const PayOrder& order, bool pay) {
  if (!pay) {
    eng::log("dev sdk: payment of order %s cancelled", order.cpOrderId.c_str());
    platform::onPayScreenClosed();
    return;
  }
  std::weak_ptr<int> alive = alive_;
  // The result is ignored, since the screen closes whether or not the server took the
  // notification; the platform has logged which it was.
  payPlatform_.pay(order, [alive](bool) {
    if (!alive.expired()) platform::onPayScreenClosed();
  });
}

void DevSdk::logout(const std::vector<eng::JniString>&) {
  std::weak_ptr<int> alive = alive_;
  eng::Director::getInstance()->runOnEngineThread([this, alive] {
    if (alive.expired()) return;
    // A run-time account belongs to this login only; the command line's stays.
    account_ = options_.account;
    loginWaiting_ = false;
    dropLoginBox();
    // Otherwise watch could still press the login button for a login that has just been ended.
    carryOnScene_.reset();
    platform::onLogoutSucceeded();
  });
}

void DevSdk::showLoginBox() {
  // Watched from now on: the box follows the running scene, or comes up once one runs.
  startWatching();
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!scene) return;
  if (!box_) {
    DevLoginBox* box = DevLoginBox::create(
        [this](const std::string& name, std::string* why) { return answerFromBox(name, why); });
    if (!box) {
      // Logged by the box; the login is left to giveAccount, as headless.
      eng::log("dev sdk: no dev login box; the login waits for the automation \"login\"");
      // Makes boxWanted false from the next frame on, so watch does not try to build the box again
      // and log the failure each time.
      options_.loginBox = false;
      return;
    }
    box_ = box;
  }
  // Moved, not made again, when the scene changed: what was typed stays.
  if (box_->getScene() != scene) {
    box_->removeFromParentAndCleanup(false);
    scene->addChild(box_.get(), kLoginBoxZOrder);
  }
  box_->focusField();
}

void DevSdk::dropLoginBox() {
  if (!box_) return;
  // Someone else may still hold the box, as its own submit does during a call; without the
  // function a later press does nothing.
  box_->clearSubmit();
  if (box_->getParent()) box_->removeFromParent();
  box_.reset();
}

bool DevSdk::answerFromBox(const std::string& name, std::string* why) {
  const bool byLoginLayer = askedByLoginLayer_;
  bool answered = false;
  if (!giveAccount(name, why, &answered)) return false;
  // Example: the game asks for a login at start, before its login layer shows, so byLoginLayer is
  // false. Once the box is answered this scene is remembered, and watch presses the login button
  // when it appears there. A name that answered no waiting login sets nothing.
  if (answered && !byLoginLayer) {
    carryOnScene_ = eng::Director::getInstance()->getRunningScene();
    startWatching();
  }
  return true;
}

void DevSdk::watch() {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  const bool boxWanted = loginWaiting_ && options_.loginBox;
  if (boxWanted && scene) showLoginBox();
  // A change of scene cancels the carrying on. Comparing pointers is enough, because the held
  // reference keeps the old scene's address from being reused.
  if (carryOnScene_ && carryOnScene_.get() != scene) carryOnScene_.reset();
  if (carryOnScene_) {
    if (LayerLogin* layer = shownLoginLayer(scene)) {
      // Cleared before the press, so the button is activated once whatever the press sets off.
      carryOnScene_.reset();
      eng::log("dev sdk: the game's login carries on");
      layer->getLoginButton()->activate();
    }
  }
  // boxWanted was read at the top, so if showLoginBox has just given up on the box, watching ends
  // one frame later.
  if (!boxWanted && !carryOnScene_) stopWatching();
}

void DevSdk::startWatching() {
  // this is the scheduler's key for the update, and the flag keeps it to one registration however
  // often showLoginBox calls. stopWatching removes it by the same key.
  if (watching_) return;
  watching_ = true;
  eng::Director::getInstance()->getScheduler()->scheduleUpdate([this](float) { watch(); }, this, 0,
                                                               false);
}

void DevSdk::stopWatching() {
  if (!watching_) return;
  watching_ = false;
  eng::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

}  // namespace host
