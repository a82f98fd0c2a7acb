// Answers of the mail box, the battle records and the ranking decoded into GameGlobal, built as
// the server sends them; refused and short bodies keep what the screens show.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "ReceivedPacket.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "net/SocketClient.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;

// Hands decoded-style answers straight to received::dispatch, with no socket, then compares
// GameGlobal and the client's two flags with what the screens should find. hasResponse tells that
// the wait is over and isSuccess that the answer was accepted, so the tests check them apart. The
// mail, rank, replay and slate lists live in the GameGlobal singleton, which each test gets new
// from SetUp and gives up in TearDown. Refusals are tried after a good answer or a planted entry,
// so that lost data would show.
class SocialHandlersTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    // The search path has to be known before readSlates runs; the deck test relies on that table
    // to tell slate ids 7 and 2 from 9999.
    eng::Files::instance().addSearchPath(KORVEL_ASSETS);
    g = GameGlobal::getInstance();
    g->readSlates();
    // A battle record's answer carries no id or name for the player's own side, so these two
    // values come back as the left side there.
    g->selfUser->setUserID(25);
    g->selfUser->setUserName("Me");
  }
  void TearDown() override {
    SocketClient::destroyInstance();
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
  }
  static SocketClient* client() { return SocketClient::getInstance(); }
  // Dispatches the answer with the flags lowered; whether it raised the waiting flag.
  template <wire::msg::Message M>
  static bool answered(const M& message) {
    // Both flags are lowered first, so a raised one can only come from this dispatch and not from
    // an earlier answer.
    client()->hasResponse = false;
    client()->isSuccess = false;
    received::dispatch(message);
    return client()->hasResponse;
  }
  // Only the id and name are set; the read, take and text values stay at their defaults, which the
  // snapshots print as 0, 0 and nothing.
  void oneMail(int id) {
    auto mail = std::make_unique<DataMail>();
    mail->setMailID(id);
    mail->setMailName("before");
    g->mailList.push_back(std::move(mail));
  }
  // What the mail list holds, as text.
  std::string mails() const {
    std::ostringstream s;
    for (const auto& m : g->mailList) {
      s << m->getMailID() << ' ' << m->getMailName() << " read " << m->getMailRead() << " take "
        << m->getMailTake() << " text " << m->getMailText() << " |";
      // Rewards are printed in stored order, so comparing the text checks their order as well as
      // their amounts.
      for (const auto& [kind, amount] : m->rewards) s << ' ' << kind << '=' << amount;
      s << ';';
    }
    return s.str();
  }
  static std::vector<std::string> rankNames(const std::vector<DataRank>& rows) {
    std::vector<std::string> out;
    for (const DataRank& r : rows) {
      out.push_back(std::to_string(r.getRank()) + ":" + r.getRankPlayerName() + ":" +
                    std::to_string(r.getRankPlayerHornor()));
    }
    return out;
  }
  GameGlobal* g = nullptr;
};

TEST_F(SocialHandlersTest, TheMailListIsReplacedAndARefusedOneKeepsTheOld) {
  oneMail(7);
  // Success with no mails must still empty the list: mail 7 goes.
  EXPECT_TRUE(answered(in::GetMail{}));  // count 0
  EXPECT_TRUE(client()->isSuccess);
  EXPECT_TRUE(g->mailList.empty());

  EXPECT_TRUE(answered(in::GetMail{.mails = {{3, "A#*#B", 0, 1}, {4, "New", 86400, 0}}}));
  ASSERT_EQ(g->mailList.size(), 2u);
  EXPECT_EQ(g->mailList[0]->getMailID(), 3);
  EXPECT_EQ(g->mailList[0]->getMailName(), "A#*#B");  // kept as sent; the rows show spaces
  EXPECT_TRUE(g->mailList[0]->getMailRead());
  EXPECT_FALSE(g->mailList[1]->getMailRead());
  // The expected text comes from the same converter, so this fixes that the mail's 86400 reaches
  // it, not how a date is written.
  EXPECT_EQ(g->mailList[1]->getMailDate(), CEncodeDecode::timeToString(86400));
  EXPECT_TRUE(g->mailList[1]->rewards.empty());

  const std::string before = mails();
  EXPECT_TRUE(answered(in::GetMail{.code = 5}));
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_EQ(mails(), before);
}

TEST_F(SocialHandlersTest, AnOpenedMailGetsItsTextClaimFlagAndAttachmentsInShowingOrder) {
  // Two mails are planted so that the answer has to find its mail by id: 8 is the second, and 7
  // must stay untouched.
  oneMail(7);
  oneMail(8);
  // Kinds 5 ran, 6 (unknown, skipped), 2 gold: shown gold first, then the ran tickets.
  EXPECT_TRUE(answered(in::GetMailInfo{
      .mailId = 8, .taken = 1, .attachments = {{5, 2}, {6, 99}, {2, 10}}, .text = "Hello"}));
  // The take value 1 comes from the answer, while read stays 0: the details of a mail do not mark
  // it as read.
  EXPECT_EQ(mails(),
            "7 before read 0 take 0 text  |;8 before read 0 take 1 text Hello | gold=10 suiji=2;");

  // A mail the list does not hold changes nothing, and the wait still ends.
  const std::string before = mails();
  // isSuccess follows the answer's code, not whether the mail was found.
  EXPECT_TRUE(answered(in::GetMailInfo{.mailId = 99, .attachments = {{2, 5}}, .text = "x"}));
  EXPECT_TRUE(client()->isSuccess);
  EXPECT_EQ(mails(), before);
  EXPECT_TRUE(answered(in::GetMailInfo{.code = 1}));
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_EQ(mails(), before);

  EXPECT_TRUE(answered(in::GetMailGift{{2}}));
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_TRUE(answered(in::GetMailGift{{0}}));
  EXPECT_TRUE(client()->isSuccess);
}

TEST_F(SocialHandlersTest, RankingPagesAreNumberedFromThePageAskedAndStepBackPastTheLast) {
  struct Case {
    const char* what;
    // The page set before the answer arrives; the handler numbers the rows from it, as the answer
    // has no page of its own.
    int listPage;
    in::GetRanking answer;
    int pageAfter;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"page 3",
       3,
       {.ownRank = 4, .total = 25, .rows = {{1, 90, "a"}, {2, 80, "b"}}},
       3,
       {"21:a:90", "22:b:80"}},
      // Twenty players: page 3 asked, no rows, back on page 2.
      {"past the last full page", 3, {.ownRank = 4, .total = 20}, 2, {}},
      // Nobody ranked: the first page stays the first.
      {"an empty ranking", 1, {.total = 0}, 1, {}},
  };
  // With ten rows a page, page 3 starts at (3 - 1) * 10 + 1 = 21, so its two rows become 21 and
  // 22.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g->listPage = c.listPage;
    // Three blank rows are planted, so an empty result proves that the old page was cleared and
    // not just left unfilled.
    g->rankList.assign(3, DataRank());
    EXPECT_TRUE(answered(c.answer));
    EXPECT_EQ(g->listPage, c.pageAfter);
    EXPECT_EQ(rankNames(g->rankList), c.rows);
    EXPECT_EQ(g->selfRank.getRank(), c.answer.ownRank);
  }
  // A refused page keeps everything (its result is not a success code: the flag stays).
  g->listPage = 2;
  // Raised by hand and dispatched directly, because answered() would lower the flag and hide that
  // a refused ranking leaves it alone.
  client()->isSuccess = true;
  received::dispatch(in::GetRanking{.code = 1});
  EXPECT_EQ(g->listPage, 2);
  EXPECT_TRUE(g->rankList.empty());
  EXPECT_TRUE(client()->isSuccess);
}

TEST_F(SocialHandlersTest, BattleRecordsPutThePlayerOnTheLeftAndARefusedListKeepsTheOld) {
  const in::GetReplay answer{.replays = {{.replayId = 4,
                                          .result = 1,
                                          .groundCount = 51,
                                          .time = 86400,
                                          .cups = 1200,
                                          .exp = 650,
                                          .rightId = 31,
                                          .rightCups = 2500,
                                          .rightExp = 0,
                                          .rightName = "Rival"}}};
  EXPECT_TRUE(answered(answer));
  ASSERT_EQ(g->replayList.size(), 1u);
  const DataReplay& r = g->replayList[0];
  EXPECT_EQ(r.getReplayID(), 4);
  EXPECT_EQ(r.getResult(), 1);
  EXPECT_EQ(r.getGroudCount(), 51);
  EXPECT_EQ(r.getTimeDate(), CEncodeDecode::timeToString(86400));
  EXPECT_EQ(r.getTimeSecond(), "");
  EXPECT_EQ(r.getLeftUID(), 25);
  EXPECT_EQ(r.getLeftName(), "Me");
  EXPECT_EQ(r.getLeftCup(), 1200);
  // The answer sends experience, not levels; 650 must pass through ExpToLevel, and the rival's 0
  // gives level 1 below.
  EXPECT_EQ(r.getLeftLevel(), GameGlobal::ExpToLevel(650));
  EXPECT_EQ(r.getRightUID(), 31);
  EXPECT_EQ(r.getRightName(), "Rival");
  EXPECT_EQ(r.getRightCup(), 2500);
  EXPECT_EQ(r.getRightLevel(), 1);

  EXPECT_TRUE(answered(in::GetReplay{.code = 1}));
  ASSERT_EQ(g->replayList.size(), 1u);
  EXPECT_EQ(g->replayList[0].getRightName(), "Rival");
}

TEST_F(SocialHandlersTest, TheOpponentsDeckIsRefilledNotAppended) {
  const in::SingleReplay deck{.slates = {{7, 0, 3}, {9999, 1, 1}, {2, 3, 8}}};
  // The same deck is sent twice: appending would leave four slates after the second pass instead
  // of two.
  for (int time = 0; time < 2; ++time) {
    EXPECT_TRUE(answered(deck));
    ASSERT_EQ(g->currentReplay.rightSlates.size(), 2u);  // the id outside the table left out
  }
  // Slate 9999 sat between the two good ones, so slate 2 moves up to index 1 and keeps its own row
  // 3 and column 8.
  const DataSlate& last = g->currentReplay.rightSlates[1];
  EXPECT_EQ(last.getSlateID(), 2);
  EXPECT_EQ(last.getPosRow(), 3);
  EXPECT_EQ(last.getPosColumn(), 8);
  EXPECT_TRUE(answered(in::SingleReplay{.code = 1}));
  EXPECT_FALSE(client()->isSuccess);
  EXPECT_EQ(g->currentReplay.rightSlates.size(), 2u);
}

TEST_F(SocialHandlersTest, EveryShortBodyIsRefusedKeepsTheListsAndEndsTheWait) {
  // Mail 8 has to be in the list, or a cut GetMailInfo for it would change nothing even if it were
  // half applied.
  oneMail(8);
  g->listPage = 2;
  const received::Bytes cases[] = {
      received::bytesOf(in::GetMail{.mails = {{3, "T", 5, 1}}}),
      received::bytesOf(in::GetMailInfo{.mailId = 8, .attachments = {{2, 10}}, .text = "x"}),
      received::bytesOf(in::GetReplay{.replays = {{.replayId = 1, .rightName = "R"}}}),
      received::bytesOf(in::SingleReplay{.slates = {{7, 0, 3}}}),
      received::bytesOf(in::GetRanking{.total = 10, .rows = {{1, 5, "a"}}}),
  };
  for (const received::Bytes& whole : cases) {
    // Cuts keep at least the first four bytes and stop one byte short of the whole, so every
    // length tried here lacks some of the body.
    for (std::size_t n = 4; n < whole.size(); ++n) {
      SCOPED_TRACE(n);
      const std::string before = mails();
      client()->hasResponse = false;
      received::dispatch(received::Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
      EXPECT_TRUE(client()->hasResponse);
      EXPECT_EQ(mails(), before);
      // These lists start empty and no whole answer is dispatched here, so a single row would mean
      // that part of a cut body was stored before the rest was checked.
      EXPECT_TRUE(g->replayList.empty());
      EXPECT_TRUE(g->currentReplay.rightSlates.empty());
      EXPECT_TRUE(g->rankList.empty());
      EXPECT_EQ(g->listPage, 2);
    }
  }
}

}  // namespace
