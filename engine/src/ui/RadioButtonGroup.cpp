/*
 * Keeps a set of radio buttons in which at most one is the group's selection. The group holds
 * references to its buttons, and each button points back through group_, so both sides must be
 * updated together. Changes of selection go through select(), with or without events; adding and
 * removing buttons adjusts the selection without events.
 */
#include "eng/ui/RadioButtonGroup.h"

#include <algorithm>

#include "eng/Log.h"

namespace eng::ui {

RadioButtonGroup* RadioButtonGroup::create() { return createAutoreleased<RadioButtonGroup>(); }

RadioButtonGroup::~RadioButtonGroup() {
  // Buttons may outlive the group, so their back pointers are cleared to keep them from calling a
  // destroyed object.
  for (auto& b : buttons_) b->group_ = nullptr;
}

int RadioButtonGroup::indexOf(const RadioButton* button) const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].get() == button) return static_cast<int>(i);
  return -1;
}

void RadioButtonGroup::addRadioButton(RadioButton* button) {
  if (!button || button->group_ == this) return;
  if (button->group_) {
    log("RadioButtonGroup: the radio button is already in another group");
    return;
  }
  buttons_.emplace_back(button);
  button->group_ = this;
  // A button that arrives selected becomes the group's selection only if there is none yet;
  // otherwise it is deselected.
  if (button->isSelected()) {
    if (selected_)
      button->setSelectedState(false);
    else
      selected_ = button;
  }
  // Unless an empty selection is allowed, the first button added becomes selected on its own.
  if (!allowedNoSelection_ && !selected_) select(button, false);
}

void RadioButtonGroup::removeRadioButton(RadioButton* button) {
  const int index = indexOf(button);
  if (index < 0) return;
  // The removed button keeps its own selected look; only the group forgets it.
  if (selected_ == button) selected_ = nullptr;
  button->group_ = nullptr;
  buttons_.erase(buttons_.begin() + index);
  // The first remaining button takes over when a selection is required.
  if (!allowedNoSelection_ && !selected_ && !buttons_.empty())
    select(buttons_.front().get(), false);
}

void RadioButtonGroup::removeAllRadioButtons() {
  for (auto& b : buttons_) b->group_ = nullptr;
  buttons_.clear();
  selected_ = nullptr;
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const {
  if (index < 0 || index >= getNumberOfRadioButtons()) return nullptr;
  return buttons_[static_cast<size_t>(index)].get();
}

// Gives -1 when nothing is selected, since the list holds no null entry to match.
int RadioButtonGroup::getSelectedButtonIndex() const { return indexOf(selected_); }

void RadioButtonGroup::setSelectedButton(int index) {
  RadioButton* b = getRadioButtonByIndex(index);
  if (!b) {
    log("RadioButtonGroup: no radio button at index %d", index);
    return;
  }
  select(b, true);
}

void RadioButtonGroup::setSelectedButton(RadioButton* button) {
  if (indexOf(button) < 0) {
    log("RadioButtonGroup: the radio button is not in this group");
    return;
  }
  select(button, true);
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(int index) {
  RadioButton* b = getRadioButtonByIndex(index);
  if (!b) {
    log("RadioButtonGroup: no radio button at index %d", index);
    return;
  }
  select(b, false);
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(RadioButton* button) {
  if (indexOf(button) < 0) {
    log("RadioButtonGroup: the radio button is not in this group");
    return;
  }
  select(button, false);
}

void RadioButtonGroup::select(RadioButton* button, bool notify) {
  if (button == selected_) return;
  // Listeners may rebuild the screen, this group included.
  RefPtr<RadioButtonGroup> keepGroup(this);
  RefPtr<RadioButton> old(selected_), now(button);
  // The new selection and both button states are in place before any listener runs, so listeners
  // see a consistent group.
  selected_ = button;
  if (old) old->setSelectedState(false);
  if (now) now->setSelectedState(true);
  if (!notify) return;
  // Order of events: the old button's UNSELECTED, the new button's SELECTED, then the group's own
  // callback.
  if (old) old->dispatchSelectChanged(false);
  if (now) {
    now->dispatchSelectChanged(true);
    if (callback_) {
      auto callback = callback_;
      // The index is looked up after the button's listener has run, so it is -1 if that listener
      // removed the button.
      callback(now.get(), indexOf(now.get()), EventType::SELECT_CHANGED);
    }
  }
}

void RadioButtonGroup::forgetSelection(const RadioButton* button) {
  if (selected_ == button) selected_ = nullptr;
}

}  // namespace eng::ui
