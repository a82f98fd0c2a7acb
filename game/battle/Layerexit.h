// The leave-battle dialog over the battle: confirm gives the battle up (the server's results
// end it like any other), cancel takes the dialog away. Nothing under it takes a touch.
#pragma once

#include <functional>
#include <string>

#include "eng/Scene.h"

class Layerexit : public eng::Layer {
 public:
  // Null (logged) when a picture is missing.
  static Layerexit* create();
  bool init() override;
  std::string getTypeName() const override { return "Layerexit"; }

  // What giving up does: the battle scene reports the loss through it.
  std::function<void()> onSurrender;
};
