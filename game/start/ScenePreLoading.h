// The first scene: the splash while the six atlases of the menus load. When all are in it
// opens the loading scene and starts the platform SDK.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/Scene.h"
#include "eng/Texture.h"

class ScenePreLoading : public eng::Scene {
 public:
  // Null (logged) when the splash is missing.
  static ScenePreLoading* createLoading();
  bool init() override;

  // One finished texture: registers the frames of the next atlas in the list.
  void loadCallBack(eng::Texture2D* texture);

  const std::vector<std::string>& getAtlasNames() const { return atlasNames_; }
  int getLoadedCount() const { return loaded_; }
  std::string getTypeName() const override { return "ScenePreLoading"; }

 private:
  std::vector<std::string> atlasNames_ = {"layerfriend",   "layermain",  "layerdraw",
                                          "layerrecharge", "layerbook1", "layerbook2"};
  int loaded_ = 0;
  // Load completions that arrive after the scene is gone find this expired.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};
