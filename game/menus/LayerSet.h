// The settings screen over the menu bars: music and sound-effect switches (kept by MySound),
// a gift-code field with its redeem button, the logout through the platform SDK and the
// close button. It swallows every touch while it is up.
#pragma once

#include <string>

#include "eng/MenuItemImage.h"
#include "eng/Scene.h"
#include "eng/Types.h"
#include "eng/ui/Button.h"
#include "eng/ui/EditBox.h"
#include "eng/ui/EditBoxDelegate.h"

class LayerSet : public eng::Layer, public eng::ui::EditBoxDelegate {
 public:
  // The longest gift code the field takes, in characters.
  static constexpr int kMaxCodeCharacters = 65;

  ~LayerSet() override;
  static LayerSet* create();
  bool init() override;

  // Edit-box delegate: the code is kept as typed.
  void editBoxTextChanged(eng::ui::EditBox* editBox, const std::string& text) override;
  void editBoxReturn(eng::ui::EditBox* /*editBox*/) override {}

  const std::string& getGiftCode() const { return giftCode_; }
  eng::MenuItemImage* getMusicOn() const { return musicOn_; }
  eng::MenuItemImage* getMusicOff() const { return musicOff_; }
  eng::MenuItemImage* getEffectsOn() const { return effectsOn_; }
  eng::MenuItemImage* getEffectsOff() const { return effectsOff_; }
  eng::ui::EditBox* getCodeBox() const { return codeBox_; }
  eng::ui::Button* getLogoutButton() const { return logoutButton_; }
  eng::ui::Button* getRedeemButton() const { return redeemButton_; }
  eng::ui::Button* getCloseButton() const { return closeButton_; }
  eng::LayerColor* getBacking() const { return backing_; }
  std::string getTypeName() const override { return "LayerSet"; }

 private:
  bool initButtons();
  bool initSoundItems();
  eng::ui::Button* addButton(const std::string& normal, const std::string& pressed,
                             const eng::Vec2& position, void (LayerSet::*released)());
  // Shows the item of each pair that matches MySound's switches.
  void showSwitches();
  void musicOnTapped();
  void musicOffTapped();
  void effectsOnTapped();
  void effectsOffTapped();
  void logoutReleased();
  void redeemReleased();
  void codeAnswered();
  void closeReleased();

  eng::Size visibleSize_;
  std::string giftCode_;
  eng::LayerColor* backing_ = nullptr;  // children
  eng::MenuItemImage* musicOn_ = nullptr;
  eng::MenuItemImage* musicOff_ = nullptr;
  eng::MenuItemImage* effectsOn_ = nullptr;
  eng::MenuItemImage* effectsOff_ = nullptr;
  eng::ui::EditBox* codeBox_ = nullptr;
  eng::ui::Button* logoutButton_ = nullptr;
  eng::ui::Button* redeemButton_ = nullptr;
  eng::ui::Button* closeButton_ = nullptr;
};
