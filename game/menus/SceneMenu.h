// The menu scene: the menu bars (tag 38) with the home page and every screen opened from
// them. Entering it means no battle runs.
#pragma once

#include "eng/Scene.h"
#include "eng/Types.h"

class SceneMenu : public eng::Scene {
 public:
  // The tag other screens find the menu bars by on the running scene.
  static constexpr int kMenuBarsTag = 38;

  // Seeds the game's random rolls with the time and marks the battle over.
  SceneMenu();
  // Null (logged) when the menu bars cannot be built.
  static SceneMenu* createMenu();
  bool init() override;
  std::string getTypeName() const override { return "SceneMenu"; }

 private:
  eng::Size visibleSize_;
};
