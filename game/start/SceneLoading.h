// The loading scene: connects to the server when there is no connection yet, shows the
// splash and a fire, reads the data tables each time it is entered, and carries the loading
// layer that finishes the loading and hands over to the login.
#pragma once

#include "eng/Scene.h"
#include "eng/Types.h"

class SceneLoading : public eng::Scene {
 public:
  // Connects when SocketClient has no socket.
  SceneLoading();

  // Null (logged) when a picture, the particle file or the loading layer is missing.
  static SceneLoading* createLoading();
  bool init() override;
  // Reads the card, achievement, text and daily-task tables.
  void onEnter() override;
  std::string getTypeName() const override { return "SceneLoading"; }

 private:
  eng::Size visibleSize_;
};
