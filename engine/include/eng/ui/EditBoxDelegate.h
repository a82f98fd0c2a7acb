// What an edit box tells the screen that owns it, in this order: editing began (the box took
// the keyboard), the text changed (once per typed piece or deletion that changed it), the
// return key was pressed, editing ended (after the return key, a tap elsewhere, or another
// box taking the keyboard).
#pragma once

#include <string>

namespace eng::ui {

class EditBox;

class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate() = default;
  virtual void editBoxEditingDidBegin(EditBox* /*editBox*/) {}
  virtual void editBoxEditingDidEnd(EditBox* /*editBox*/) {}
  virtual void editBoxTextChanged(EditBox* /*editBox*/, const std::string& /*text*/) {}
  virtual void editBoxReturn(EditBox* editBox) = 0;
};

}  // namespace eng::ui
