#include "shop/LayerLvLup.h"

namespace {

// The gold the items pay.
constexpr const char* kGold = "tubiao-gold.png";

}  // namespace

LayerLvLup* LayerLvLup::create() { return eng::createAutoreleased<LayerLvLup>(); }

bool LayerLvLup::init() { return initPage(3, "activity_2_ppp.png") && initSprite(); }

bool LayerLvLup::initSprite() {
  // The levels the server pays at, and the gold the items show.
  return initColumn({{"等级 2", 300, kGold},
                     {"等级 4", 500, kGold},
                     {"等级 6", 700, kGold},
                     {"等级 8", 900, kGold},
                     {"等级 10", 1000, kGold},
                     {"等级 15", 1000, kGold}},
                    0);
}
