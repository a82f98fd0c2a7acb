/*
 * Builds check boxes and turns a tap released inside one into a flip of its selection, then
 * reports the new state to the callback.
 */
#include "eng/ui/CheckBox.h"

namespace eng::ui {

CheckBox* CheckBox::create() { return createAutoreleased<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& backGround, const std::string& cross,
                           TextureResType texType) {
  return create(backGround, "", cross, "", "", texType);
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType texType) {
  return createAutoreleased<CheckBox>(backGround, backGroundSelected, cross, backGroundDisabled,
                                      frontCrossDisabled, texType);
}

void CheckBox::onReleasedInside() {
  // The flip comes first, so the callback already reads the new state from isSelected().
  setSelected(!isSelected());
  if (callback_) {
    // Runs a copy, so a listener that replaces callback_ does not destroy the function being
    // executed.
    auto callback = callback_;
    callback(this, isSelected() ? EventType::SELECTED : EventType::UNSELECTED);
  }
}

}  // namespace eng::ui
