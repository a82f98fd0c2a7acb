// The create screen: the new guild's name, auto-accept and flag (frame and texture, each 1
// to 3, chosen with arrows and shown as swatches, samples and the assembled flag), and the
// create button, after which the guild page takes this screen's place.
#pragma once

#include <string>

#include "app/DataSociety.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"
#include "eng/ui/CheckBox.h"
#include "eng/ui/EditBox.h"
#include "eng/ui/EditBoxDelegate.h"

class LayerSCreate : public eng::Layer, public eng::ui::EditBoxDelegate {
 public:
  ~LayerSCreate() override;
  static LayerSCreate* createSocietyCreate() { return eng::createAutoreleased<LayerSCreate>(); }
  bool init() override { return Layer::init() && initSCreate(); }
  bool initSCreate();

  // The next flag number up (3 wraps to 1) or down (1 wraps to 3).
  static int stepFlag(int current, bool up);
  // The flag's frame / texture become `number` (1 to 3) on every picture that shows it.
  void showFrame(int number);
  void showTexture(int number);

  // The name as typed goes into the new guild.
  void editBoxTextChanged(eng::ui::EditBox* editBox, const std::string& text) override;
  void editBoxReturn(eng::ui::EditBox* /*editBox*/) override {}

  const DataSociety& getNewSociety() const { return newSociety_; }
  eng::ui::EditBox* getNameBox() const { return nameBox_; }
  eng::ui::CheckBox* getAutoBox() const { return autoBox_; }
  eng::ui::Button* getCreateButton() const { return createButton_; }
  eng::Sprite* getFlagFrame() const { return flagFrame_; }
  eng::Sprite* getFlagTexture() const { return flagTexture_; }
  std::string getTypeName() const override { return "LayerSCreate"; }

 private:
  bool initFlag();
  void createPressed();

  eng::Size visibleSize_;
  DataSociety newSociety_ = DataSociety::newSociety();
  // Children.
  eng::ui::EditBox* nameBox_ = nullptr;
  eng::ui::CheckBox* autoBox_ = nullptr;
  eng::ui::Button* createButton_ = nullptr;
  eng::Sprite* frameSwatch_ = nullptr;
  eng::Sprite* textureSwatch_ = nullptr;
  eng::Sprite* frameSample_ = nullptr;
  eng::Sprite* textureSample_ = nullptr;
  eng::Sprite* flagFrame_ = nullptr;
  eng::Sprite* flagTexture_ = nullptr;
};
