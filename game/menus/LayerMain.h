// The home page between the menu bars: the arena emblem and cups, the three deck-group
// selectors, the battle button with its search for an opponent, the trophy view or the shield
// help, the chest strip and the buttons to the ranking, replays, friends, activities and
// the guild.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "eng/Label.h"
#include "eng/MenuItemImage.h"
#include "eng/MenuItemToggle.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/Types.h"
#include "eng/ui/Button.h"
#include "ui/LayerLoad.h"

class LayerMain : public eng::Layer {
 public:
  // Tags of the selectors (groups 1 to 3) and buttons.
  static constexpr int kGroupTag1 = 14;
  static constexpr int kTrophyTag = 17;
  static constexpr int kReplayTag = 18;
  static constexpr int kFriendTag = 20;
  static constexpr int kBattleTag = 21;
  static constexpr int kRankingTag = 21;
  static constexpr int kActivityTag = 22;
  static constexpr int kShieldTag = 23;
  static constexpr int kSocietyTag = 24;
  // Search seconds after which the player is told a bot may come.
  static constexpr int kBotHintSeconds = 17;

  static LayerMain* createLayerMain();
  bool init() override;

  // The arena emblem (frame n + ".png") of a cup count: 1 below 1000, then one more every
  // 500 cups up to 5 from 2500.
  static int emblemForCups(int cups);
  // The trophy view's marker height (a fraction of the screen's) for a cup count.
  static float trophyMarkerHeight(int cups);

  // Group selectors: switches the current deck group through the server.
  void toggleButtonCallBack(eng::Ref* sender);
  // The battle button: starts the search for an opponent.
  void imageBuutonCallBack(eng::Ref* sender);
  // The other home buttons, on touch end.
  void uiButtonCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
  // Every second of a search: the bot hint at 17 s, the battle once a match is found.
  void updateSearch(float dt);
  // Disables the three group selectors.
  void checkToggleButtons();

  int searchSeconds = 0;

  eng::MenuItemToggle* getGroupToggle(int group) const;
  eng::MenuItemImage* getBattleButton() const { return battleButton_; }
  // The search layer while a search runs (null otherwise) and its cancel button.
  LayerLoad* getSearchLayer() const { return searchLayer_.get(); }
  eng::MenuItemImage* getCancelButton() const { return cancelButton_; }
  eng::Sprite* getBotHint() const { return botHint_.get(); }
  bool isSearching() const;
  std::string getTypeName() const override { return "LayerMain"; }

 private:
  bool initUI();
  bool initEmblem();
  bool initGroupSelectors();
  bool initButtons();
  void playEffects();
  // A home button of `frame` with `tag` at `position`.
  bool addButton(const std::string& frame, int tag, const eng::Vec2& position);

  // Shows group `selected` (1 to 3) as the current one: selected and disabled, the others
  // unselected and enabled.
  void showGroup(int selected);
  void groupAnswered(int group);
  void cancelPressed();
  void cancelAnswered();
  // Stops the poll and takes the search layer and the bot hint away.
  void endSearch();
  void showTrophyView();
  void showShieldHelp();
  // The guild button: the player's guild from the server, then the guild page, or the guild
  // list for a player in none.
  void societyPressed();
  // The screen of a home button from its slot, at z-order 20 beside the page (over the bars).
  void addScreen(const std::function<eng::Node*()>& slot, const char* screen);
  eng::Scene* scene() const;

  eng::Size visibleSize_;
  std::array<eng::MenuItemToggle*, 3> groups_{};  // children
  eng::MenuItemImage* battleButton_ = nullptr;
  eng::RefPtr<LayerLoad> searchLayer_;
  eng::MenuItemImage* cancelButton_ = nullptr;  // on the search layer
  eng::RefPtr<eng::Sprite> botHint_;            // on the scene, made on first need
};
