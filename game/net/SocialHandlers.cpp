// Answers about mail, friends, replays and the ranking.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "net/DeckPlaces.h"
#include "net/Handlers.h"
#include "net/MessageTable.h"
#include "net/SocketClient.h"
#include "wire/TimeText.h"
#include "wire/messages/Social.h"

namespace {

namespace In = wire::msg::in;

// A gold gift to someone who is not (or no longer) a friend.
constexpr std::int16_t kNotFriendsCode = 4;
constexpr int kNotFriendsFontSize = 50;
constexpr const char* kNotFriendsText = "对方不是你的好友";

// A player of the friend lists or the search, with the level of that experience.
std::unique_ptr<DataUser> playerOf(std::int32_t id, std::int32_t exp, std::int32_t cups,
                                   const std::string& name) {
  auto user = std::make_unique<DataUser>();
  user->setUserID(id);
  user->setLevel(GameGlobal::ExpToLevel(exp));
  user->setHornor(cups);
  user->setUserName(name);
  return user;
}

SocketClient* client() { return SocketClient::getInstance(); }
GameGlobal* global() { return GameGlobal::getInstance(); }

// Rows of a ranking page.
constexpr int kRankPageRows = 10;

// The mail attachment kinds of 4004.
enum MailKind : std::int16_t { kDiamond = 1, kGold = 2, kJin = 3, kYin = 4, kRan = 5 };

void setAttachment(DataMail& mail, const wire::msg::MailAttachment& attachment) {
  switch (attachment.kind) {
    case kDiamond:
      return mail.setMailDiamond(attachment.amount);
    case kGold:
      return mail.setMailGold(attachment.amount);
    case kJin:
      return mail.setMailJin(attachment.amount);
    case kYin:
      return mail.setMailYin(attachment.amount);
    case kRan:
      return mail.setMailRan(attachment.amount);
    default:
      // A kind this game does not know is shown as nothing.
      return;
  }
}

void GetMail(const std::optional<In::GetMail>& answer) {
  if (answer) {
    std::vector<std::unique_ptr<DataMail>> mails;
    for (const wire::msg::MailEntry& entry : answer->mails) {
      auto mail = std::make_unique<DataMail>();
      mail->setMailID(entry.mailId);
      mail->setMailName(entry.title);
      mail->setMailDate(wire::timeToString(entry.time));
      mail->setMailRead(entry.wasRead != 0);
      mails.push_back(std::move(mail));
    }
    global()->mailList = std::move(mails);
  }
  client()->hasResponse = true;
}

void GetMailInfo(const std::optional<In::GetMailInfo>& answer) {
  if (answer) {
    std::vector<std::unique_ptr<DataMail>>& mails = global()->mailList;
    auto found = std::find_if(mails.begin(), mails.end(), [&](const auto& mail) {
      return mail->getMailID() == answer->mailId;
    });
    if (found != mails.end()) {
      DataMail& mail = **found;
      for (const wire::msg::MailAttachment& attachment : answer->attachments) {
        setAttachment(mail, attachment);
      }
      mail.setMailText(answer->text);
      mail.setMailTake(answer->taken != 0);
      mail.checkReward();
    }
  }
  client()->hasResponse = true;
}

void GetMailGift(const std::optional<In::GetMailGift>&) { client()->hasResponse = true; }

void FindFriend(const std::optional<In::FindFriend>& found) {
  GameGlobal* g = GameGlobal::getInstance();
  g->findList.clear();
  if (found) {
    g->findList.push_back(playerOf(found->userId, found->exp, found->cups, found->name));
  }
  SocketClient::getInstance()->hasResponse = true;
}

void AddFriend(const std::optional<In::AddFriend>&) {
  // Nobody waits for it: the screen said the request went out when it sent it.
}

void LoadFriend(const std::optional<In::LoadFriend>& lists) {
  if (lists) {
    GameGlobal* g = GameGlobal::getInstance();
    std::vector<std::unique_ptr<DataUser>>& list =
        lists->isFriendList() ? g->friendList : g->waitingList;
    list.clear();
    for (const wire::msg::FriendEntry& entry : lists->friends) {
      std::unique_ptr<DataUser> user = playerOf(entry.userId, entry.exp, entry.cups, entry.name);
      user->setSend(entry.sent);
      user->setReceive(entry.toCollect);
      list.push_back(std::move(user));
    }
  }
  SocketClient::getInstance()->hasResponse = true;
}

void NewFriendPush(const std::optional<In::NewFriendPush>& answer) {
  if (answer) GameGlobal::getInstance()->friendDot = true;
}

void RecvGold(const std::optional<In::RecvGold>& gold) {
  answerAccepted(gold && gold->code == 0);
  if (gold && gold->code == kNotFriendsCode) {
    GameGlobal::getInstance()->PopUpText(kNotFriendsFontSize,
                                         eng::Vec2(game::kCentreX, game::kCentreY),
                                         eng::Color3B::WHITE, kNotFriendsText);
  }
  SocketClient::getInstance()->hasResponse = true;
}

void DeleteFriend(const std::optional<In::DeleteFriend>&) {
  // The screen took the friend off its list when it asked.
}

void FriendPacket(const std::optional<In::FriendPacket>& deck) {
  // The code is not looked at: the deck is what counts.
  if (deck) {
    GameGlobal* g = GameGlobal::getInstance();
    auto known = std::find_if(g->friendList.begin(), g->friendList.end(),
                              [&](const auto& user) { return user->getUserID() == deck->userId; });
    // The groups are replaced, so looking at one friend twice does not show each slate twice.
    if (known != g->friendList.end()) (*known)->groups = groupsAt(deck->groups);
  }
  SocketClient::getInstance()->hasResponse = true;
}

void GetReplay(const std::optional<In::GetReplay>& answer) {
  // A bare result: a refused list keeps the records of the last one.
  if (answer && answer->code == 0) {
    const DataUser& self = *global()->selfUser;
    std::vector<DataReplay> replays;
    for (const wire::msg::ReplayEntry& entry : answer->replays) {
      DataReplay replay;
      replay.setReplayID(entry.replayId);
      replay.setResult(entry.result);
      replay.setGroudCount(entry.groundCount);
      replay.setTimeDate(wire::timeToString(entry.time));
      replay.setLeftUID(self.getUserID());
      replay.setLeftName(self.getUserName());
      replay.setLeftCup(entry.cups);
      replay.setLeftLevel(GameGlobal::ExpToLevel(entry.exp));
      replay.setRightUID(entry.rightId);
      replay.setRightName(entry.rightName);
      replay.setRightCup(entry.rightCups);
      replay.setRightLevel(GameGlobal::ExpToLevel(entry.rightExp));
      replays.push_back(std::move(replay));
    }
    global()->replayList = std::move(replays);
  }
  client()->hasResponse = true;
}

void SingleReplay(const std::optional<In::SingleReplay>& answer) {
  if (answer) {
    global()->currentReplay.rightSlates = slatesAt(answer->slates);
  }
  client()->hasResponse = true;
}

void getRanking(const std::optional<In::GetRanking>& answer) {
  // A bare result: a refused page keeps the rows on screen.
  if (answer && answer->code == 0) {
    GameGlobal* g = global();
    g->selfRank.setRank(answer->ownRank);
    // Asked for the page after the last full one: back to the last page that has rows (never
    // before the first).
    if (g->listPage > 1 && answer->total == (g->listPage - 1) * kRankPageRows) --g->listPage;
    std::vector<DataRank> rows;
    for (const wire::msg::RankEntry& entry : answer->rows) {
      DataRank row;
      row.setRank((g->listPage - 1) * kRankPageRows + static_cast<int>(rows.size()) + 1);
      row.setRankPlayerHornor(entry.cups);
      row.setRankPlayerName(entry.name);
      rows.push_back(std::move(row));
    }
    g->rankList = std::move(rows);
  }
  client()->hasResponse = true;
}

}  // namespace

void addSocialHandlers(MessageTable& table) {
  table.answer<In::GetMail>(GetMail);
  table.answer<In::GetMailInfo>(GetMailInfo);
  table.answer<In::GetMailGift>(GetMailGift);
  table.answer<In::FindFriend>(FindFriend);
  table.on<In::AddFriend>(AddFriend);
  table.answer<In::LoadFriend>(LoadFriend);
  table.on<In::NewFriendPush>(NewFriendPush);
  table.on<In::RecvGold>(RecvGold);
  table.answer<In::DeleteFriend>(DeleteFriend);
  table.on<In::FriendPacket>(FriendPacket);
  table.on<In::GetReplay>(GetReplay);
  table.answer<In::SingleReplay>(SingleReplay);
  table.on<In::GetRanking>(getRanking);
}
