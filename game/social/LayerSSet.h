// The guild settings over the guild page: auto-accept (kept on the player's side only), the
// notice editor with its save button and the name box with its save button. A saved notice
// raises "BoardChange", a saved name "NameChange".
#pragma once

#include <string>

#include "eng/Event.h"
#include "eng/Scene.h"
#include "eng/ui/Button.h"
#include "eng/ui/CheckBox.h"
#include "eng/ui/EditBox.h"
#include "eng/ui/EditBoxDelegate.h"
#include "eng/ui/ScrollView.h"
#include "eng/ui/TextField.h"

class LayerSSet : public eng::Layer, public eng::ui::EditBoxDelegate {
 public:
  // The longest name the name box takes, in characters.
  static constexpr int kMaxNameCharacters = 12;
  // A touch that ends within this many points of where it began, in x and in y, is a tap.
  static constexpr float kTapSlop = 5;

  ~LayerSSet() override;
  static LayerSSet* createSSet() { return eng::createAutoreleased<LayerSSet>(); }
  bool init() override { return Layer::init() && initSSet(); }
  bool initSSet();
  void onEnter() override;
  void onExit() override;

  void editBoxTextChanged(eng::ui::EditBox* editBox, const std::string& text) override;
  void editBoxReturn(eng::ui::EditBox* /*editBox*/) override {}

  // A tap at a design point: the notice field takes the keyboard when it is hit and gives it
  // up otherwise; then the editor follows the field's height and its text is the notice.
  void noticeTapped(const eng::Vec2& at);
  void saveNotice();
  void saveName();
  // Sends the auto-accept box's new state; the box then shows what the server keeps.
  void saveAuto(bool autoJoin);

  const std::string& getNoticeToSave() const { return notice_; }
  const std::string& getNameToSave() const { return name_; }
  eng::ui::TextField* getNoticeField() const { return noticeField_; }
  eng::ui::EditBox* getNameBox() const { return nameBox_; }
  eng::ui::CheckBox* getAutoBox() const { return autoBox_; }
  std::string getTypeName() const override { return "LayerSSet"; }

 private:
  bool initNotice();
  // The field's text, once something is typed, is the notice to save.
  void takeNotice();
  // Shows the answer to a save: the change event on success, the reason otherwise.
  static void saved(const char* event);

  eng::Size visibleSize_;
  std::string notice_, name_;
  eng::Vec2 touchStart_;
  eng::EventListenerTouchOneByOne* taps_ = nullptr;  // while on the stage
  // Children.
  eng::ui::ScrollView* noticeView_ = nullptr;
  eng::ui::TextField* noticeField_ = nullptr;
  eng::ui::EditBox* nameBox_ = nullptr;
  eng::ui::CheckBox* autoBox_ = nullptr;
};
