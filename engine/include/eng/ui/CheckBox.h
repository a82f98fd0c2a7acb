// A check box: a tap flips it between selected and unselected and reports the new state.
#pragma once

#include <functional>
#include <string>

#include "eng/ui/AbstractCheckButton.h"

namespace eng::ui {

class CheckBox : public AbstractCheckButton {
 public:
  enum class EventType { SELECTED, UNSELECTED };
  using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

  static CheckBox* create();
  // Null (logged) when a named image cannot be found.
  static CheckBox* create(const std::string& backGround, const std::string& cross,
                          TextureResType texType = TextureResType::LOCAL);
  static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                          const std::string& cross, const std::string& backGroundDisabled,
                          const std::string& frontCrossDisabled,
                          TextureResType texType = TextureResType::LOCAL);
  using AbstractCheckButton::init;

  // Called after a tap changed the state (after the touch listener's ENDED).
  void addEventListener(const ccCheckBoxCallback& callback) { callback_ = callback; }

  std::string getTypeName() const override { return "CheckBox"; }

 protected:
  void onReleasedInside() override;

 private:
  ccCheckBoxCallback callback_;
};

}  // namespace eng::ui
