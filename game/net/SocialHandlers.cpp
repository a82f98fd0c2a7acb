// Answers about mail, friends, replays and the ranking.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/GameGlobal.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/messages/Social.h"

namespace {

namespace In = wire::msg::in;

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

// Copies of the card-table rows of the deck's slates at their places; ids outside the table
// are left out.
std::vector<DataSlate> placedSlates(const std::vector<wire::DeckPlace>& places) {
  std::vector<DataSlate> slates;
  for (const wire::DeckPlace& place : places) {
    const DataSlate* row = global()->getSlateById(place.slateId);
    if (!row) continue;
    DataSlate copy = *row;
    copy.setPosRow(place.row);
    copy.setPosColumn(place.column);
    slates.push_back(copy);
  }
  return slates;
}

}  // namespace

void CEncodeDecode::GetMail() {
  if (const std::optional<In::GetMail> answer = codeCheck<In::GetMail>()) {
    std::vector<std::unique_ptr<DataMail>> mails;
    for (const wire::msg::MailEntry& entry : answer->mails) {
      auto mail = std::make_unique<DataMail>();
      mail->setMailID(entry.mailId);
      mail->setMailName(entry.title);
      mail->setMailDate(timeToString(entry.time));
      mail->setMailRead(entry.wasRead != 0);
      mails.push_back(std::move(mail));
    }
    global()->mailList = std::move(mails);
  }
  client()->hasResponse = true;
}

void CEncodeDecode::GetMailInfo() {
  if (const std::optional<In::GetMailInfo> answer = codeCheck<In::GetMailInfo>()) {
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

void CEncodeDecode::GetMailGift() {
  codeCheck<In::GetMailGift>();
  client()->hasResponse = true;
}

void CEncodeDecode::FindFriend() {}
void CEncodeDecode::AddFriend() {}
void CEncodeDecode::LoadFriend() {}
void CEncodeDecode::NewFriendPush() {}
void CEncodeDecode::RecvGold() {}
void CEncodeDecode::DeleteFriend() {}
void CEncodeDecode::FriendPacket() {}

void CEncodeDecode::GetReplay() {
  // A bare result: a refused list keeps the records of the last one.
  const std::optional<In::GetReplay> answer = decodeBody<In::GetReplay>();
  if (answer && answer->code == 0) {
    const DataUser& self = *global()->selfUser;
    std::vector<DataReplay> replays;
    for (const wire::msg::ReplayEntry& entry : answer->replays) {
      DataReplay replay;
      replay.setReplayID(entry.replayId);
      replay.setResult(entry.result);
      replay.setGroudCount(entry.groundCount);
      replay.setTimeDate(timeToString(entry.time));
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

void CEncodeDecode::SingleReplay() {
  if (const std::optional<In::SingleReplay> answer = codeCheck<In::SingleReplay>()) {
    global()->currentReplay.rightSlates = placedSlates(answer->slates);
  }
  client()->hasResponse = true;
}

void CEncodeDecode::getRanking() {
  // A bare result: a refused page keeps the rows on screen.
  const std::optional<In::GetRanking> answer = decodeBody<In::GetRanking>();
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
