// Pieces the mail, ranking and replay screens share: the dark shade and the touch walls of a
// modal screen, the close that shrinks it away, texts that rise and fade, the cup badge and
// buttons that act on release.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "eng/Label.h"
#include "eng/Node.h"
#include "eng/Sprite.h"
#include "eng/Types.h"
#include "eng/ui/Button.h"
#include "eng/ui/ScrollView.h"

class SocialKit {
 public:
  // Rows of a ranking page; the ranking shows at most this many pages.
  static constexpr int kRankPageRows = 10;
  static constexpr int kRankPages = 10;

  // A black layer of that alpha over the whole screen, added to `screen` at z.
  static bool addShade(eng::Node* screen, std::uint8_t alpha, int z = 0);
  // Makes `screen` modal: the shade, the ground picture `frame` at the centre over it, and
  // every touch stopped on the screen. The ground, or null when its frame is missing.
  static eng::Sprite* addModalGround(eng::Node* screen, const std::string& frame,
                                     std::uint8_t alpha, int shadeZ = 0, int groundZ = 0);
  // The close button of a list screen ("fclose1.png"), named, at `at`: it shrinks the screen
  // away. False when its frame is missing.
  static bool addCloseButton(eng::Node* screen, const eng::Vec2& at, const std::string& name,
                             int z);
  // Every touch that reaches `node` stops there: nothing under a modal screen can be touched.
  static void swallowTouches(eng::Node* node);
  // An invisible strip (in design points) at z on `screen` that swallows every touch beginning
  // inside it, so rows scrolled out of a list's view cannot be touched through its frame.
  static void addSwallowStrip(eng::Node* screen, const eng::Rect& strip, int z);
  // The close of a social screen: the sound, a grow to 1.1 and a shrink to 0.7, then away.
  static void closeScreen(eng::Node* screen);
  // A text of size 50 at `at` on parent (z), rising 300 points over a second and then removed.
  static void riseText(eng::Node* parent, const std::string& text, const eng::Vec2& at, int z);

  // The cup badge "xiao1.png" … "xiao5.png": one per 500 cups, 1 below 1000, 5 from 2500.
  static std::string cupBadgeFrame(int cups);

  // A vertical list of that view size at `at`, without a scroll bar, swallowing its touches,
  // whose inner container asks for innerHeight (it is never lower than the view).
  static eng::ui::ScrollView* listView(const eng::Size& view, const eng::Vec2& at,
                                       float innerHeight);

  // A mail's text as shown: every "#*#" in it stands for one space.
  static std::string checkSpace(const std::string& text);
  // A label in the game's font, size 50 unless told.
  static eng::Label* text(const std::string& text, const eng::Color3B& color = eng::Color3B::WHITE,
                          float size = 50);
  // A number in one of the bitmap number fonts.
  static eng::Label* number(int value, const char* font);
  // Turns a button off for good and greys it, so it reads as used.
  static void disable(eng::ui::Button* button);
  // A button of frames that runs `released` when a touch ends on it; null when its frame is
  // missing.
  static eng::ui::Button* button(const std::string& normal, const std::string& pressed,
                                 std::function<void()> released);
};
