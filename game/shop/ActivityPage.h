// What the five activity pages share: their kind and title, the item states of the last
// activity answer (GameGlobal::activityValues), and the claim of one item, which waits for the
// server and on a refusal removes the page with text 57. Pages are built from the values as
// they were when the page opened.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"

class ActivityPage : public eng::Layer {
 public:
  // Item states.
  static constexpr short kNotEarned = 0;
  static constexpr short kClaimable = 1;
  static constexpr short kClaimed = 2;
  // Text-table entries: not earned yet, claimed already, the activity refused.
  static constexpr std::size_t kNotEarnedText = 55;
  static constexpr std::size_t kClaimedText = 56;
  static constexpr std::size_t kRefusedText = 57;
  // The glow over a claimable sign-in day; it goes once the day is claimed.
  static constexpr const char* kHighlightFrame = "activity_1_highlight.png";

  // The activity kind the page's claims send.
  int getKind() const { return kind_; }
  // Value i of the last answer, 0 when it holds none.
  static short valueAt(std::size_t i);
  static void setValueAt(std::size_t i, short value);

 protected:
  // The page of that kind with its title frame at (540, 1370), when the atlas holds one.
  bool initPage(int kind, const char* title);
  // Sends the claim of item k and waits; `paid` runs on an accepted claim, a refused one
  // removes the page with text 57.
  void claim(int item, std::function<void()> paid);
  // A picture of the loaded atlases that takes touches, centred at position under parent.
  static eng::ui::Button* addItem(eng::Node* parent, const std::string& frame,
                                  const eng::Vec2& position, std::function<void()> touched);
  // A frame over the centre of node (named after the frame), at the node's scale.
  static eng::Sprite* addOver(eng::Node* node, const std::string& frame);
  // An item that takes every touch and answers by the state at value index `value`: text 55
  // or 56, or the claim of item k; a paid claim marks it claimed with `claimedFrame` and
  // value 2. Null when the picture is missing.
  eng::ui::Button* addStateItem(eng::Node* parent, const std::string& frame,
                                const eng::Vec2& position, std::size_t value, int item,
                                const std::string& claimedFrame);

 private:
  void refused();

  int kind_ = 0;
};
