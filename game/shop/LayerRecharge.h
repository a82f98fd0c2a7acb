// The shop, one of the menu's tabs: the player's mofen and three page tabs, gift bags and the
// monthly card (LayerGiftbag, the first page), chests bought with mofen (LayerMofen) and the
// diamond recharges (LayerChong). A page is built the first time its tab is chosen and kept,
// hidden, while another shows.
#pragma once

#include <array>

#include "eng/Event.h"
#include "eng/Label.h"
#include "eng/Scene.h"
#include "eng/ui/RadioButton.h"

class LayerRecharge : public eng::Layer {
 public:
  // The shop's tag on the menu scene, and its pages' tags under it.
  static constexpr int kShopTag = 99;
  static constexpr int kGiftbagTag = 91;
  static constexpr int kMofenTag = 92;
  static constexpr int kChongTag = 98;

  static LayerRecharge* create();
  ~LayerRecharge() override;
  bool init() override;
  std::string getTypeName() const override { return "LayerRecharge"; }
  void onExit() override;

  // The three page tabs (tags 1 gift bags, 2 mofen, 3 recharge).
  bool initButtons();
  // Shows the page of the tab chosen.
  void radioButtonsCallBack(int tag);

  eng::Label* getMofenLabel() const { return mofenLabel_; }
  // The page of tab 1 … 3, null before its first showing.
  eng::Node* getPage(int tab) const;

  // Once the server has answered a payment's confirmation (ScreenFactories::rechargeVerified):
  // a paid tier's first-purchase badge goes on the recharge page, a paid monthly card is
  // activated on the gift bag page.
  static void afterVerify();

 private:
  void dropListener();

  eng::Label* mofenLabel_ = nullptr;
  eng::RefPtr<eng::EventListenerCustom> mofenListener_;
};
