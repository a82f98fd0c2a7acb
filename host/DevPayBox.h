// The dev payment platform's pay screen in a window: a panel over the game with the order's
// amount, a button that pays and one that cancels. Like the platform's own screen it covers
// the game: every touch that misses its buttons is kept from the nodes under it. It borrows
// the game's button pictures ("zca.png" confirm, "yxqxa.png" cancel, from the main atlas).
#pragma once

#include <functional>
#include <string>

#include "eng/Node.h"

namespace host {

class DevPayBox : public eng::Node {
 public:
  // true: the player pays; false: cancels.
  using Answer = std::function<void(bool pay)>;

  static constexpr const char* kPayFrame = "zca.png";
  static constexpr const char* kCancelFrame = "yxqxa.png";

  // Null (logged) when a picture or the font cannot be found.
  static DevPayBox* create(const std::string& amount, Answer answer);
  bool initBox(const std::string& amount, Answer answer);
  std::string getTypeName() const override { return "DevPayBox"; }

  // What the buttons do (once; the box then goes).
  void answer(bool pay);

 private:
  Answer answer_;
};

}  // namespace host
