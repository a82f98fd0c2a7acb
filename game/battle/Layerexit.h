// The leave-battle dialog over the battle: confirm gives the battle up (the server's results
// end it like any other), cancel takes the dialog away. Nothing under it takes a touch.
#pragma once

#include <string>

#include "eng/Scene.h"

class Layerexit : public eng::Layer {
 public:
  // Null (logged) when a picture is missing.
  static Layerexit* create();
  bool init() override;
  std::string getTypeName() const override { return "Layerexit"; }
};
