// The base of the items a Menu holds: a callback run when the item is activated (tapped), an
// enabled flag, and the selected state it shows while a finger is on it.
#pragma once

#include <functional>
#include <string>

#include "eng/Node.h"

namespace eng {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref*)>;

  static MenuItem* create();
  static MenuItem* create(const Callback& callback);
  bool init() override;
  bool initWithCallback(const Callback& callback);

  // Runs the callback when the item is enabled.
  virtual void activate();
  // The finger came onto the item / left it (or lifted).
  virtual void selected();
  virtual void unselected();
  bool isSelected() const { return selected_; }
  // A disabled item ignores touches and shows its disabled look.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setCallback(const Callback& callback) { callback_ = callback; }

  std::string getTypeName() const override { return "MenuItem"; }

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

}  // namespace eng
