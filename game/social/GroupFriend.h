// The deck viewer: a player's deck groups laid out on a small 4 x 9 board over a dark backing,
// one group at a time chosen with the group buttons beside it, and a close button. It is
// modal while it is up. It keeps its own copy of the groups it shows, so it works for a friend
// (his three groups), a guild member or the one deck of a battle record.
#pragma once

#include <string>
#include <vector>

#include "app/DataSlate.h"
#include "app/DataUser.h"
#include "battle/ItemSlate.h"
#include "eng/Scene.h"
#include "eng/ui/RadioButtonGroup.h"

class GroupFriend : public eng::Layer {
 public:
  static constexpr int kRows = 4;
  static constexpr int kColumns = 9;
  static constexpr int kMaxGroups = 3;

  // The three deck groups of user; null when user is null or a picture is missing.
  static GroupFriend* createGroupFriend(const DataUser* user);
  // The groups given (one to three; more are left out), group 1 first.
  static GroupFriend* createWithGroups(std::vector<std::vector<DataSlate>> groups);
  bool initWithGroups(std::vector<std::vector<DataSlate>> groups);

  // Shows group `group` (1 …) in place of the one shown before.
  void loadSlate(int group);

  // Where the centre of board block (row, column) is.
  static eng::Vec2 blockPosition(int row, int column);
  int getShownGroup() const { return shownGroup_; }
  const std::vector<ItemSlate*>& getSlates() const { return slates_; }
  eng::ui::RadioButtonGroup* getGroupButtons() const { return groupButtons_; }
  std::string getTypeName() const override { return "GroupFriend"; }

 private:
  bool initBoard();
  bool initGroupButtons();
  bool initClose();

  std::vector<std::vector<DataSlate>> groups_;
  int shownGroup_ = 0;
  // Children of this layer.
  std::vector<ItemSlate*> slates_;
  eng::ui::RadioButtonGroup* groupButtons_ = nullptr;
};
