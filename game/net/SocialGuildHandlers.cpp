// Answers to the guild commands. Each ends the wait of the screen that sent its command.
#include <memory>
#include <optional>

#include "app/GameGlobal.h"
#include "net/DeckPlaces.h"
#include "net/Handlers.h"
#include "net/MessageTable.h"
#include "net/SocketClient.h"
#include "wire/messages/Social.h"

namespace {

namespace In = wire::msg::in;

GameGlobal* global() { return GameGlobal::getInstance(); }

// Keeps the code of a guild answer (a refused body counts as failed) and sets the success
// flag to match; whether the answer carries a result to take.
template <typename Answer>
bool settle(const std::optional<Answer>& answer) {
  // Runs even when there is no answer, so societyCode and isSuccess always describe the latest
  // guild answer and not an earlier one.
  global()->societyCode = answer ? answer->code : In::ClanState::kFailed;
  SocketClient::getInstance()->isSuccess = global()->societyCode == 0;
  return answer && answer->code == 0;
}

void SocietyList(const std::optional<In::ClanList>& list) {
  if (settle(list)) {
    std::vector<DataSociety>& guilds = global()->societyList;
    // Cleared only after a successful answer; a failed one leaves the previous list in place.
    guilds.clear();
    for (const wire::msg::ClanEntry& entry : list->clans) {
      DataSociety guild = DataSociety::newSociety();
      guild.setSocietyID(entry.guildId);
      guild.setSLevel(entry.level);
      guild.setSMnumbers(entry.members);
      guild.setSCups(entry.cups);
      guild.setSName(entry.name);
      guild.setSFID(entry.frame);
      guild.setSTID(entry.texture);
      guild.setSAuto(entry.autoJoin != 0);
      guilds.push_back(std::move(guild));
    }
  }
  // Raised after the list is stored, and for failed answers too, so the waiting screen is released
  // either way.
  SocketClient::getInstance()->hasResponse = true;
}

void SelfSociety(const std::optional<In::ClanState>& state) {
  // The result is ignored on purpose: a state with a non-zero code still updates the guild below,
  // and only a body that could not be read changes nothing there.
  settle(state);
  if (state) {
    // The server's word on the player's guild, whatever became of the command.
    DataSociety guild = DataSociety::newSociety();
    DataUser& self = *global()->selfUser;
    self.setSocietyID(state->guildId);
    // Stays 0 unless the member list below contains the player.
    self.setSocietyJob(0);
    // With guild id 0 the fresh, unfilled guild replaces selfSociety, which drops the old guild's
    // members.
    if (state->guildId != 0) {
      guild.setSocietyID(state->guildId);
      guild.setSLevel(state->level);
      guild.setSCups(state->cups);
      guild.setSName(state->name);
      guild.setSFID(state->frame);
      guild.setSTID(state->texture);
      guild.setSAuto(state->autoJoin != 0);
      guild.setSBoard(state->notice);
      for (const wire::msg::ClanMember& m : state->members) {
        auto member = std::make_unique<DataUser>();
        member->setUserID(m.userId);
        member->setUserName(m.name);
        member->setHornor(m.cups);
        member->setLevel(GameGlobal::ExpToLevel(m.exp));
        member->setSocietyID(state->guildId);
        member->setSocietyJob(m.job);
        if (m.userId == self.getUserID()) self.setSocietyJob(m.job);
        guild.members.push_back(std::move(member));
      }
      // Counted from the members received, after the loop has added them all.
      guild.setSMnumbers(static_cast<int>(guild.members.size()));
    }
    *global()->selfSociety = std::move(guild);
  }
  SocketClient::getInstance()->hasResponse = true;
}

// The card is attached to a member already held in selfSociety, so a SelfSociety answer must have
// filled that list first. A card for an unknown user id changes no member.
void MunberCard(const std::optional<In::MemberCard>& card) {
  if (settle(card)) {
    for (const std::unique_ptr<DataUser>& member : global()->selfSociety->members) {
      if (member && member->getUserID() == card->userId) {
        member->groups = groupsAt(card->groups);
        break;
      }
    }
  }
  SocketClient::getInstance()->hasResponse = true;
}

}  // namespace

void addSocialGuildHandlers(MessageTable& table) {
  // These use on() and not answer(), which would discard a body with a non-zero code; settle could
  // then no longer keep that code, nor SelfSociety take the state sent with it.
  table.on<In::ClanList>(SocietyList);
  table.on<In::ClanState>(SelfSociety);
  table.on<In::MemberCard>(MunberCard);
}
