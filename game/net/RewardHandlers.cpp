// Answers about chests, draws, achievements, activities and the shop.
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/GameGlobal.h"
#include "eng/Clock.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/messages/Reward.h"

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

void CEncodeDecode::DrawCard() {}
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
void CEncodeDecode::GetActivity() {}
void CEncodeDecode::GetSingleActivity() {}
void CEncodeDecode::Recharge() {}
void CEncodeDecode::RechargeFinish() {}
void CEncodeDecode::CDKEY() {}
void CEncodeDecode::GiftBag() {}
void CEncodeDecode::BuyGiftBag() {}
void CEncodeDecode::MonthlyVIP() {}
