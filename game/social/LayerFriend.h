// The friends screen over the home page: three tabs (friends, requests, find), a scrolling
// list of rows (ItemFriend) and, on the find tab, a name field with its find button. It is
// modal: it swallows every touch while it is up, and two invisible strips keep rows scrolled
// under its top and bottom frame from being pressed. The friend list was loaded before it
// opened; the other tabs ask the server under a waiting layer.
#pragma once

#include <string>
#include <vector>

#include "app/DataUser.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/Types.h"
#include "eng/ui/Button.h"
#include "eng/ui/EditBox.h"
#include "eng/ui/EditBoxDelegate.h"
#include "eng/ui/RadioButton.h"
#include "eng/ui/RadioButtonGroup.h"
#include "eng/ui/ScrollView.h"
#include "social/ItemFriend.h"

class LayerFriend : public eng::Layer, public eng::ui::EditBoxDelegate {
 public:
  // The longest name the find field takes, in characters.
  static constexpr int kMaxNameCharacters = 12;
  static constexpr float kRowHeight = 252.45f;
  // Tags of the tabs.
  static constexpr int kFriendsTab = 1;
  static constexpr int kRequestsTab = 2;
  static constexpr int kFindTab = 3;

  ~LayerFriend() override;
  static LayerFriend* create();
  bool init() override;

  // Rebuilds every row from users, each of kind type, and shows the top of the list.
  void reloadScroll(const std::vector<DataUser*>& users, FRIENDTYPE type);
  // The records of one of GameGlobal's lists, for reloadScroll.
  static std::vector<DataUser*> usersOf(FRIENDTYPE type);

  // Ask for the friend list / the requests, or wait for the search sent before, under a
  // waiting layer whose continuation shows the answer.
  void AddPopFriend();
  void AddPopWait();
  void AddPopFind();

  // Edit-box delegate: the search text is kept as typed.
  void editBoxTextChanged(eng::ui::EditBox* editBox, const std::string& text) override;
  void editBoxReturn(eng::ui::EditBox* /*editBox*/) override {}

  const std::string& getSearchText() const { return searchText_; }
  eng::ui::ScrollView* getScroll() const { return scroll_; }
  eng::Sprite* getFrame() const { return frame_; }
  eng::ui::Button* getFindButton() const { return findButton_; }
  eng::ui::EditBox* getNameBox() const { return nameBox_; }
  eng::ui::Button* getCloseButton() const { return closeButton_; }
  eng::ui::RadioButton* getTab(int tag) const;
  std::vector<ItemFriend*> rows() const;
  std::string getTypeName() const override { return "LayerFriend"; }

 private:
  bool initSrcoll();
  bool initRadioButtons();
  bool initFind();
  void swallowLayer(float y, float height);
  void radioButtonsCallBack(eng::ui::RadioButton* button, eng::ui::RadioButton::EventType type);
  void showFind(bool shown);
  void findReleased();
  void closeReleased();
  // A waiting layer whose continuation shows the list of kind type; when onlyOnSuccess, only
  // an answer that succeeded does.
  void waitForList(FRIENDTYPE type, bool onlyOnSuccess);

  eng::Size visibleSize_;
  std::string searchText_;
  // Children.
  eng::ui::ScrollView* scroll_ = nullptr;
  eng::Sprite* frame_ = nullptr;
  eng::ui::Button* findButton_ = nullptr;
  eng::ui::EditBox* nameBox_ = nullptr;
  eng::ui::Button* closeButton_ = nullptr;
  eng::ui::RadioButtonGroup* tabs_ = nullptr;
};
