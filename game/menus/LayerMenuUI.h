// The menu bars of the menu scene (tag 38 on it): the top bar with gold, diamonds, name,
// level and experience and the recharge, mail, settings and help buttons; the bottom bar
// with the five tabs (achievements, deck book, home, card draw, recharge). The current tab's
// screen shows between the bars; at the start it is the home page.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "eng/Event.h"
#include "eng/Label.h"
#include "eng/MenuItemImage.h"
#include "eng/MenuItemToggle.h"
#include "eng/ProgressTimer.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/Types.h"
#include "eng/ui/Button.h"

class LayerMenuUI : public eng::Layer {
 public:
  // Tab numbers (currentTab, previousTab).
  static constexpr int kAchievementsTab = 1;
  static constexpr int kBookTab = 2;
  static constexpr int kHomeTab = 3;
  static constexpr int kDrawTab = 4;
  static constexpr int kRechargeTab = 5;
  // Tags of the bottom toggles, 14 (achievements) to 18 (recharge).
  static constexpr int kFirstTabTag = 14;
  static constexpr int kHomeTabTag = 16;
  static constexpr int kRechargeTabTag = 18;
  // Tags of the top buttons.
  static constexpr int kRechargeButtonTag = 10;
  static constexpr int kMailButtonTag = 11;
  static constexpr int kSettingsButtonTag = 12;
  static constexpr int kHelpButtonTag = 13;
  // The home page's tag, the recharge screen's tag and the deck book's name.
  static constexpr int kHomeLayerTag = 1;
  static constexpr int kRechargeLayerTag = 99;
  static constexpr const char* kBookLayerName = "mBookLayer";
  // The red dot's name (the mail push finds it by it).
  static constexpr const char* kMailDotName = "mailDot";

  ~LayerMenuUI() override;
  static LayerMenuUI* create();
  bool init() override;
  // Starts the menu music / stops it and drops the counters' listeners.
  void onEnter() override;
  void onExit() override;

  // The bottom tabs.
  void toggleCallBack(eng::Ref* sender);
  // The top buttons, on touch end.
  void uiButtonCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
  // Enables all five tabs and shows them unselected.
  void checkToggleButtons();
  // Removes whichever of the five screens is open and forgets it.
  void removeLayer(int previous, int next);

  int currentTab = 0;
  int previousTab = 0;

  eng::MenuItemToggle* getTab(int tag) const;
  eng::Label* getGoldLabel() const { return goldLabel_; }
  eng::Label* getDiamondLabel() const { return diamondLabel_; }
  eng::Sprite* getMailDot() const { return mailDot_; }
  eng::MenuItemImage* getHelpPicture() const { return helpPicture_; }
  eng::ProgressTimer* getExpBar() const { return expBar_; }
  // The open screen of a tab number, or null.
  eng::Node* getScreen(int tab) const;
  std::string getTypeName() const override { return "LayerMenuUI"; }

 private:
  bool initTopBar();
  bool initCounters();
  bool initPlayer();
  bool initTopButtons();
  bool initBottomBar();
  void listenToCounters();
  void dropListeners();

  // Marks tab `tag` as the pressed one: all tabs on and unselected, then this one selected
  // and off.
  void selectTab(int tag);
  // The recharge screen after the gift-bag answer.
  void openRecharge();
  void openMail();
  // Puts the screen of `slot` on the scene (tag and name as given) as the open one of `tab`,
  // in place of the open one. When it cannot be built, the open screen stays and so does its
  // tab (showOpenTab).
  void openScreen(int tab, const std::function<eng::Node*()>& slot, const char* screen,
                  int tag = -1, const std::string& name = "");
  // Marks the tab of the open screen as the current one again: a tab whose screen did not
  // come (no answer, or not in this build) can be pressed once more.
  void showOpenTab();

  eng::Size visibleSize_;
  std::array<eng::MenuItemToggle*, 5> tabs_{};  // children
  eng::Label* goldLabel_ = nullptr;
  eng::Label* diamondLabel_ = nullptr;
  eng::Sprite* mailDot_ = nullptr;
  eng::MenuItemImage* helpPicture_ = nullptr;
  eng::ProgressTimer* expBar_ = nullptr;
  // The open screen of each tab (1 … 5 at 0 … 4); at most one is set.
  std::array<eng::RefPtr<eng::Node>, 5> screens_;
  eng::RefPtr<eng::EventListenerCustom> goldListener_;
  eng::RefPtr<eng::EventListenerCustom> diamondListener_;
};
