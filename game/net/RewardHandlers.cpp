// Answers about chests, draws, achievements, activities and the shop.
#include <cstddef>
#include <cstdint>
#include <memory>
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

void CEncodeDecode::GetAchieve() {
  // Rows beyond the client's table are left unread, client rows beyond the server's unchanged.
  if (const std::optional<wire::msg::in::GetAchieve> answer =
          codeCheck<wire::msg::in::GetAchieve>()) {
    std::vector<std::unique_ptr<DataHonor>>& list = GameGlobal::getInstance()->achievementList;
    for (std::size_t i = 0; i < list.size() && i < answer->rows.size(); ++i) {
      list[i]->setCurrentStage(answer->rows[i].stage);
      list[i]->setCurrentCount(answer->rows[i].count);
    }
  }
  SocketClient::getInstance()->hasResponse = true;
}

void CEncodeDecode::GetDailyAchieve() {
  // The rows follow whatever the code; the achievements' answer that is asked for next raises
  // the flag, so a screen waiting for both lists is released when both are fresh.
  const std::optional<wire::msg::in::GetDailyAchieve> answer =
      decodeBody<wire::msg::in::GetDailyAchieve>();
  setSuccess(answer && answer->code == 0);
  if (answer) {
    std::vector<std::unique_ptr<DataHonor>>& list = GameGlobal::getInstance()->dailyTaskList;
    for (std::size_t i = 0; i < list.size() && i < answer->rows.size(); ++i) {
      list[i]->setHonorFinish(answer->rows[i].status > 1);
      list[i]->setCurrentCount(answer->rows[i].count);
    }
  }
  SocketClient::getInstance()->getHonorData();
}

void CEncodeDecode::AchieveReward() {
  // The achievements asked for again raise the flag.
  codeCheck<wire::msg::in::AchieveReward>();
  SocketClient::getInstance()->getHonorData();
}

void CEncodeDecode::DailyReward() {
  codeCheck<wire::msg::in::DailyReward>();
  SocketClient::getInstance()->hasResponse = true;
}
void CEncodeDecode::GetActivity() {
  // A refused answer leaves the values of the last one.
  if (const std::optional<wire::msg::in::GetActivity> answer =
          codeCheck<wire::msg::in::GetActivity>()) {
    std::vector<short>& values = GameGlobal::getInstance()->activityValues;
    values.assign(answer->values.begin(), answer->values.end());
  }
  SocketClient::getInstance()->hasResponse = true;
}

void CEncodeDecode::GetSingleActivity() {
  codeCheck<wire::msg::in::GetSingleActivity>();
  SocketClient::getInstance()->hasResponse = true;
}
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
