// A group of radio buttons of which at most one is selected. The group is a node of its own
// (it may be added to the screen or not); it keeps its buttons alive.
#pragma once

#include <functional>
#include <vector>

#include "eng/ui/RadioButton.h"
#include "eng/ui/Widget.h"

namespace eng::ui {

class RadioButtonGroup : public Widget {
 public:
  enum class EventType { SELECT_CHANGED };
  using ccRadioButtonGroupCallback = std::function<void(RadioButton*, int index, EventType)>;

  ~RadioButtonGroup() override;
  static RadioButtonGroup* create();

  // The first button added to a group that must keep a selection is selected (without
  // events). A button already in another group is refused (logged).
  void addRadioButton(RadioButton* button);
  void removeRadioButton(RadioButton* button);
  void removeAllRadioButtons();
  int getNumberOfRadioButtons() const { return static_cast<int>(buttons_.size()); }
  // Null when the index is out of range.
  RadioButton* getRadioButtonByIndex(int index) const;
  // -1 when none is selected.
  int getSelectedButtonIndex() const;

  // Selects the button as a tap would: the one deselected reports UNSELECTED, the new one
  // SELECTED, then the group reports SELECT_CHANGED. An index out of range is refused (logged).
  void setSelectedButton(int index);
  void setSelectedButton(RadioButton* button);
  // The same without any event.
  void setSelectedButtonWithoutEvent(int index);
  void setSelectedButtonWithoutEvent(RadioButton* button);

  void addEventListener(const ccRadioButtonGroupCallback& callback) { callback_ = callback; }
  // Allowed: no button is selected until one is chosen. Not allowed (the default): the first
  // button added is selected.
  void setAllowedNoSelection(bool allowed) { allowedNoSelection_ = allowed; }
  bool isAllowedNoSelection() const { return allowedNoSelection_; }

  std::string getTypeName() const override { return "RadioButtonGroup"; }

 private:
  friend class RadioButton;
  int indexOf(const RadioButton* button) const;
  // Makes `button` the selected one; with events when `notify`.
  void select(RadioButton* button, bool notify);
  // A member button was deselected directly.
  void forgetSelection(const RadioButton* button);

  std::vector<RefPtr<RadioButton>> buttons_;
  RadioButton* selected_ = nullptr;
  ccRadioButtonGroupCallback callback_;
  bool allowedNoSelection_ = false;
};

}  // namespace eng::ui
