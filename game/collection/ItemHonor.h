// One row of the achievements screen: an achievement (initCJ) or a daily task (initDay) on
// its panel, with the description, the reward, the progress bar and the claim button, which
// turns into a check mark once the reward is claimed.
#pragma once

#include <string>

#include "app/DataHonor.h"
#include "eng/Label.h"
#include "eng/ProgressTimer.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"

class ItemHonor : public eng::Sprite {
 public:
  // Null (logged) without a record or when a picture is missing.
  static ItemHonor* createItemHonor(DataHonor* honor);
  bool initItem(DataHonor* honor);

  // An achievement's description with the target filled in for its one "%d".
  static std::string stageDescription(const std::string& format, int target);

  DataHonor* getHonor() const { return honor_; }
  eng::Label* getDescription() const { return description_; }
  eng::ProgressTimer* getProgressBar() const { return progress_; }
  eng::Label* getProgressLabel() const { return progressLabel_; }
  eng::Label* getRewardLabel() const { return rewardLabel_; }
  eng::Sprite* getRewardIcon() const { return rewardIcon_; }
  eng::Sprite* getCheckMark() const { return checkMark_; }
  eng::ui::Button* getClaimButton() const { return claimButton_; }
  std::string getTypeName() const override { return "ItemHonor"; }

 private:
  bool initCJ();
  bool initDay();
  // The parts both kinds of rows share, for the stage's target and reward.
  bool initParts(const std::string& description, int target, const std::string& rewardIcon,
                 int rewardAmount);
  // The button or the check mark, by the progress and whether the reward is claimed.
  void showClaimState();
  void claimTouched(eng::ui::Widget::TouchEventType type);
  // The achievements arrived again after a claim sent at stage `stageBefore`.
  void stageClaimed(int stageBefore);
  void dayClaimed();

  DataHonor* honor_ = nullptr;
  eng::Label* description_ = nullptr;  // children
  eng::ProgressTimer* progress_ = nullptr;
  eng::Label* progressLabel_ = nullptr;
  eng::Sprite* rewardIcon_ = nullptr;
  eng::Label* rewardLabel_ = nullptr;
  eng::Sprite* checkMark_ = nullptr;
  eng::ui::Button* claimButton_ = nullptr;
};
