// Answers about chests, draws, achievements, activities and the shop.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/GameGlobal.h"
#include "eng/Clock.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"

void CEncodeDecode::getTreasure() {
  GameGlobal* g = GameGlobal::getInstance();
  g->newSlates.clear();
  // The five chest answers share one layout.
  const std::optional<wire::msg::ChestState> state = codeCheck<wire::msg::ChestState>();
  if (state) {
    std::vector<DataBox> boxes;
    for (std::size_t i = 0; i < state->slots.size(); ++i) {
      const wire::msg::ChestSlot& slot = state->slots[i];
      DataBox box;
      if (slot.type != 0) {
        box.setIndex(static_cast<int>(i) + 1);
        box.setType(slot.type);
        if (slot.unlockEnd != 0) {
          box.setTime(static_cast<float>(slot.unlockEnd - eng::Clock::now()));
          box.setActive(1);
        }
      }
      boxes.push_back(box);
    }
    g->boxList = std::move(boxes);
    g->smallChestProgress = state->smallProgress;
    g->goldChestProgress = state->goldProgress;
  }
  SocketClient::getInstance()->hasResponse = true;
}

void CEncodeDecode::DrawCard() {
  GameGlobal* g = GameGlobal::getInstance();
  // Emptied first, so a refused draw shows the card display's error text.
  g->newSlates.clear();
  if (const std::optional<wire::msg::in::DrawCard> draw = codeCheck<wire::msg::in::DrawCard>()) {
    // A slate drawn twice in one answer is new the first time and owned the second.
    for (std::int16_t index : draw->cardIndexes) g->receiveSlate(index);
  }
  SocketClient::getInstance()->hasResponse = true;
}
void CEncodeDecode::GetAchieve() {}
void CEncodeDecode::GetDailyAchieve() {}
void CEncodeDecode::AchieveReward() {}
void CEncodeDecode::DailyReward() {}
void CEncodeDecode::GetActivity() {}
void CEncodeDecode::GetSingleActivity() {}
void CEncodeDecode::Recharge() {
  // The amount was stored when the order was asked for.
  if (const std::optional<wire::msg::in::Recharge> order = codeCheck<wire::msg::in::Recharge>()) {
    SDKinfo& sdkOrder = GameGlobal::getInstance()->sdkOrder;
    sdkOrder.callbackInfo = order->callbackInfo;
    sdkOrder.cpOrderId = order->orderId;
    sdkOrder.sign = order->sign;
  }
  SocketClient::getInstance()->hasResponse = true;
}

void CEncodeDecode::RechargeFinish() {
  if (const std::optional<wire::msg::in::RechargeFinish> credit =
          codeCheck<wire::msg::in::RechargeFinish>()) {
    GameGlobal* g = GameGlobal::getInstance();
    g->changeMoney(1, credit->diamonds);
    g->rechargeState = credit->rechargeState;
  }
  SocketClient::getInstance()->hasResponse = true;
}

void CEncodeDecode::CDKEY() {
  codeCheck<wire::msg::in::CDKEY>();
  SocketClient::getInstance()->hasResponse = true;
}
void CEncodeDecode::GiftBag() {}
void CEncodeDecode::BuyGiftBag() {}
void CEncodeDecode::MonthlyVIP() {}
