// The activities pop-up: a dark layer that swallows every touch, the background, a strip of
// five tabs that scrolls sideways (sign-in, level-up, recharge rebate, victories, first
// recharge) and the close button. Each tab asks the server for its activity's values (13001)
// and shows its page once they came; a refused answer closes the pop-up with text 57, except
// on the first-recharge tab, which then stays open and empty. It opens on the sign-in tab.
#pragma once

#include "eng/Scene.h"
#include "eng/ui/Button.h"
#include "eng/ui/RadioButton.h"
#include "eng/ui/RadioButtonGroup.h"
#include "eng/ui/ScrollView.h"

class LayerActivity : public eng::Layer {
 public:
  static constexpr int kTabs = 5;
  static constexpr int kPageZ = 100;

  static LayerActivity* create();
  bool init() override;
  void initSwallowLayerAndBackGround();
  void initScroll();
  bool initRadioButton();
  bool initExitBtn();
  // Asks for tab 1 … 5's activity and shows its page when the answer came.
  void loadLayer(int tab);
  void radioButtonCallBack(eng::ui::RadioButton* button, eng::ui::RadioButton::EventType type);

  // The activity kind tab 1 … 5 asks for: 2, 3, 4, 5, 1.
  static int kindOfTab(int tab);
  int getTab() const { return tab_; }
  eng::ui::RadioButton* getTabButton(int tab) const;
  // The page shown, null while none is.
  eng::Node* getPage() const;
  eng::ui::Button* getExitButton() const { return exit_; }
  // The tab strip; the last tabs lie past its right edge until it is scrolled.
  eng::ui::ScrollView* getStrip() const { return strip_; }
  std::string getTypeName() const override { return "LayerActivity"; }

 private:
  // The page of the tab, built from the values just received.
  static eng::Node* createPage(int tab);
  void pageAnswered(int tab);

  eng::Size visible_;
  int tab_ = 0;
  eng::ui::ScrollView* strip_ = nullptr;
  eng::ui::RadioButtonGroup* tabs_ = nullptr;
  eng::ui::Button* exit_ = nullptr;
};
