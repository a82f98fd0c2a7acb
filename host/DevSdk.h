// The platform SDK as the desktop host plays it: the SDK bridge's four Java methods,
// registered with eng::Jni, answering through the game's SDK callbacks on a later frame as
// the phone's SDK would.
//
//   initSDK  "initialisation succeeded" (failed when the parameters carry no integer gameId)
//   login    "login succeeded" with the sid NAME.MAC of the account, signed with the platform
//            secret; with no account known yet the login waits: in a window the dev login
//            box asks for one, headless it waits for giveAccount (the automation "login")
//
// The dev login box stays over whatever scene runs while the login waits, and keeps the
// keyboard. A login the game asked for on its own (at start, before its login layer was up)
// carries on once the box is answered: if the game's login layer has come up meanwhile, its
// login button is pressed for the player, so one "Log in" is all the first login takes.
//   pay      the dev payment platform's pay screen for the game server's signed order (a
//            window shows it, headless it pays or cancels as --pay says); paying notifies
//            the game server's payment endpoint; either way "payment screen closed" follows.
//            An order that is not the game server's is not paid and the screen closes.
//   logout   "logout succeeded"; an account given at run time is forgotten, --account stays
//
// All of it runs on the engine thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DevPayPlatform.h"
#include "app/Settings.h"
#include "eng/Jni.h"
#include "eng/Ref.h"
#include "eng/Scene.h"

namespace host {

class DevLoginBox;
class DevPayBox;

struct DevSdkOptions {
  // The secret login ids are signed with (the server checks them with the same).
  std::string platformSecret;
  // --account: every login signs in as this one; empty: ask for it.
  std::string account;
  // Ask through the dev login box (window); otherwise wait for giveAccount.
  bool loginBox = false;
  // The payment platform: the key it signs with and checks orders against, and the game
  // server's payment endpoint it notifies.
  std::string paymentKey{};
  ServerAddress payEndpoint{};
  // The pay screen in a window; otherwise the player pays when payAccepts, else cancels.
  bool payBox = false;
  bool payAccepts = true;
};

class DevSdk {
 public:
  explicit DevSdk(DevSdkOptions options);
  ~DevSdk();
  DevSdk(const DevSdk&) = delete;
  DevSdk& operator=(const DevSdk&) = delete;

  // Registers (and unregisters) the four methods under UCGameSDK::kBridgeClass.
  void install();
  void uninstall();

  // The account the waiting login (or else the next one) signs in as; `answered` (may be
  // null) tells whether a login was waiting. False, with the reason, when the name is not a
  // valid account name.
  bool giveAccount(const std::string& name, std::string* error, bool* answered = nullptr);
  // Whether a login waits for an account.
  bool isLoginWaiting() const { return loginWaiting_; }
  const std::string& account() const { return account_; }
  // The dev login box while it is up, or null.
  DevLoginBox* loginBox() const { return box_.get(); }
  // The pay screen while it is up (window), or null.
  DevPayBox* payBox() const { return payBox_.get(); }

 private:
  void initSDK(const std::vector<eng::JniString>& args);
  void login(const std::vector<eng::JniString>& args);
  void pay(const std::vector<eng::JniString>& args);
  void logout(const std::vector<eng::JniString>& args);
  // The player's choice on the pay screen.
  void payAnswered(const PayOrder& order, bool pay);
  // Answers the login with the current account's sid.
  void signIn();
  void showLoginBox();
  void dropLoginBox();
  // What the box's button and return key do.
  bool answerFromBox(const std::string& name, std::string* why);
  // Every frame while the box is up or a login is to be carried on.
  void watch();
  void startWatching();
  void stopWatching();

  DevSdkOptions options_;
  std::string account_;
  bool loginWaiting_ = false;
  bool installed_ = false;
  bool watching_ = false;
  // The waiting login came from the game's login button (its layer polls for the answer).
  bool askedByLoginLayer_ = false;
  eng::RefPtr<DevLoginBox> box_;
  DevPayPlatform payPlatform_;
  eng::RefPtr<DevPayBox> payBox_;
  // Set while a login answered through the box is to be carried on; only on this scene.
  eng::RefPtr<eng::Scene> carryOnScene_;
  // Handed-over work checks it still lives before touching this object.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace host
