// The job menu of a member row: four "jobframe.png" buttons stacked downward from the menu's
// origin, showing jobs 1 to 4. A touch on none of them takes the menu away.
#pragma once

#include <array>

#include "app/DataUser.h"
#include "eng/Node.h"
#include "eng/ui/Button.h"

class MunberJob : public eng::Node {
 public:
  static MunberJob* createJob(DataUser* member);
  bool initJob(const DataUser& member);

  // Gives `member` job `job` (1 to 4): the player never raises or keeps their own job; the
  // command goes to the server, and the guild page rebuilds its rows on the answer.
  static void addLoad(DataUser* member, int job);

  eng::ui::Button* getJobButton(int job) const;
  std::string getTypeName() const override { return "MunberJob"; }

 private:
  DataUser member_;
  std::array<eng::ui::Button*, 4> buttons_{};  // children
};
