// The mail box through a session: the welcome mail, opening, claiming once with the balances
// pushed, refusals, the admin command and the watch that tells online players of new mail.
#include "Mail.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <barrier>
#include <cstdio>
#include <span>
#include <thread>

#include "MailCommand.h"
#include "MailWatch.h"
#include "SessionFixture.h"
#include "wire/messages/Social.h"

namespace {

using namespace sessiontest;
using server::Currency;

// The helpers work at two levels: player and ask go through a client's session as a game client
// does, while sendMail and balance go straight to the store, so a test can compare what was pushed
// with what was written.
class MailTest : public SessionFixture {
 protected:
  // A named player on a connection of its own, everything pushed so far taken.
  std::int32_t player(Client& client, const char* account) {
    // The account name serves as the nickname too, so one string is enough to name a player.
    const std::int32_t id = signUp(client, account, account);
    EXPECT_GE(id, 1);
    return id;
  }
  // Feeds a request, then takes everything waiting on the link and decodes the first packet of
  // kind M. Other packets taken with it are lost, so a test that checks pushes or their order must
  // feed and take by itself. No value means no such packet came, or that it did not decode.
  template <wire::msg::Message M>
  std::optional<M> ask(Client& client, const auto& request, std::int32_t id) {
    EXPECT_TRUE(client.feed(request, id));
    for (const Packet& packet : client.link.take()) {
      if (testsupport::numberOf(packet) == M::kNumber) return wire::msg::decode<M>(packet);
    }
    return std::nullopt;
  }
  // A mail to one player: its id.
  std::optional<std::int64_t> sendMail(std::int32_t id, const server::NewMail& mail) {
    // The store takes a list of players. Here it is a span over the one id, so the only mail id is
    // at the front.
    std::optional<std::vector<std::int64_t>> ids = store->sendMail(std::span(&id, 1), mail);
    return ids ? std::optional<std::int64_t>(ids->front()) : std::nullopt;
  }
  std::int64_t balance(std::int32_t id, Currency currency) {
    // Loads the player anew on each call, so it sees what has been written and not what a packet
    // claimed. The id must belong to an existing player.
    return store->loadPlayer(id)->account.balances[static_cast<size_t>(currency)];
  }
};

TEST_P(MailTest, ANewPlayerFindsTheWelcomeMailOnceAndReadsIt) {
  auto client = connect();
  const std::int32_t id = player(*client, "alice");
  // Listing the box does not mark anything as read: wasRead is still 0 here and turns to 1 only
  // after the mail has been opened below.
  std::optional<in::GetMail> list = ask<in::GetMail>(*client, out::GetEmail{}, id);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->mails.size(), 1u);
  EXPECT_EQ(list->mails[0].title, server::economy::kWelcomeTitle);
  EXPECT_EQ(list->mails[0].wasRead, 0);

  // Opening returns the text and attachments and marks the mail read in the same step.
  std::optional<in::GetMailInfo> mail =
      ask<in::GetMailInfo>(*client, out::LoadMail{{list->mails[0].mailId}}, id);
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->code, 0);
  EXPECT_EQ(mail->mailId, list->mails[0].mailId);
  // Reading is not claiming: the attachments are shown but still to be had.
  EXPECT_EQ(mail->taken, 0);
  EXPECT_EQ(mail->text, server::economy::kWelcomeText);
  // Kinds 2 gold, 1 diamonds, 5 random tickets, in the order the mail holds them.
  EXPECT_EQ(mail->attachments,
            (std::vector<wire::msg::MailAttachment>{{2, server::economy::kWelcomeGold},
                                                    {1, server::economy::kWelcomeDiamond},
                                                    {5, server::economy::kWelcomeRanTickets}}));

  // Opened, it is read; a later login sends no mail dot and no second welcome.
  list = ask<in::GetMail>(*client, out::GetEmail{}, id);
  ASSERT_EQ(list->mails.size(), 1u);
  EXPECT_EQ(list->mails[0].wasRead, 1);
  auto again = connect();
  ASSERT_TRUE(again->logIn(sid("alice")));
  // The whole sequence is compared, so any extra packet, such as a mail dot, would fail it.
  EXPECT_EQ(again->link.takeNumbers(), (std::vector<std::int32_t>{in::kTokenLogin, in::kUserInfo,
                                                                  in::kAllCard, in::kCardPacket}));
  EXPECT_EQ(ask<in::GetMail>(*again, out::GetEmail{}, id)->mails.size(), 1u);
}

TEST_P(MailTest, AClaimPaysOnceWithLedgerRowsAndPushesTheBalances) {
  auto client = connect();
  const std::int32_t id = player(*client, "alice");
  // Mail ids are 32 bits wide in the messages but 64 in the store, hence the casts where a stored
  // id goes into a request.
  const std::int32_t mailId = ask<in::GetMail>(*client, out::GetEmail{}, id)->mails[0].mailId;
  // Taken before the claim, so the checks below measure what the mail adds, whatever the starter
  // kit gave.
  const std::int64_t gold = balance(id, Currency::kGold);
  const std::int64_t ran = balance(id, Currency::kRan);

  // Fed directly and not through ask, which would throw away the balance push that follows the
  // answer.
  ASSERT_TRUE(client->feed(out::MailReward{{mailId}}, id));
  std::vector<Packet> sent = client->link.take();
  // The order matters: first the answer to the claim, then the new balances.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(wire::msg::decode<in::GetMailGift>(sent[0])->code, code::kMailOk);
  std::optional<in::MoneyRefresh> money = wire::msg::decode<in::MoneyRefresh>(sent[1]);
  ASSERT_TRUE(money);
  EXPECT_EQ(money->gold, gold + server::economy::kWelcomeGold);
  EXPECT_EQ(money->ranCount, ran + server::economy::kWelcomeRanTickets);
  EXPECT_EQ(balance(id, Currency::kGold), gold + server::economy::kWelcomeGold);

  // The second claim is refused and pushes nothing; the mail shows as claimed.
  ASSERT_TRUE(client->feed(out::MailReward{{mailId}}, id));
  sent = client->link.take();
  // Only the refusal is sent. A balance push here would mean that the second claim had gone on to
  // the paying step.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(wire::msg::decode<in::GetMailGift>(sent[0])->code, code::kMailAlreadyClaimed);
  EXPECT_EQ(balance(id, Currency::kGold), gold + server::economy::kWelcomeGold);
  EXPECT_EQ(ask<in::GetMailInfo>(*client, out::LoadMail{{mailId}}, id)->taken, 1);
  int mailRows = 0;
  const std::vector<server::LedgerEntry> ledger = *store->ledger(id);
  for (const server::LedgerEntry& entry : ledger) {
    // Adds 1 for each row whose reason names this mail. The refused second claim must add none, so
    // a double payment would show as 6 and not 3.
    mailRows += entry.reason == "mail " + std::to_string(mailId);
  }
  EXPECT_EQ(mailRows, 3);  // gold, diamonds, tickets
}

TEST_P(MailTest, MailOfAnotherPlayerOrNoneIsRefusedAndChangesNothing) {
  auto alice = connect();
  auto bob = connect();
  // Both sign up through a session, so each already owns a welcome mail, and alice's can be tried
  // from bob's connection.
  const std::int32_t aliceId = player(*alice, "alice");
  const std::int32_t bobId = player(*bob, "bob");
  const std::int32_t aliceMail =
      ask<in::GetMail>(*alice, out::GetEmail{}, aliceId)->mails[0].mailId;
  const std::int64_t bobGold = balance(bobId, Currency::kGold);
  // An empty attachment list: the mail is bob's own and can be read, but a claim finds nothing to
  // pay.
  const std::int64_t plain = *sendMail(bobId, server::NewMail{"note", "no gift", {}});

  struct Case {
    const char* what;
    std::int32_t mailId;
    std::int16_t claimCode;
  };
  // Another player's mail and one that does not exist give the same code, so the answer does not
  // tell bob whether an id is in use.
  for (Case c : {Case{"alice's mail", aliceMail, code::kMailNotFound},
                 Case{"no such mail", 99999, code::kMailNotFound},
                 Case{"a mail without attachments", static_cast<std::int32_t>(plain),
                      code::kMailNothingToClaim}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ask<in::GetMailGift>(*bob, out::MailReward{{c.mailId}}, bobId)->code, c.claimCode);
    EXPECT_EQ(balance(bobId, Currency::kGold), bobGold);
  }
  EXPECT_EQ(ask<in::GetMailInfo>(*bob, out::LoadMail{{aliceMail}}, bobId)->code,
            code::kMailNotFound);
  // Alice's mail stays unread and unclaimed.
  EXPECT_EQ(ask<in::GetMail>(*alice, out::GetEmail{}, aliceId)->mails[0].wasRead, 0);
  // Alice can still claim after bob's attempts, which shows that they did not use the mail up. She
  // has not opened it, so a claim does not need a read mail.
  EXPECT_EQ(ask<in::GetMailGift>(*alice, out::MailReward{{aliceMail}}, aliceId)->code,
            code::kMailOk);
  // A mail request without its mail id is malformed.
  wire::Writer bare(out::kMailReward);
  // The packet ends after the player id. The session must return false for it instead of going on
  // with a missing mail id.
  bare.writeInt(bobId);
  EXPECT_FALSE(bob->feed(std::move(bare)));
}

TEST_P(MailTest, AClaimThatWouldPassTheLargestBalancePaysNothing) {
  auto client = connect();
  const std::int32_t id = player(*client, "alice");
  // What is still free below 2147483647, the largest balance.
  const std::int64_t room = std::numeric_limits<std::int32_t>::max() - balance(id, Currency::kGold);
  // Leaves gold at 2147483642, so the 10 in the mail would bring it to 2147483652, 5 past the
  // limit.
  ASSERT_EQ(store->changeBalance(id, Currency::kGold, room - 5, "test"),
            server::BalanceResult::kDone);
  // The diamond stands before the gold on purpose: it fits, so a claim that pays in order has
  // something to undo when the gold fails.
  const std::int64_t mailId =
      *sendMail(id, server::NewMail{"much", "", {{Currency::kDiamond, 1}, {Currency::kGold, 10}}});
  const std::int64_t diamonds = balance(id, Currency::kDiamond);
  EXPECT_EQ(
      ask<in::GetMailGift>(*client, out::MailReward{{static_cast<std::int32_t>(mailId)}}, id)->code,
      code::kMailOverflow);
  EXPECT_EQ(balance(id, Currency::kDiamond), diamonds);  // the diamond before it is rolled back
}

TEST_P(MailTest, OfTwoStoresClaimingOneMailAtOnceOnlyOnePays) {
  // Opened straight through the store, since this test races the stores and needs no session.
  const std::int32_t id = store->openAccount("alice", server::starterKit())->account.playerId;
  // A second store on the same file, as a second server process has.
  std::unique_ptr<server::SqlStore> other = target.open();
  ASSERT_TRUE(other);
  constexpr int kRounds = 20;
  const std::int64_t gold = balance(id, Currency::kGold);
  for (int round = 0; round < kRounds; ++round) {
    const std::int64_t mailId = *sendMail(id, server::NewMail{"gift", "", {{Currency::kGold, 10}}});
    // Both threads wait here until the other has arrived, so the two claims start as close
    // together as possible. A new mail and a new barrier serve each round.
    std::barrier start(2);
    // Each thread writes its own slot, and the slots are read only after both joins, so they need
    // no lock.
    server::MailClaimResult results[2];
    // Captures the round's locals by reference, so both threads must be joined before the round
    // ends.
    auto claim = [&](server::SqlStore* s, server::MailClaimResult* result) {
      start.arrive_and_wait();
      *result = s->claimMail(id, mailId);
    };
    std::thread a(claim, store.get(), &results[0]);
    std::thread b(claim, other.get(), &results[1]);
    a.join();
    b.join();
    // The two comparisons add up to the number of successful claims: 2 would be a double payment,
    // 0 a mail that nobody could claim.
    ASSERT_EQ((results[0] == server::MailClaimResult::kClaimed) +
                  (results[1] == server::MailClaimResult::kClaimed),
              1)
        << "round " << round;
    // The loser must learn that the mail is already claimed. A general failure, for instance from
    // a locked database, does not pass.
    EXPECT_TRUE(results[0] == server::MailClaimResult::kAlreadyClaimed ||
                results[1] == server::MailClaimResult::kAlreadyClaimed);
  }
  // Twenty rounds of 10 add exactly 200 gold, which also catches a payment that neither result
  // reported.
  EXPECT_EQ(balance(id, Currency::kGold), gold + 10 * kRounds);
}

TEST_P(MailTest, TheWatchTellsOnlineOwnersOfNewMailOnly) {
  auto alice = connect();
  auto bob = connect();
  const std::int32_t aliceId = player(*alice, "alice");
  const std::int32_t bobId = player(*bob, "bob");
  // Carol has an account but no connection, so her mail gives the watch a new entry with nobody to
  // tell.
  const std::int32_t offline = store->openAccount("carol", server::starterKit())->account.playerId;
  // The context is never run here, so no timer fires and the test decides with poll() when the
  // watch looks.
  asio::io_context io;
  server::MailWatch watch(io, *context);
  // Sets the point from which mail counts as new. Without it the first poll could announce the
  // welcome mails already in the store.
  watch.start();  // the welcome mails are old news
  watch.poll();
  EXPECT_TRUE(alice->link.take().empty());

  ASSERT_TRUE(sendMail(aliceId, server::NewMail{"hello", "", {}}));
  ASSERT_TRUE(sendMail(offline, server::NewMail{"hello", "", {}}));
  watch.poll();
  // One dot for one mail. Bob is online as well but got no mail, so his link stays empty.
  EXPECT_EQ(alice->link.takeNumbers(), std::vector<std::int32_t>{in::kMailDotOnMenu});
  EXPECT_TRUE(bob->link.take().empty());
  watch.poll();  // told once
  EXPECT_TRUE(alice->link.take().empty());
  // A player who joins meanwhile hears of his welcome mail with his data, not from the watch.
  auto dave = connect();
  // The helper takes the packets of the sign-up, so anything left after the next poll would have
  // come from the watch.
  player(*dave, "dave");
  watch.poll();
  EXPECT_TRUE(dave->link.take().empty());
  (void)bobId;
}

TEST(MailCommand, ArgumentsMakeOneMailOrAreRefused) {
  std::string error;
  // Ids and account names can be mixed in one command. Only currencies that are named become
  // attachments: gold and ran here, with no zero entry for diamonds.
  std::optional<server::MailCommand> command =
      server::parseMailCommand({"--db", "x.db", "--player", "3", "--account", "bob", "--title",
                                "Hi", "--text", "Gift", "--gold", "10", "--ran", "2"},
                               error);
  ASSERT_TRUE(command) << error;
  EXPECT_EQ(command->store.target, "x.db");
  EXPECT_EQ(command->players, std::vector<std::int32_t>{3});
  EXPECT_EQ(command->accounts, std::vector<std::string>{"bob"});
  EXPECT_EQ(command->mail.attachments,
            (std::vector<server::Attachment>{{Currency::kGold, 10}, {Currency::kRan, 2}}));

  // Covers missing parts, conflicting receivers and values out of range. The gold of 3000000000 is
  // positive but above 2147483647, the largest balance.
  const std::vector<std::string> refused[] = {
      {"--player", "3"},                                   // no title
      {"--title", "Hi"},                                   // nobody
      {"--all", "--player", "3", "--title", "Hi"},         // both
      {"--player", "0", "--title", "Hi"},                  // no such id
      {"--player", "3", "--title", "Hi", "--gold", "0"},   // nothing to give
      {"--player", "3", "--title", "Hi", "--gold", "-5"},  // taking
      {"--player", "3", "--title", "Hi", "--gold", "3000000000"},
      {"--player", "3", "--title", "Hi", "--mofen", "1"},  // not mailable
      {"--player", "3", "--title", std::string(61, 'x')},  // too long
      {"--player", "3", "--title", "Hi", "--text", std::string(1501, 'x')},
      {"--player", "3", "--title"},  // no value
  };
  // A refusal must also set a message, since that is all the caller has to show.
  for (const std::vector<std::string>& args : refused) {
    EXPECT_FALSE(server::parseMailCommand(args, error)) << args.back();
    EXPECT_FALSE(error.empty());
  }
}

TEST_P(MailTest, TheCommandMailsEveryoneNamedOrNobody) {
  const std::int32_t a = store->openAccount("alice", server::starterKit())->account.playerId;
  const std::int32_t b = store->openAccount("bob", server::starterKit())->account.playerId;
  // Takes what the command prints. The test looks only at the return value and the stored mail.
  std::FILE* out = std::tmpfile();
  std::string error;
  std::optional<server::MailCommand> unknown = server::parseMailCommand(
      {"--player", std::to_string(a), "--account", "nobody", "--title", "Hi"}, error);
  // Parsing succeeds because it cannot know which accounts exist; that needs the store and is
  // found out when the command runs.
  ASSERT_TRUE(unknown);
  EXPECT_EQ(server::runMailCommand(*unknown, *store, out), 1);
  // Alice is valid, yet gets nothing because the other name is unknown. Accounts opened straight
  // through the store have no welcome mail, so an empty box is the right sign.
  EXPECT_TRUE(store->mailsOf(a, 10)->empty());

  std::optional<server::MailCommand> all =
      server::parseMailCommand({"--all", "--title", "Hi", "--diamond", "5"}, error);
  ASSERT_TRUE(all);
  EXPECT_EQ(server::runMailCommand(*all, *store, out), 0);
  for (std::int32_t id : {a, b}) {
    std::optional<std::vector<server::MailRecord>> mails = store->mailsOf(id, 10);
    // Exactly one mail each, so the failed command before left nothing behind.
    ASSERT_EQ(mails->size(), 1u);
    EXPECT_EQ(mails->front().title, "Hi");
  }
  std::fclose(out);
}

TEST_P(MailTest, OneMailForSeveralPlayersIsStoredForAllOrForNobody) {
  const std::int32_t a = store->openAccount("alice", server::starterKit())->account.playerId;
  const std::int32_t b = store->openAccount("bob", server::starterKit())->account.playerId;
  const server::NewMail mail{"Hi", "", {{Currency::kGold, 5}}};
  // The unknown id comes last, so a store that writes in order has already handled two valid
  // players when it fails and must take both mails back.
  const std::int32_t withUnknown[] = {a, b, 999'999};
  EXPECT_FALSE(store->sendMail(withUnknown, mail));
  const std::int32_t both[] = {a, b};
  std::optional<std::vector<std::int64_t>> ids = store->sendMail(both, mail);
  ASSERT_TRUE(ids);
  ASSERT_EQ(ids->size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    std::optional<std::vector<server::MailRecord>> mails = store->mailsOf(both[i], 10);
    // A count of 1 also proves that the refused send above stored nothing for this player.
    ASSERT_EQ(mails->size(), 1u) << both[i];
    // The ids come back in the order of the players given, so the caller can match them by index.
    EXPECT_EQ(mails->front().mailId, (*ids)[i]);
  }
}

}  // namespace

// A TEST_P suite runs only when it is instantiated with parameter values. The plain MailCommand
// test needs no backend and runs once.
KORVEL_ON_EVERY_BACKEND(MailTest);
