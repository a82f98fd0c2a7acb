// The reconnect pop-up: a scene pushed over the running one when the connection is lost. It
// blocks every touch except its one button, which connects again, sends the packet that
// failed once more and takes the pop-up away.
#pragma once

#include "eng/Scene.h"
#include "eng/ui/Button.h"

class LayerPop : public eng::Scene {
 public:
  // Null (logged) when a picture is missing.
  static LayerPop* createPop();
  bool initUI();
  ~LayerPop() override;

  // The pop-up that is up or about to come up (its button not pressed yet), or null.
  static LayerPop* current();
  eng::ui::Button* getButton() const { return button_; }
  std::string getTypeName() const override { return "LayerPop"; }

 private:
  void onConfirm();

  eng::ui::Button* button_ = nullptr;
};
