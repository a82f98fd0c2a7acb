/*
 * Handles the packets of one connection: a token login or a resume binds it to a player, and after
 * that his requests go to the store or to the battles. Store work passes through runStoreWork: the
 * work may run on the pool and writes into an Outbox, then finish returns to the session, runs the
 * follow-up step and sends what was collected. While a login is under way binding_ is set and
 * arriving packets wait in held_, until releaseHeld plays them back in order. A playerId_ of 0
 * means nobody is logged in.
 */
#include "Session.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "Log.h"
#include "Reply.h"
#include "ResultCodes.h"
#include "StorePool.h"
#include "StoreRequests.h"
#include "wire/MsgNumbers.h"
#include "wire/Reader.h"
#include "wire/Sid.h"
#include "wire/Writer.h"
#include "wire/messages/Battle.h"

namespace server {
namespace {

namespace msg = wire::msg;
namespace out = wire::msg::out;
namespace in = wire::msg::in;

using ull = unsigned long long;

// One player's store work runs in order: the key of his account.
std::uint64_t keyOf(const std::string& accountName) {
  return std::hash<std::string>{}(accountName);
}

}  // namespace

// Writes straight to link_, so it is for the session's own code; store work answers through its
// Outbox.
template <wire::msg::Message M>
void Session::answer(const M& message) {
  reply(link_, message);
}

Session::Session(ServerContext& context, SessionLink& link) : context_(context), link_(link) {}

Session::~Session() { detach(); }

void Session::detach() {
  // Both calls need the id, so it is cleared after them; the 0 then makes a second detach, such as
  // the destructor's, do nothing.
  if (playerId_ > 0) {
    context_.battles.dropped(context_, playerId_, std::chrono::steady_clock::now());
    context_.directory.unbind(playerId_, this);
  }
  playerId_ = 0;
}

// Returns true because an unserved message is no reason to close the connection; false is kept for
// malformed packets.
bool Session::notServed(std::int32_t number) {
  SERVER_LOG_DEBUG("connection %llu: message %d not served", ull(link_.linkId()), number);
  return true;
}

bool Session::onPacket(std::span<const std::uint8_t> packet) {
  if (binding_) {
    // Copied, since the span is the caller's and may not last until the login ends.
    held_.emplace_back(packet.begin(), packet.end());
    return true;
  }
  wire::Reader reader(packet);
  std::int32_t number = 0;
  if (!reader.readInt(number)) return false;
  // The two logins come before the sender check, as they are what sets the player that check
  // compares with.
  if (number == out::kSendToken) {
    std::optional<out::SendToken> request = msg::decode<out::SendToken>(packet);
    if (!request) return false;
    tokenLogin(*request);
    return true;
  }
  if (number == out::kResumeSession) {
    std::int32_t sender = 0;
    std::optional<out::ResumeSession> request = msg::decode<out::ResumeSession>(packet, &sender);
    if (!request) return false;
    resume(*request, sender);
    return true;
  }
  // No message of the game has this number.
  if (!msg::isOutgoing(number)) return notServed(number);

  std::int32_t sender = 0;
  if (!reader.readInt(sender)) return false;
  if (playerId_ == 0) {
    logLine("connection %llu: refused message %d before login", ull(link_.linkId()), number);
    return true;
  }
  // The sender is the client's own claim: on a connection bound to player 7, a message naming
  // player 9 is dropped and the connection stays open.
  if (sender != playerId_) {
    logLine("connection %llu: refused message %d naming player %d (bound to %d)",
            ull(link_.linkId()), number, sender, playerId_);
    return true;
  }
  if (isStoreRequest(number)) {
    storeRequest(number, packet);
    return true;
  }
  switch (number) {
    case out::kSearchBattle:
      search();
      return true;
    case out::kCancelBattle:
      cancelSearch();
      return true;
    case out::kSendBattle:
    case out::kTurnOver:
    case out::kRecovery:
    case out::kBattleLose:
      // reader already stands past the number and the sender, at the message's own fields.
      return context_.battles.onMessage(context_, playerId_, number, reader,
                                        std::chrono::steady_clock::now());
    default:
      return notServed(number);
  }
}

void Session::runStoreWork(const std::string& accountName, Work work, Then then) {
  if (!alive_) alive_ = std::make_shared<char>();
  // The Outbox takes the player bound now. During a first login that is 0, so packets delivered to
  // a player land in others() and are routed by the directory in finish.
  auto out = std::make_shared<Outbox>(link_.linkId(), playerId_);
  auto done = [this, alive = std::weak_ptr<char>(alive_), out, then = std::move(then)] {
    // A session that closed meanwhile drops the answer; the work happened as a whole.
    if (alive.lock()) finish(*out, then);
  };
  // Without a pool the work and its follow-up both run before this call returns.
  if (context_.pool == nullptr) {
    if (work) work(context_.store, *out);
    done();
    return;
  }
  context_.pool->submit(
      keyOf(accountName),
      [work = std::move(work), out](Store& store) {
        if (work) work(store, *out);
      },
      std::move(done));
}

void Session::finish(Outbox& out, const Then& then) {
  // Runs before anything is sent, so a login has bound the session by the time the directory is
  // asked for players below.
  if (then) then(out);
  if (!out.own().empty()) link_.send(out.own());
  for (const auto& [playerId, packet] : out.others()) {
    deliverToPlayer(context_, nullptr, playerId, packet);
  }
  // Last, so that packets written before the close reach the link first.
  if (!out.closeReason().empty()) link_.close(out.closeReason());
}

void Session::storeRequest(std::int32_t number, std::span<const std::uint8_t> packet) {
  // The work may outlive the session: it takes the context, never the session.
  runStoreWork(
      accountName_,
      [&context = context_, number, bytes = std::vector<std::uint8_t>(packet.begin(), packet.end()),
       playerId = playerId_, accountName = accountName_](Store& store, Outbox& out) {
        const StoreRequest request{store, context, context.friends, out, playerId, accountName};
        if (!serveStoreRequest(request, number, bytes)) out.close("malformed packet");
      });
}

void Session::search() {
  // Shared by both steps: the work fills it and the follow-up reads it. It stays empty when no
  // player could be loaded, and then no search starts.
  auto player = std::make_shared<std::optional<RoomPlayer>>();
  runStoreWork(
      accountName_,
      [player, playerId = playerId_](Store& store, Outbox&) {
        *player = loadRoomPlayer(store, playerId);
      },
      [this, player, playerId = playerId_](Outbox&) {
        // Searched on a connection that since logged in as someone else: nothing to do.
        if (*player && playerId == playerId_) {
          context_.battles.search(context_, std::move(**player), std::chrono::steady_clock::now());
        }
      });
}

void Session::cancelSearch() {
  // Has no store work, yet queues under the same account so that it cannot overtake a search whose
  // player is still loading. Cancelled directly, that search would join after its own
  // cancellation.
  runStoreWork(accountName_, {}, [this, playerId = playerId_](Outbox&) {
    if (playerId == playerId_) context_.battles.cancelSearch(context_, playerId);
  });
}

void Session::tokenLogin(const out::SendToken& request) {
  std::optional<std::string> name = wire::verifySid(request.sid, context_.platformSecret);
  if (!name) {
    logLine("connection %llu: login refused: bad signature", ull(link_.linkId()));
    answer(in::TokenLogin{.code = code::kLoginBadSid});
    return;
  }
  auto account = std::make_shared<std::optional<AccountRecord>>();
  // Set before the work is handed over: without a pool, releaseHeld clears it inside the call
  // below.
  binding_ = true;
  runStoreWork(
      *name,
      [&tables = static_cast<const FeatureTables&>(context_), account, name = *name](
          Store& store, Outbox& out) { *account = logIn(store, tables, out, name); },
      [this, account](Outbox&) {
        if (*account) {
          bindTo((*account)->playerId);
          accountName_ = (*account)->accountName;
        }
        // Runs for a failed login too, or the packets held meanwhile would stay there.
        releaseHeld();
      });
}

void Session::resume(const out::ResumeSession& request, std::int32_t sender) {
  std::optional<std::string> name = wire::verifySid(request.sid, context_.platformSecret);
  if (!name) {
    logLine("connection %llu: resume refused: bad signature", ull(link_.linkId()));
    answer(in::ResumeRefused{{code::kResumeBadSid}});
    return;
  }
  auto account = std::make_shared<std::optional<AccountRecord>>();
  binding_ = true;
  runStoreWork(
      *name,
      [account, name = *name, sender](Store& store, Outbox& out) {
        *account = store.findAccount(name);
        // The signature proves the account, while the player id is just claimed, so the two must
        // match before anything is bound.
        if (!*account || (*account)->playerId != sender) {
          logLine("connection %llu: resume refused: player %d is not account %s", ull(out.linkId()),
                  sender, name.c_str());
          reply(out, in::ResumeRefused{{code::kResumeNotThatPlayer}});
          // Emptied so that the follow-up step binds nobody.
          account->reset();
        }
      },
      [this, account, room = request.room](Outbox&) {
        if (*account) {
          bindTo((*account)->playerId);
          accountName_ = (*account)->accountName;
          logLine("connection %llu: player %d resumed", ull(link_.linkId()), playerId_);
          // A client that named room 0 gets no refusal. With a room that is gone the player still
          // stays logged in.
          if (!context_.battles.resumed(context_, playerId_) && room != 0) {
            // Ended while he was away, or before the server restarted: his client leaves it.
            logLine("connection %llu: room %d of player %d is no longer here", ull(link_.linkId()),
                    room, playerId_);
            answer(in::ResumeRefused{{code::kResumeBattleGone}});
          }
        }
        releaseHeld();
      });
}

void Session::releaseHeld() {
  // Cleared first, or onPacket would put each packet straight back into held_.
  binding_ = false;
  std::vector<std::vector<std::uint8_t>> held;
  held.swap(held_);
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (binding_) {
      // Another login among them: the rest wait for it in turn.
      held_.insert(held_.end(), std::make_move_iterator(held.begin() + static_cast<long>(i)),
                   std::make_move_iterator(held.end()));
      return;
    }
    if (!onPacket(held[i])) {
      link_.close("malformed packet");
      return;
    }
  }
}

void Session::bindTo(std::int32_t playerId) {
  // Logging in again as the same player keeps the binding, and bound() is not called a second
  // time.
  if (playerId_ == playerId) return;
  if (playerId_ > 0) context_.directory.unbind(playerId_, this);
  playerId_ = playerId;
  if (Session* older = context_.directory.bind(playerId, this)) older->replaced();
  link_.bound();
}

// Zeroing the id keeps this session's later detach from reporting the player as dropped while he
// plays on through the newer one.
void Session::replaced() {
  // The directory already names the newer session.
  playerId_ = 0;
  accountName_.clear();
  link_.close("the account logged in on another connection");
}

}  // namespace server
