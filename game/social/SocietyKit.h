// What the guild screens share: the dark backing with a picture over it that swallows every
// touch, buttons that act on release, the close button, invisible strips that keep touches
// off the list's edges, the list's scroll view and row places, and what a refused guild
// command tells the player.
#pragma once

#include <functional>
#include <string>

#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/Types.h"
#include "eng/ui/Button.h"
#include "eng/ui/ScrollView.h"
#include "ui/ScreenFactories.h"

class SocietyKit {
 public:
  // Z-order of a guild screen put in another's place, and of the waiting layers over them.
  static constexpr int kScreenZ = 10;
  static constexpr int kWaitingZ = 200;
  // A guild list or member row's height.
  static constexpr float kRowHeight = 243;
  // Under the join button of a guild that admits nobody at once.
  static constexpr const char* kClosedCaption = "不开放加入";

  // A black layer of alpha 125 over the whole screen, then `ground` at the centre, on
  // `layer`, which from then on swallows every touch. The picture, or null when it is missing.
  static eng::Sprite* addGround(eng::Layer* layer, const std::string& ground);
  // A button of `normal` (and `pressed`) frames at `at` on `parent`; `released` runs when a
  // touch ends on it. With `pressedAction` it grows while held.
  static eng::ui::Button* addButton(eng::Node* parent, const std::string& normal,
                                    const std::string& pressed, const eng::Vec2& at,
                                    std::function<void()> released, bool pressedAction = true);
  // "fclose1.png"/"fclose2.png" at `at`: removes `screen` at once.
  static eng::ui::Button* addClose(eng::Node* screen, const eng::Vec2& at);
  // An invisible strip over the screen's width, `height` high with its bottom at `y`, that
  // swallows the touches that begin on it.
  static bool addSwallowStrip(eng::Node* parent, float y, float height);
  // A scroll view of `size` with its bottom left at `at`, without a scroll bar, swallowing.
  static eng::ui::ScrollView* addList(eng::Node* parent, const eng::Size& size,
                                      const eng::Vec2& at);
  // Where row i of rows `rowHeight` high sits in an inner container `innerHeight` high (the
  // container's own height, which covers at least the view: the first row is at the top).
  static float rowY(float innerHeight, float rowHeight, int i) {
    return innerHeight - 20 - rowHeight / 2 - static_cast<float>(i) * rowHeight;
  }
  // Puts `screen` into `old`'s parent at z-order kScreenZ (or old's, when higher) and removes
  // `old`; false (and
  // `old` stays) when there is no screen or no parent.
  static bool replace(eng::Node* old, eng::Node* screen);
  // After a create or a join: the guild page in `screen`'s place when the player is in a
  // guild now, else the reason floats up and `screen` stays for another try.
  static void openPageOrRefuse(eng::Node* screen);
  // The reason of the last refused guild command floats up.
  static void showRefusal();
  // The guild page for a player in a guild (selfUser's guild id not 0), else the guild list.
  static eng::Node* playerScreen();
  // The two guild screens, which open each other: the page of the player's guild
  // (LayerSociety::create) and the guild list (LayerSNone::create). Filled at launch; an empty
  // slot opens nothing (logged).
  using Screen = ScreenFactories::Factory;
  static Screen& guildPage();
  static Screen& guildList();
  // The event the guild page rebuilds its member rows on, after a command changed them.
  static constexpr const char* kMembersChanged = "MembersChange";
  // What the player reads when a guild command was refused with `code` ("" for 0).
  static std::string refusalText(int code);
};
