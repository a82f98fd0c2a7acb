// The guild page: the player's guild from selfSociety (level, the members' cups together,
// the member count, the notice and the name), its member rows, the settings and leave
// buttons, and the members and chat tabs (pictures that take no touch). It shows a new
// notice on "BoardChange" and a new name on "NameChange".
#pragma once

#include <vector>

#include "eng/Event.h"
#include "eng/Label.h"
#include "eng/Scene.h"
#include "eng/ui/Button.h"
#include "eng/ui/ScrollView.h"
#include "social/ItemMunber.h"

class LayerSociety : public eng::Layer {
 public:
  static LayerSociety* create() { return eng::createAutoreleased<LayerSociety>(); }
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // The list's inner height for that many members (the container still covers the view).
  static float innerHeight(std::size_t members);
  // Rebuilds the member rows (and the counts over them) from selfSociety's member list.
  void loadItem();
  // Leaves the guild (and deletes it when the player is its last member), then shows the
  // guild list in this page's place.
  void leavePressed();

  eng::ui::ScrollView* getScroll() const { return scroll_; }
  const std::vector<ItemMunber*>& getRows() const { return rows_; }
  eng::Label* getNameLabel() const { return nameLabel_; }
  eng::Label* getBoardLabel() const { return boardLabel_; }
  eng::ui::Button* getSetButton() const { return setButton_; }
  eng::ui::Button* getLeaveButton() const { return leaveButton_; }
  std::string getTypeName() const override { return "LayerSociety"; }

 private:
  bool initLabels();
  bool initTabs();
  void showCounts();
  void showName();
  void exitAnswered(int societyId, bool last);
  void showList();

  eng::Size visibleSize_;
  // Children.
  eng::ui::ScrollView* scroll_ = nullptr;
  std::vector<ItemMunber*> rows_;
  eng::Label* levelLabel_ = nullptr;
  eng::Label* cupsLabel_ = nullptr;
  eng::Label* countLabel_ = nullptr;
  eng::Label* boardLabel_ = nullptr;
  eng::Label* nameLabel_ = nullptr;
  eng::ui::Button* setButton_ = nullptr;
  eng::ui::Button* leaveButton_ = nullptr;
  eng::EventListenerCustom* boardListener_ = nullptr;
  eng::EventListenerCustom* nameListener_ = nullptr;
  eng::EventListenerCustom* membersListener_ = nullptr;
};
