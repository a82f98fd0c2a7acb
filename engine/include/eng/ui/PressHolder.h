// Something that holds a finger's press (a widget, a menu) and that a scrolling ancestor can
// take the touch from: once the finger drags the list, the press ends without a click.
#pragma once

namespace eng::ui {

class PressHolder {
 public:
  virtual ~PressHolder() = default;
  // Ends the current press without activating anything.
  virtual void cancelPress() = 0;
};

}  // namespace eng::ui
