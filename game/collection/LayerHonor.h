// The achievements screen: two tabs, the daily tasks (1) and the achievements (2), each a
// scrolling list of ItemHonor rows built from GameGlobal's lists, and a red dot by each tab
// that has a reward waiting when the screen opens.
#pragma once

#include <string>

#include "eng/MenuItemToggle.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/ui/ScrollView.h"

class LayerHonor : public eng::Layer {
 public:
  static constexpr int kDailyTasks = 1;
  static constexpr int kAchievements = 2;
  // Rows are this far apart; the list holds at least this many rows of each kind.
  static constexpr float kRowStep = 257;
  static constexpr int kDailyRows = 5;
  static constexpr int kAchievementRows = 19;

  // Null (logged) when a picture is missing or the type is neither 1 nor 2.
  static LayerHonor* createHonorLayer(int type);
  bool initHonor(int type);
  void initScroll();
  // Fills the list with the rows of that type.
  void reloadScroll(int type);
  void initTagButton();
  // A tab was pressed: its tag is the type it shows.
  void toggleCallback(eng::Ref* toggle);

  eng::ui::ScrollView* getScroll() const { return scroll_; }
  eng::MenuItemToggle* getDailyTab() const { return dailyTab_; }
  eng::MenuItemToggle* getAchievementTab() const { return achievementTab_; }
  std::string getTypeName() const override { return "LayerHonor"; }

 private:
  // Puts a red dot at a part of the screen when `show`.
  void addRedDot(bool show, const char* name, float x);

  eng::Size visibleSize_;
  int type_ = kDailyTasks;
  eng::ui::ScrollView* scroll_ = nullptr;  // children
  eng::MenuItemToggle* dailyTab_ = nullptr;
  eng::MenuItemToggle* achievementTab_ = nullptr;
};
