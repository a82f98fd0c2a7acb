// The login layer on the loading scene: one button that opens the platform SDK's login; once
// the SDK has handed over its login id, the token login goes to the server and its answer
// leads to the menu (a named player), the nickname layer (a new one) or back to the button.
#pragma once

#include <string>

#include "eng/MenuItemImage.h"
#include "eng/Scene.h"
#include "eng/Types.h"

class LayerLogin : public eng::Layer {
 public:
  static LayerLogin* create();
  bool init() override;

  // The poll scheduled every 0.5 s once the button is pressed: waits for GameGlobal.sdkSid,
  // then sends the token login under a waiting layer.
  void updateLogin(float dt);

  eng::MenuItemImage* getLoginButton() const { return loginButton_; }
  std::string getTypeName() const override { return "LayerLogin"; }

 private:
  void loginPressed();
  // After the token login's answer.
  void loginAnswered();

  eng::Size visibleSize_;
  eng::MenuItemImage* loginButton_ = nullptr;  // a child (in the menu)
};
