/*
 * Implements a radio button that works alone or in a group. Alone it changes its own state; in a
 * group it hands selection to the group, which deselects the previous button and calls back here
 * to dispatch events.
 */
#include "eng/ui/RadioButton.h"

#include "eng/ui/RadioButtonGroup.h"

namespace eng::ui {

RadioButton* RadioButton::create() { return createAutoreleased<RadioButton>(); }

RadioButton* RadioButton::create(const std::string& backGround, const std::string& cross,
                                 TextureResType texType) {
  return create(backGround, "", cross, "", "", texType);
}

RadioButton* RadioButton::create(const std::string& backGround,
                                 const std::string& backGroundSelected, const std::string& cross,
                                 const std::string& backGroundDisabled,
                                 const std::string& frontCrossDisabled, TextureResType texType) {
  return createAutoreleased<RadioButton>(backGround, backGroundSelected, cross, backGroundDisabled,
                                         frontCrossDisabled, texType);
}

// Selecting from code raises no event, hence the false passed to the group.
void RadioButton::setSelected(bool selected) {
  if (selected == isSelected()) return;
  if (!group_) {
    setSelectedState(selected);
  } else if (selected) {
    group_->select(this, false);
  } else {
    setSelectedState(false);
    group_->forgetSelection(this);
  }
}

void RadioButton::dispatchSelectChanged(bool selected) {
  if (!callback_) return;
  // The copy keeps the function alive if the listener replaces callback_.
  auto callback = callback_;
  callback(this, selected ? EventType::SELECTED : EventType::UNSELECTED);
}

void RadioButton::onReleasedInside() {
  // Tapping the selected button does nothing; a tap cannot deselect it.
  if (isSelected()) return;
  if (group_) {
    group_->select(this, true);
    return;
  }
  setSelectedState(true);
  dispatchSelectChanged(true);
}

}  // namespace eng::ui
