// One member of the guild page: name, job icon and the look button; for a player whose job
// is not 4 also the expel and job buttons. The row keeps its own copy of the member, so an
// answer that replaces the guild's members never leaves it pointing at a freed record.
#pragma once

#include "app/DataUser.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"

class ItemMunber : public eng::Sprite {
 public:
  // Null when the row's art is missing.
  static ItemMunber* createMunber(DataUser* member);
  bool initMunber(const DataUser& member);

  // The member's deck groups: the player's at once, another's once the server sent them.
  void lookPressed();
  // Expels the member, unless it is the player or the player's job is not higher.
  void expelPressed();
  // The job menu for the member, under the job button.
  void jobPressed();

  const DataUser& getMember() const { return member_; }
  eng::ui::Button* getLookButton() const { return lookButton_; }
  eng::ui::Button* getExpelButton() const { return expelButton_; }
  eng::ui::Button* getJobButton() const { return jobButton_; }
  std::string getTypeName() const override { return "ItemMunber"; }

 private:
  DataUser member_;
  // Children.
  eng::ui::Button* lookButton_ = nullptr;
  eng::ui::Button* expelButton_ = nullptr;
  eng::ui::Button* jobButton_ = nullptr;
};
