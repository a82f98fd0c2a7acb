// The nickname layer: a new player types a name, which must pass the word filter and fit in
// 18 bytes before it goes to the server; a taken name is reported and the player tries again.
#pragma once

#include <string>

#include "eng/MenuItemImage.h"
#include "eng/Scene.h"
#include "eng/Types.h"
#include "eng/ui/EditBox.h"
#include "eng/ui/EditBoxDelegate.h"

class LayerNickname : public eng::Layer, public eng::ui::EditBoxDelegate {
 public:
  // The edit box's tag and name.
  static constexpr int kNameBoxTag = 10;
  static constexpr const char* kNameBoxName = "Nickname";
  // The longest name the server takes, in bytes of UTF-8 (six Chinese characters).
  static constexpr size_t kMaxNameBytes = 18;
  // Characters the edit box lets the player type.
  static constexpr int kMaxNameCharacters = 12;

  ~LayerNickname() override;
  static LayerNickname* create();
  bool init() override;

  // The confirm button.
  void confirm();

  // Edit-box delegate: the name box's text is kept as typed.
  void editBoxTextChanged(eng::ui::EditBox* editBox, const std::string& text) override;
  void editBoxReturn(eng::ui::EditBox* /*editBox*/) override {}

  const std::string& getNickname() const { return nickname; }
  eng::ui::EditBox* getNameBox() const { return nameBox_; }
  eng::MenuItemImage* getConfirmButton() const { return confirmButton_; }
  std::string getTypeName() const override { return "LayerNickname"; }

  // The text typed so far.
  std::string nickname;

 private:
  // After the nickname's answer: the menu, or "昵称重复" for a taken name.
  void nameAnswered();

  eng::Size visibleSize_;
  eng::ui::EditBox* nameBox_ = nullptr;  // children
  eng::MenuItemImage* confirmButton_ = nullptr;
};
