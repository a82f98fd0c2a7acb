// The store workers: one key's work one piece at a time in order, keys in parallel, answers
// handed back in order; work without a connection refused with the store's refusal codes and a
// dropped connection opened again; sessions whose store work runs on the pool.
#include "StorePool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Log.h"
#include "SessionFixture.h"
#include "StoreFactory.h"
#include "StoreTarget.h"
#include "TempDir.h"
#include "UnavailableStore.h"
#include "wire/MsgNumbers.h"
#include "wire/messages/Reward.h"

namespace {

using namespace std::chrono_literals;
namespace code = server::code;
namespace in = wire::msg::in;
namespace out = wire::msg::out;

// What the pool posts to "the event thread": kept until the test runs it.
class PostQueue {
 public:
  // The returned function keeps a bare pointer to this queue, so the queue must outlive every pool
  // that was given it. It only stores the finished work; nothing runs until the test calls run().
  server::StorePool::Post post() {
    return [this](std::function<void()> done) {
      {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(done));
      }
      // Signalled after the inner scope has released the mutex, so a woken run() does not block on
      // it straight away.
      posted_.notify_all();
    };
  }
  // Runs what was posted until `count` functions ran or the wait ends; how many ran.
  std::size_t run(std::size_t count, std::chrono::milliseconds wait = 10s) {
    std::size_t ran = 0;
    // One deadline for the whole call, not for each function: run(5) gives up after 10 s in total,
    // and the caller sees a count below 5.
    const auto until = std::chrono::steady_clock::now() + wait;
    while (ran < count) {
      std::unique_lock lock(mutex_);
      // The predicate is checked even once the deadline has passed, so work already in the queue
      // still runs; only an empty queue ends the loop early.
      if (!posted_.wait_until(lock, until, [this] { return !queue_.empty(); })) break;
      std::function<void()> done = std::move(queue_.front());
      queue_.pop_front();
      // Released before the call because done() may hand in more work whose answer needs this same
      // mutex to be queued.
      lock.unlock();
      done();
      ++ran;
    }
    return ran;
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;
};

// A store that says when it has lost its connection.
class DroppingStore : public server::UnavailableStore {
 public:
  explicit DroppingStore(std::atomic<bool>& dropped) : dropped_(dropped) {}
  // The flag belongs to the test and is held by reference, so the test can drop the connection
  // from inside a running piece.
  bool connected() override { return !dropped_; }

 private:
  std::atomic<bool>& dropped_;
};

class StorePoolTest : public testing::Test {
 protected:
  void SetUp() override { server::setLogEnabled(false); }
  void TearDown() override { server::setLogEnabled(true); }
  // Each call of the returned function opens another connection to the same database file, so what
  // one worker writes the others can read.
  server::StorePool::Open sqlite() {
    return [this] {
      return server::openStore(
          server::StoreOptions{.location = server::StoreLocation::sqlite(dir.file("korvel.db"))});
    };
  }
  testsupport::TempDir dir;
  PostQueue posted;
};

TEST_F(StorePoolTest, OneKeysWorkRunsAloneInOrderAndItsAnswersComeBackInOrder) {
  server::StorePool pool(4, sqlite(), posted.post());
  constexpr int kPieces = 40;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  std::vector<int> ran, answered;
  std::mutex ranMutex;
  for (int i = 0; i < kPieces; ++i) {
    pool.submit(
        7,
        [&, i](server::Store&) {
          // fetch_add gives the value before the addition: anything but 0 means another piece of
          // the same key is between here and its fetch_sub. The sleep keeps that window open long
          // enough for an overlap to show.
          if (running.fetch_add(1) != 0) overlapped = true;
          std::this_thread::sleep_for(200us);
          {
            const std::lock_guard lock(ranMutex);
            ran.push_back(i);
          }
          running.fetch_sub(1);
        },
        [&answered, i] { answered.push_back(i); });
  }
  ASSERT_EQ(posted.run(kPieces), std::size_t(kPieces));
  std::vector<int> inOrder(kPieces);
  for (int i = 0; i < kPieces; ++i) inOrder[static_cast<std::size_t>(i)] = i;
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(ran, inOrder);
  EXPECT_EQ(answered, inOrder);
}

TEST_F(StorePoolTest, DifferentKeysRunAtTheSameTime) {
  // As many keys as workers, because a worker held in its wait can take no other piece. All four
  // pass only if each key has a worker of its own.
  constexpr int kWorkers = 4;
  server::StorePool pool(kWorkers, sqlite(), posted.post());
  // Each piece waits until every key's piece has started: only parallel workers get there.
  std::mutex mutex;
  std::condition_variable all;
  int started = 0;
  std::atomic<int> metTheOthers{0};
  for (int key = 0; key < kWorkers; ++key) {
    pool.submit(static_cast<std::uint64_t>(key), [&](server::Store&) {
      std::unique_lock lock(mutex);
      ++started;
      all.notify_all();
      // Run one after another, the first three pieces would time out with started at 1, 2 and 3
      // and only the fourth would see 4, leaving metTheOthers at 1 instead of 4.
      if (all.wait_for(lock, 5s, [&] { return started == kWorkers; })) ++metTheOthers;
    });
  }
  // These pieces have no answer to wait for, so stopping is what waits for them. It must come
  // before the end of the test: they use locals declared after the pool, which are destroyed
  // before it.
  pool.stop();
  EXPECT_EQ(metTheOthers, kWorkers);
}

TEST_F(StorePoolTest, StoppingRunsEverythingHandedInBefore) {
  std::atomic<int> ran{0};
  {
    server::StorePool pool(2, sqlite(), posted.post());
    for (int i = 0; i < 50; ++i) {
      // Five keys over two workers, ten pieces each, so work is still queued behind the sleeping
      // pieces when stop() is called.
      pool.submit(static_cast<std::uint64_t>(i % 5), [&ran](server::Store&) {
        std::this_thread::sleep_for(100us);
        ++ran;
      });
    }
    pool.stop();
    EXPECT_EQ(pool.stats().done, 50u);
  }
  EXPECT_EQ(ran, 50);
}

TEST_F(StorePoolTest, WithoutAConnectionWorkIsRefusedUntilOneOpensAgain) {
  std::atomic<bool> down{true};
  server::StorePool pool(
      1,
      [&]() -> std::unique_ptr<server::Store> {
        if (down) return nullptr;
        return server::openStore(
            server::StoreOptions{.location = server::StoreLocation::sqlite(dir.file("korvel.db"))});
      },
      posted.post());
  // Refused at once, with the store's own failure, never waiting for the database.
  std::optional<server::AccountRecord> found{server::AccountRecord{}};
  server::NicknameResult named = server::NicknameResult::kSet;
  pool.submit(
      1,
      [&](server::Store& store) {
        found = store.findAccount("alice");
        named = store.setNickname(1, "Alice");
      },
      [] {});
  ASSERT_EQ(posted.run(1), 1u);
  EXPECT_FALSE(found);
  EXPECT_EQ(named, server::NicknameResult::kFailed);
  // The count is of pieces, not of store calls: the one piece made two calls and counts once.
  EXPECT_EQ(pool.stats().refused, 1u);

  // The database is back: after a pause the worker's next try opens it.
  down = false;
  bool served = false;
  // Pieces handed in before the worker tries to connect again are refused too, so the test asks up
  // to 100 times, 50 ms apart, about 5 s in all. Each answer is collected before served is read,
  // so the worker is no longer writing it.
  for (int attempt = 0; attempt < 100 && !served; ++attempt) {
    pool.submit(
        1,
        [&](server::Store& store) {
          served = store.connected() && store.openAccount("alice", {}).has_value();
        },
        [] {});
    ASSERT_EQ(posted.run(1), 1u);
    if (!served) std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(served);
  // The single successful opening counts as a reopening although no connection had been open
  // before; the failed first try does not count.
  EXPECT_EQ(pool.stats().reopened, 1u);
}

TEST_F(StorePoolTest, ADroppedConnectionIsReplacedBeforeTheNextPiece) {
  std::atomic<bool> dropped{false};
  std::atomic<int> opens{0};
  server::StorePool pool(
      1,
      [&]() -> std::unique_ptr<server::Store> {
        ++opens;
        // Old and new store read the same flag, so it is cleared here; otherwise the new store
        // would report itself dropped as well.
        dropped = false;
        return std::make_unique<DroppingStore>(dropped);
      },
      posted.post());
  std::vector<const server::Store*> seen;
  auto look = [&seen](server::Store& store) { seen.push_back(&store); };
  pool.submit(1, look);
  pool.submit(1, [&](server::Store& store) {
    seen.push_back(&store);
    // Set while the second piece is still running, so the loss shows only when the third is due:
    // one opening serves pieces one and two, the second opening serves piece three.
    dropped = true;
  });
  pool.submit(1, look);
  pool.stop();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(opens, 2);
  // Only the first two addresses are compared. The third store may be given the memory of the
  // freed first one, so the count of openings is what proves the replacement.
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(pool.stats().refused, 0u);
}

TEST_F(StorePoolTest, APostgresConnectionTheDatabaseEndsIsOpenedAgain) {
  testsupport::StoreTarget target(testsupport::Backend::kPostgres);
  if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
  std::unique_ptr<server::SqlStore> other = target.open();
  ASSERT_TRUE(other);
  std::optional<server::OpenedAccount> alice = other->openAccount("alice", {});
  ASSERT_TRUE(alice);
  const std::int32_t id = alice->account.playerId;

  std::atomic<int> opens{0};
  server::StorePool pool(
      1,
      [&] {
        ++opens;
        return server::openStore(server::StoreOptions{.location = target.storeLocation()});
      },
      posted.post());
  std::mutex mutex;
  std::vector<bool> found;
  auto look = [&](server::Store& store) {
    const bool ok = store.loadPlayer(id).has_value();
    const std::lock_guard lock(mutex);
    found.push_back(ok);
  };
  std::promise<void> firstDone;
  pool.submit(1, [&](server::Store& store) {
    look(store);
    firstDone.set_value();
  });
  // The worker must have its connection open and its first piece finished before the sessions are
  // ended; otherwise there might be nothing of the worker's to end.
  ASSERT_EQ(firstDone.get_future().wait_for(10s), std::future_status::ready);

  // The database ends every other connection to it, the worker's among them.
  std::unique_ptr<server::SqlConnection> admin = target.connect();
  ASSERT_TRUE(admin);
  // Leaves out its own session, which would otherwise end itself midway, and other databases on
  // the server. The connection behind `other` goes too, so it is not used from here on.
  std::unique_ptr<server::SqlQuery> end = admin->prepare(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
      "WHERE datname = current_database() AND pid <> pg_backend_pid()");
  ASSERT_TRUE(end);
  while (end->step() == server::SqlQuery::Step::kRow) {
  }
  // The first piece after finds the connection gone and fails; the next runs on a new one.
  pool.submit(1, look);
  pool.submit(1, look);
  pool.stop();
  // Unlike the store that reports its loss, this connection is found dead only by using it, which
  // costs one failed piece.
  EXPECT_EQ(found, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(opens, 2);
}

// Sessions over a pool, the event thread played by the test.
class PooledSessionTest : public sessiontest::SessionFixture {
 protected:
  void usePool(server::StorePool::Open open) {
    pool = std::make_unique<server::StorePool>(2, std::move(open), posted.post());
    // The context gets a plain pointer; the fixture owns the pool and has to keep it alive while
    // sessions use it.
    context->pool = pool.get();
  }
  void TearDown() override {
    // The workers are stopped first, so none is still using the database while the base fixture
    // takes its own state down.
    if (pool) pool->stop();
    sessiontest::SessionFixture::TearDown();
  }
  PostQueue posted;
  std::unique_ptr<server::StorePool> pool;
};

TEST_P(PooledSessionTest, RequestsSentBackToBackAreAnsweredInTheirOrder) {
  usePool([this] {
    return server::openStore(server::StoreOptions{.location = target.storeLocation()});
  });
  auto client = connect();
  // The nickname follows the login before it is answered: it waits for the login.
  ASSERT_TRUE(client->logIn(sid("alice")));
  // Nothing is sent until the test runs the posted answer, however soon the worker finishes.
  EXPECT_TRUE(client->link.take().empty());
  ASSERT_EQ(posted.run(1), 1u);
  std::vector<testsupport::Packet> login = client->link.take();
  ASSERT_EQ(login.size(), 1u);
  const std::int32_t id = wire::msg::decode<in::TokenLogin>(login[0])->playerId;

  ASSERT_TRUE(client->feed(out::CommitNickName{"Alice"}, id));
  ASSERT_TRUE(client->feed(out::ChangeGroup{.group = 3}, id));
  ASSERT_TRUE(client->feed(out::GetTreasure{}, id));
  ASSERT_TRUE(client->feed(out::ShopDrawSlate{.kind = 1}, id));
  ASSERT_TRUE(client->feed(out::ChangeGroup{.group = 9}, id));
  EXPECT_TRUE(client->link.take().empty());
  // Five requests give five posted answers but ten packets: five for the name, one for the group,
  // one for the chests, two for the draw and one for the refused group.
  ASSERT_EQ(posted.run(5), 5u);
  std::vector<std::int32_t> numbers = client->link.takeNumbers();
  // The name's answer and data (and the welcome mail's dot), the group, the chests, the draw
  // with its balances, the refused group.
  EXPECT_EQ(numbers,
            (std::vector<std::int32_t>{in::kNewPlayer, in::kUserInfo, in::kAllCard, in::kCardPacket,
                                       in::kMailDotOnMenu, in::kActivePacket, in::kTreasure,
                                       in::kDrawCard, in::kMoneyRefresh, in::kActivePacket}));
  std::optional<server::PlayerData> data = store->loadPlayer(id);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->account.nickname, "Alice");
  // Group 9 was answered but not stored, so the 3 set before it remains. The fixture's own store
  // reads it, which shows the write reached the database.
  EXPECT_EQ(data->account.currentGroup, 3);
}

TEST_P(PooledSessionTest, ASessionThatClosesWhileItsWorkRunsDropsTheAnswerButTheWriteHappens) {
  usePool([this] {
    return server::openStore(server::StoreOptions{.location = target.storeLocation()});
  });
  auto client = connect();
  const std::int32_t id = [&] {
    client->logIn(sid("alice"));
    posted.run(1);
    return wire::msg::decode<in::TokenLogin>(client->link.take().at(0))->playerId;
  }();
  ASSERT_TRUE(client->feed(out::CommitNickName{"Alice"}, id));
  // The session goes before its answer is run. The posted function still counts as one below, and
  // waiting for it also makes sure the write is finished before the player is loaded.
  client.reset();
  ASSERT_EQ(posted.run(1), 1u);
  std::optional<server::PlayerData> data = store->loadPlayer(id);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->account.nickname, "Alice");
}

TEST_P(PooledSessionTest, AStoreThatCannotBeReachedIsAnsweredWithTheRefusalCodes) {
  // A player known from before the store went away.
  std::optional<server::OpenedAccount> alice = store->openAccount("alice", context->starter);
  ASSERT_TRUE(alice);
  ASSERT_EQ(store->setNickname(alice->account.playerId, "Alice"), server::NicknameResult::kSet);
  // Every opening fails, so the login can be refused only for lack of a connection: the account
  // itself was created through the fixture's store.
  usePool([] { return std::unique_ptr<server::Store>(); });

  auto client = connect();
  ASSERT_TRUE(client->logIn(sid("alice")));
  ASSERT_EQ(posted.run(1), 1u);
  std::vector<testsupport::Packet> sent = client->link.take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(wire::msg::decode<in::TokenLogin>(sent[0])->code, code::kLoginStoreFailed);
  EXPECT_FALSE(client->link.closed());
}

TEST_P(PooledSessionTest, RequestsOfABoundPlayerAreRefusedWhileTheStoreIsDown) {
  usePool([this] {
    return server::openStore(server::StoreOptions{.location = target.storeLocation()});
  });
  auto client = connect();
  client->logIn(sid("alice"));
  posted.run(1);
  const std::int32_t id = wire::msg::decode<in::TokenLogin>(client->link.take().at(0))->playerId;
  ASSERT_GE(id, 1);
  // The database goes away: no worker's connection opens any more.
  pool->stop();
  pool = std::make_unique<server::StorePool>(
      2, [] { return std::unique_ptr<server::Store>(); }, posted.post());
  // The assignment above destroyed the old pool, so the context must point to the new one before
  // the client, which stays connected, sends anything more.
  context->pool = pool.get();

  ASSERT_TRUE(client->feed(out::CommitNickName{"Alice"}, id));
  ASSERT_TRUE(client->feed(out::ChangeGroup{.group = 2}, id));
  ASSERT_TRUE(client->feed(out::GetTreasure{}, id));
  ASSERT_EQ(posted.run(3), 3u);
  std::vector<testsupport::Packet> answers = client->link.take();
  // One packet for each request, in the order sent, which is what lets each be decoded as the
  // reply type of its request.
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(wire::msg::decode<in::NewPlayer>(answers[0])->code, code::kNameStoreFailed);
  EXPECT_EQ(wire::msg::decode<in::ActivePacket>(answers[1])->code, code::kActiveStoreFailed);
  EXPECT_EQ(wire::msg::decode<in::Treasure>(answers[2])->code, code::kChestStoreFailed);
  EXPECT_FALSE(client->link.closed());
}

KORVEL_ON_EVERY_BACKEND(PooledSessionTest);

}  // namespace
