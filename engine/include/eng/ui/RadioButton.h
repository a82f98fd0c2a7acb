// A radio button: a tap selects it (a selected one stays selected); in a group, selecting one
// deselects the others.
#pragma once

#include <functional>
#include <string>

#include "eng/ui/AbstractCheckButton.h"

namespace eng::ui {

class RadioButtonGroup;

class RadioButton : public AbstractCheckButton {
 public:
  enum class EventType { SELECTED, UNSELECTED };
  using ccRadioButtonCallback = std::function<void(RadioButton*, EventType)>;

  static RadioButton* create();
  // Null (logged) when a named image cannot be found.
  static RadioButton* create(const std::string& backGround, const std::string& cross,
                             TextureResType texType = TextureResType::LOCAL);
  static RadioButton* create(const std::string& backGround, const std::string& backGroundSelected,
                             const std::string& cross, const std::string& backGroundDisabled,
                             const std::string& frontCrossDisabled,
                             TextureResType texType = TextureResType::LOCAL);
  using AbstractCheckButton::init;

  // SELECTED when a tap (or the group) selects it, UNSELECTED when its group selects another.
  void addEventListener(const ccRadioButtonCallback& callback) { callback_ = callback; }
  // Without events; in a group, selecting it deselects the group's other buttons.
  void setSelected(bool selected) override;
  RadioButtonGroup* getGroup() const { return group_; }

  std::string getTypeName() const override { return "RadioButton"; }

 protected:
  void onReleasedInside() override;

 private:
  friend class RadioButtonGroup;
  void dispatchSelectChanged(bool selected);
  // The state alone, as the group sets it.
  void setSelectedState(bool selected) { AbstractCheckButton::setSelected(selected); }

  ccRadioButtonCallback callback_;
  RadioButtonGroup* group_ = nullptr;  // the group holds a reference to its buttons
};

}  // namespace eng::ui
