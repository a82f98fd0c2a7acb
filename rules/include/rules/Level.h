// A player's level from his experience, as the menu bars show it and the server's level-up
// rewards count it: level 1 up to 199 experience, then level L from 50·L·(L + 1) − 100.
#pragma once

namespace rules {

int levelOfExp(int exp);

}  // namespace rules
