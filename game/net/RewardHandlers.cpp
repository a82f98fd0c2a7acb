// Answers about chests, draws, achievements, activities and the shop.
#include "app/GameGlobal.h"
#include "eng/Clock.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"

void CEncodeDecode::getTreasure() {
  GameGlobal* g = GameGlobal::getInstance();
  g->newSlates.clear();
  if (codeCheck() == 0) {
    short small = getShortFromMsg();
    short gold = getShortFromMsg();
    std::vector<DataBox> boxes;
    for (int slot = 1; slot <= 3; ++slot) {
      short type = getShortFromMsg();
      int unlockEnd = getIntFromMsg();
      getShortFromMsg();
      DataBox box;
      if (type != 0) {
        box.setIndex(slot);
        box.setType(type);
        if (unlockEnd != 0) {
          box.setTime(static_cast<float>(unlockEnd - eng::Clock::now()));
          box.setActive(1);
        }
      }
      boxes.push_back(box);
    }
    if (bodyComplete()) {
      g->boxList = std::move(boxes);
      g->smallChestProgress = small;
      g->goldChestProgress = gold;
    } else {
      refuseShort();
    }
  }
  SocketClient::getInstance()->hasResponse = true;
}

void CEncodeDecode::DrawCard() {}
void CEncodeDecode::GetAchieve() {}
void CEncodeDecode::GetDailyAchieve() {}
void CEncodeDecode::AchieveReward() {}
void CEncodeDecode::DailyReward() {}
void CEncodeDecode::GetActivity() {}
void CEncodeDecode::GetSingleActivity() {}
void CEncodeDecode::Recharge() {}
void CEncodeDecode::RechargeFinish() {}
void CEncodeDecode::CDKEY() {}
void CEncodeDecode::GiftBag() {}
void CEncodeDecode::BuyGiftBag() {}
void CEncodeDecode::MonthlyVIP() {}
