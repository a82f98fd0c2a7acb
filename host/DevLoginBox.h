// The dev SDK's login box: a panel over the running scene where the developer types the
// account to log in as, with a button (or the return key) to send it. Like the phone SDK's
// own login screen it covers the game: the screen around it is dimmed and every touch that
// misses its field and button is kept from the game's nodes under it. It borrows the game's
// own look for the field and the button ("zhjgt.png", "LoginBar.png" from the main atlas).
#pragma once

#include <functional>
#include <string>

#include "eng/Node.h"
#include "eng/ui/EditBoxDelegate.h"

namespace eng {
class Label;
namespace ui {
class EditBox;
}
}  // namespace eng

namespace host {

class DevLoginBox : public eng::Node, public eng::ui::EditBoxDelegate {
 public:
  // Takes the typed name; false with the reason keeps the box up and shows the reason.
  using Submit = std::function<bool(const std::string& name, std::string* why)>;

  static constexpr const char* kFieldFrame = "zhjgt.png";
  static constexpr const char* kButtonFrame = "LoginBar.png";
  static constexpr const char* kAtlas = "Item/layermain.plist";
  static constexpr const char* kFont = "fonts/TYCYJ.ttf";

  // Null (logged) when the field's or the button's picture or the font cannot be found.
  static DevLoginBox* create(Submit onSubmit);
  ~DevLoginBox() override;
  bool initBox(Submit onSubmit);
  // Drops the submit function (its owner is going away).
  void clearSubmit() { submit_ = nullptr; }

  // What the button and the return key do: hands the typed name over.
  void submit();
  // Gives the field the keyboard unless it has it already.
  void focusField();
  bool hasKeyboard() const;
  void editBoxReturn(eng::ui::EditBox* editBox) override;
  std::string getTypeName() const override { return "DevLoginBox"; }

 private:
  eng::ui::EditBox* field_ = nullptr;
  eng::Label* message_ = nullptr;
  Submit submit_;
};

}  // namespace host
