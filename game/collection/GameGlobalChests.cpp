// GameGlobal's chest calls.
#include <algorithm>

#include "app/GameGlobal.h"

// True when no chest is unlocking, so also for an empty list.
bool GameGlobal::checkBoxActive() const {
  return std::none_of(boxList.begin(), boxList.end(),
                      [](const DataBox& box) { return box.getActive() == 1; });
}
