// The loading layer on the loading scene: a progress bar while the 22 slate and deck-book
// atlases load and the sounds are preloaded, a short run of the bar to the end, then the
// token login (when the platform SDK has already logged in) or the login layer. A login whose
// answer does not come whole in the waiting layer's time gives up with the login layer and the
// reconnect pop-up.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/ProgressTimer.h"
#include "eng/Scene.h"
#include "eng/Texture.h"
#include "eng/Types.h"

class LayerEdit : public eng::Layer {
 public:
  // Null (logged) when the bar's picture is missing.
  static LayerEdit* createLayerEdit();
  bool initEdit();

  // One finished texture: registers the frames of the next atlas and moves the bar.
  void loadCallBack(eng::Texture2D* texture);
  // The final run of the bar, every frame once all atlases are in.
  void update(float dt) override;
  // After the token login's answer: the login layer again for no account, the menu for a
  // named player, the nickname layer for a new one.
  void loginContinuation();

  const std::vector<std::string>& getAtlasNames() const { return atlasNames_; }
  int getLoadedCount() const { return loaded_; }
  eng::ProgressTimer* getBar() const { return bar_; }
  std::string getTypeName() const override { return "LayerEdit"; }

 private:
  // Adds the login or nickname layer from its slot.
  void showScreen(const std::function<eng::Node*()>& slot, const char* screen);

  eng::Size visibleSize_;
  std::vector<std::string> atlasNames_;
  int loaded_ = 0;
  eng::ProgressTimer* bar_ = nullptr;
  int progress_ = 0;
  // Load completions that arrive after the layer is gone find this expired.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};
