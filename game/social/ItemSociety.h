// One guild of the guild list: its name, level, members, cups and id on "framenumber.png",
// and the join button.
#pragma once

#include <functional>

#include "app/DataSociety.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"

class ItemSociety : public eng::Sprite {
 public:
  // Null when the row's art is missing.
  static ItemSociety* createItemS(DataSociety society);
  bool initItemS(DataSociety society);

  // Runs with the guild's id when the join button is released.
  std::function<void(int societyId)> onJoin;

  const DataSociety& getSociety() const { return society_; }
  eng::ui::Button* getJoinButton() const { return joinButton_; }
  std::string getTypeName() const override { return "ItemSociety"; }

 private:
  DataSociety society_;
  eng::ui::Button* joinButton_ = nullptr;  // a child
};
