#include "shop/ChongBack.h"

namespace {

// The diamonds the items pay.
constexpr const char* kDiamond = "tubiao-dianmond.png";

}  // namespace

ChongBack* ChongBack::create() { return eng::createAutoreleased<ChongBack>(); }

bool ChongBack::init() { return initPage(4, "activity_3_ppp.png") && initSprite(); }

bool ChongBack::initSprite() {
  // The yuan recharged in all that each rebate needs, and the diamonds the items show.
  return initColumn({{"累计充值30元", 100, kDiamond},
                     {"累计充值100元", 500, kDiamond},
                     {"累计充值200元", 1000, kDiamond},
                     {"累计充值500元", 2500, kDiamond},
                     {"累计充值1000元", 5000, kDiamond},
                     {"累计充值2000元", 7500, kDiamond},
                     {"累计充值5000元", 10000, kDiamond}},
                    1);
}
