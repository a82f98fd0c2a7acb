// One battle record of the replay list: won or lost, the opponent on the left half and the
// player on the right (name, level, cups and cup badge), the ground count and the date, with
// two buttons: ask the opponent to be friends, and look at the deck the opponent played.
#pragma once

#include <string>

#include "app/DataReplay.h"
#include "eng/Node.h"
#include "eng/ui/Button.h"

class ItemReplay : public eng::Node {
 public:
  // Null when the row's art is missing.
  static ItemReplay* createReplay(DataReplay replay);
  bool initReplay(DataReplay replay);

  const DataReplay& getReplay() const { return replay_; }
  eng::ui::Button* getAddButton() const { return addButton_; }
  eng::ui::Button* getLookButton() const { return lookButton_; }
  // The row's picture: "sheng.png" won, "bai.png" lost, none for another result.
  static const char* resultFrame(int result);
  std::string getTypeName() const override { return "ItemReplay"; }

 private:
  // The player's side (right half) and the opponent's (left half).
  bool addLeftData();
  bool addRightData();
  bool addSide(const std::string& name, int level, int cups, float nameX, float levelX, float cupsX,
               float badgeX);
  bool initButton();
  void addReleased();
  void lookReleased();
  void deckArrived();

  DataReplay replay_;
  eng::ui::Button* addButton_ = nullptr;  // children
  eng::ui::Button* lookButton_ = nullptr;
};
