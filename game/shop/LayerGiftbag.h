// The shop's gift bag page: the monthly card (paid through the platform) with its diamonds of
// the day, gift packs 2 and 3 that sell once each, and three special offers that sell five
// times in all; packs are paid with diamonds after a confirmation. Built from
// GameGlobal::giftValues as the shop tab's 15001 left them.
#pragma once

#include <array>

#include "eng/Label.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"

class LayerGiftbag : public eng::Layer {
 public:
  static constexpr int kCardTag = 1;
  static constexpr int kDiamondsTag = 7;

  static LayerGiftbag* create();
  bool init() override;
  std::string getTypeName() const override { return "LayerGiftbag"; }

  bool initTitle();
  // The monthly card, its days left and the button of its diamonds.
  bool initYueka();
  // Gift packs 2 and 3.
  bool initButtons();
  // The special offers 4, 5 and 6 and how many were bought.
  bool initTehui();
  // Every button of the page, by tag (1 … 7).
  void buttonCall(int tag);
  // What a bought (or claimed) bag changes on the page: 1 the card activated, 2 … 6 a pack,
  // 7 the card's diamonds of today claimed.
  void changeBtnStatus(int type);
  // The card activated after its payment, as the payment path shows it.
  void cardActivated();

  eng::ui::Button* getButton(int tag) const;
  eng::Label* getOfferCount() const { return offerCount_; }
  // The confirmation of a pack, while it shows.
  eng::Layer* getConfirmation() const { return confirmation_; }

 private:
  // giftValues entry `i`, 0 when the state has none.
  static int value(size_t i);
  void soldOut(int tag);
  void confirm(int tag);
  void bought(int tag);
  void removeConfirmation();
  // The card button owned, the diamonds button shown and a "30" at `at` scaled `scale`.
  void showCardOwned(eng::Vec2 at, float scale);

  eng::Size visible_;
  std::array<eng::ui::Button*, 7> buttons_{};
  eng::Label* offerCount_ = nullptr;
  eng::Layer* confirmation_ = nullptr;
  int offersBought_ = 0;
};
