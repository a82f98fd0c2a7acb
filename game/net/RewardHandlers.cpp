// Answers about chests, draws, achievements, activities and the shop.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/GameGlobal.h"
#include "eng/Clock.h"
#include "net/Handlers.h"
#include "net/MessageTable.h"
#include "net/SocketClient.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"

namespace {

void getTreasure(const std::optional<wire::msg::ChestState>& state) {
  GameGlobal* g = GameGlobal::getInstance();
  g->newSlates.clear();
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

void DrawCard(const std::optional<wire::msg::in::DrawCard>& draw) {
  GameGlobal* g = GameGlobal::getInstance();
  // Emptied first, so a refused draw shows the card display's error text.
  g->newSlates.clear();
  if (draw) {
    // A slate drawn twice in one answer is new the first time and owned the second.
    for (std::int16_t index : draw->cardIndexes) g->receiveSlate(index);
  }
  SocketClient::getInstance()->hasResponse = true;
}

void GetAchieve(const std::optional<wire::msg::in::GetAchieve>& answer) {
  // Rows beyond the client's table are left unread, client rows beyond the server's unchanged.
  if (answer) {
    std::vector<std::unique_ptr<DataHonor>>& list = GameGlobal::getInstance()->achievementList;
    for (std::size_t i = 0; i < list.size() && i < answer->rows.size(); ++i) {
      list[i]->setCurrentStage(answer->rows[i].stage);
      list[i]->setCurrentCount(answer->rows[i].count);
    }
  }
  SocketClient::getInstance()->hasResponse = true;
}

void GetDailyAchieve(const std::optional<wire::msg::in::GetDailyAchieve>& answer) {
  // The rows follow whatever the code; the achievements' answer that is asked for next raises
  // the flag, so a screen waiting for both lists is released when both are fresh.
  answerAccepted(answer && answer->code == 0);
  if (answer) {
    std::vector<std::unique_ptr<DataHonor>>& list = GameGlobal::getInstance()->dailyTaskList;
    for (std::size_t i = 0; i < list.size() && i < answer->rows.size(); ++i) {
      list[i]->setHonorFinish(answer->rows[i].status > 1);
      list[i]->setCurrentCount(answer->rows[i].count);
    }
  }
  SocketClient::getInstance()->getHonorData();
}

void AchieveReward(const std::optional<wire::msg::in::AchieveReward>&) {
  // The achievements asked for again raise the flag.
  SocketClient::getInstance()->getHonorData();
}

void DailyReward(const std::optional<wire::msg::in::DailyReward>&) {
  SocketClient::getInstance()->hasResponse = true;
}

void GetActivity(const std::optional<wire::msg::in::GetActivity>& answer) {
  // A refused answer leaves the values of the last one.
  if (answer) {
    std::vector<short>& values = GameGlobal::getInstance()->activityValues;
    values.assign(answer->values.begin(), answer->values.end());
  }
  SocketClient::getInstance()->hasResponse = true;
}

void GetSingleActivity(const std::optional<wire::msg::in::GetSingleActivity>&) {
  SocketClient::getInstance()->hasResponse = true;
}

void Recharge(const std::optional<wire::msg::in::Recharge>& order) {
  // The amount was stored when the order was asked for.
  if (order) {
    SDKinfo& sdkOrder = GameGlobal::getInstance()->sdkOrder;
    sdkOrder.callbackInfo = order->callbackInfo;
    sdkOrder.cpOrderId = order->orderId;
    sdkOrder.sign = order->sign;
  }
  SocketClient::getInstance()->hasResponse = true;
}

void RechargeFinish(const std::optional<wire::msg::in::RechargeFinish>& credit) {
  if (credit) {
    GameGlobal* g = GameGlobal::getInstance();
    g->changeMoney(1, credit->diamonds);
    g->rechargeState = credit->rechargeState;
  }
  SocketClient::getInstance()->hasResponse = true;
}

void CDKEY(const std::optional<wire::msg::in::CDKEY>&) {
  SocketClient::getInstance()->hasResponse = true;
}

}  // namespace

void addRewardHandlers(MessageTable& table) {
  // The five chest answers share one layout.
  for (const std::int32_t number :
       {wire::msg::in::Treasure::kNumber, wire::msg::in::TreasureGetBox::kNumber,
        wire::msg::in::TreasureOpenBox::kNumber, wire::msg::in::TreasureTimeUp::kNumber,
        wire::msg::in::TreasureFinishBox::kNumber}) {
    table.answer<wire::msg::ChestState>(number, getTreasure);
  }
  table.answer<wire::msg::in::DrawCard>(DrawCard);
  table.answer<wire::msg::in::GetAchieve>(GetAchieve);
  table.on<wire::msg::in::GetDailyAchieve>(GetDailyAchieve);
  table.answer<wire::msg::in::AchieveReward>(AchieveReward);
  table.answer<wire::msg::in::DailyReward>(DailyReward);
  table.answer<wire::msg::in::GetActivity>(GetActivity);
  table.answer<wire::msg::in::GetSingleActivity>(GetSingleActivity);
  table.answer<wire::msg::in::Recharge>(Recharge);
  table.answer<wire::msg::in::RechargeFinish>(RechargeFinish);
  table.answer<wire::msg::in::CDKEY>(CDKEY);
}
