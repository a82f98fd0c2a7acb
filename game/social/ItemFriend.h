// One row of the friends screen: a player's name, level and cups with his cup badge, and the
// buttons of what the row shows: a friend (look at his deck, the gold gift toggle, remove
// with a confirmation), a request (accept) or a search result (add). The row acts on the
// record of its player in the GameGlobal list it was built from, looked up by the player's id
// each time, so a list replaced meanwhile never leaves it holding a dead record.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DataUser.h"
#include "eng/Label.h"
#include "eng/MenuItemToggle.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"

enum FRIENDTYPE {
  FRIEND_CURRENT = 0,  // from friendList
  FRIEND_WAITING = 1,  // from waitingList
  FRIEND_FOUND = 2,    // from findList
};

class ItemFriend : public eng::Sprite {
 public:
  // Null when a picture is missing.
  static ItemFriend* createFriendWithType(DataUser* user, FRIENDTYPE type);
  bool initFriendWithType(DataUser* user, FRIENDTYPE type);

  // The GameGlobal list the rows of a kind are built from.
  static std::vector<std::unique_ptr<DataUser>>& listOf(FRIENDTYPE type);

  // The cup badge's frame: "xiao" + honor / 500, kept within 1 … 5, + ".png".
  static std::string cupBadge(int honor);

  // Shows the gold toggle's face for the friend's send and receive states: 0 gold can be
  // sent, 1 gold can be collected, 2 (the toggle disabled) nothing left to do today.
  void checkSendGold();

  // The row's record in its list; null once the list no longer has the player.
  DataUser* getUser() const;
  int getUserID() const { return userId_; }
  FRIENDTYPE getType() const { return type_; }
  eng::Sprite* getNameFrame() const { return nameFrame_; }
  eng::ui::Button* getLookButton() const { return lookButton_; }
  eng::MenuItemToggle* getGoldToggle() const { return goldToggle_; }
  eng::ui::Button* getRemoveButton() const { return removeButton_; }
  // The accept or the add button.
  eng::ui::Button* getAddButton() const { return addButton_; }
  eng::Sprite* getConfirmText() const { return confirmText_; }
  eng::ui::Button* getConfirmButton() const { return confirmButton_; }
  eng::ui::Button* getCancelButton() const { return cancelButton_; }
  std::string getTypeName() const override { return "ItemFriend"; }

  // Rebuilds the rows of the screen the row is on from the list of a type: the screen that
  // made the row sets it (the row itself may go in the rebuild).
  std::function<void(FRIENDTYPE type)> onReload;

 private:
  bool initNameFrame(const DataUser& user);
  bool initFriendButtons();
  bool initRemove();
  eng::ui::Button* addButton(const std::string& normal, const std::string& pressed,
                             eng::Vec2 position, void (ItemFriend::*released)());
  void acceptReleased();
  void addReleased();
  void lookReleased();
  void goldToggled();
  void goldAnswered(bool collected);
  void removeReleased();
  void cancelReleased();
  // The normal row, or the remove confirmation instead of it.
  void showConfirmation(bool shown);
  void confirmReleased();
  // Rebuilds the rows of the screen this row is on from friendList or waitingList (onReload).
  void reloadScreen(FRIENDTYPE type);

  int userId_ = 0;
  FRIENDTYPE type_ = FRIEND_CURRENT;
  // Children.
  eng::Sprite* nameFrame_ = nullptr;
  eng::ui::Button* lookButton_ = nullptr;
  eng::MenuItemToggle* goldToggle_ = nullptr;
  eng::ui::Button* removeButton_ = nullptr;
  eng::ui::Button* addButton_ = nullptr;
  eng::Sprite* confirmText_ = nullptr;
  eng::ui::Button* confirmButton_ = nullptr;
  eng::ui::Button* cancelButton_ = nullptr;
};
