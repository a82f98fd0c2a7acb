// The one connection to the game server. Connecting and receiving run on a thread per
// connection; received packets wait in the inbox until the engine thread dispatches them,
// once per frame (a frame hook of the director), in arrival order. Sending happens on the
// engine thread. The connection knows no screen: what the player sees when it drops or a
// send fails is up to the reports the app installs.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "net/PacketInbox.h"
#include "net/ResponseFlag.h"
#include "net/SocketBase.h"
#include "net/StreamReceiver.h"
#include "wire/Limits.h"
#include "wire/messages/Battle.h"

class CEncodeDecode;
class DataHonor;
class DataSlate;
class DataSociety;

class SocketClient : public SocketBase {
 public:
  static SocketClient* getInstance();
  // Closes the connection, joins its thread and drops the instance (tests, and app exit).
  static void destroyInstance();

  // Creates a socket and connects to the server on a thread of its own, retrying at a
  // growing pace until the server answers; then that thread receives. Returns 1 when a socket
  // could be created, 0 otherwise (no thread is started then). Packets sent meanwhile wait
  // and go out, in order, as soon as the connection is up.
  int connectServer(const char* address, unsigned short port);
  // Closes the current socket (if any) and creates a new one; 1 on success, else 0 with
  // `sock` 0.
  int initClient();
  // Closes the socket and connects again to the same server. When a player is logged in,
  // the new connection first resumes the session (so it is bound to the account again).
  int Reconnect();
  void closeSocket();

  // Sends a built packet and deletes it. Without a connection the packet is dropped; when
  // writing fails the packet is kept for re-sending and onSendFailed reports it.
  void sendMessageToServer(CEncodeDecode* packet);
  // A text command ("AllClan", "SetClanJob 3 2", ...) sent as one numbered message.
  void sendMessageToServer(std::string text, int length);
  // The reconnect pop-up's button: connect again, then send the kept packet exactly once.
  void resendUnsent();

  // Requests.
  void SendToken();
  void CommitNickName(const std::string& name);
  void Guide();
  // Saves a deck group (1 to 3) with a digest of its contents.
  void sendGroupSlate(int group, const std::vector<DataSlate>& slates);
  void changeGroup(int group);
  void getTreasure();
  // A card draw or a mofen chest of that kind (7001, kinds 1 … 11); the count is not sent.
  void shopDrawSlate(int kind, int count);
  // Chests: claim a kind (1 copper, 2 silver, 3 gold) into a free slot; start the unlock of a
  // slot's chest (1 … 3); open a slot's unlocked chest; open it at once for diamonds.
  void getBox(int kind);
  void openBox(int slot);
  void timeUp(int slot);
  void finishBox(int slot, int cost);
  // Asks the server whether the pending payment order (sdkOrder's cpOrderId) was paid.
  // 14001: an order of amount yuan (sent as "%.2f", kept as sdkOrder's amount) for the
  // platform's pay screen.
  void Recharge(double amount);
  // 14005: whether sdkOrder was paid.
  void RechargeFinish();
  // The values of one activity (13001, kinds 1 … 5).
  void GetActivity(int kind);
  // Claims item `item` (from 0) of an activity (13003).
  void GetSingleActivity(int kind, int item);
  // The achievements' progress (9001).
  void getHonorData();
  // Claims the next stage of an achievement: its id and currentStage + 1 (9005).
  void finishHonor(DataHonor* honor);
  // Claims a daily task by its id (9007).
  void finishDay(DataHonor* honor);
  // The slate just laid on the board, with GameGlobal's claimPositions and recycledIds, for
  // the opponent (6007). The int is not sent.
  void sendBattle(int userId, DataSlate slate);
  // A laid slate as the battle model hands it over (6007).
  void sendBattle(const wire::msg::out::SendBattle& move);
  // The end of the battle as the local player sees it (6013): a loss when surrendering,
  // otherwise from the counts (1 win, 2 loss, 3 draw).
  void battleLose(bool surrender);
  // The end of the local turn (6009) with its digest; the opposing turn starts at once.
  void turnOver();
  // The 6009 alone, with the counts as they stand: against the bot the server believes the
  // end of a battle only from them, so a battle that ends inside the local turn sends them
  // before its report.
  void sendTurnEnd();
  // The local side's recycle (6011): half of the free blocks out of play. The int is not sent.
  void Recovery(int);
  // After a bot battle, the deck the bot played (6015).
  void BotCardPacket();
  // What the menu bars, the home page and the settings screen ask for.
  // Looks for an opponent (6001) / stops looking (6005).
  void onSearchBattle();
  void cancelBattle();
  // The gift-bag and monthly-card state (15001).
  void GiftBag();
  // Buys gift bag `id` (15003): 1 activates the monthly card just paid, 2 … 6 are the packs
  // bought with diamonds. The id is kept for the answer (GameGlobal::giftBagAsked).
  void GiftBag(int id);
  // Today's diamonds of the monthly card (15005); spelled so.
  void MothlyVIP();
  void getEmail();
  void getDayData();
  void getReplay();
  // The friend list (5005, kind 1); the argument is not sent.
  void getFriendDatas(int);
  // One page of ten rows of the ranking, counted from 0.
  void GetRank(int page);
  // The friends screen. The player of that exact name (5001).
  void findFriend(const std::string& name);
  // A friend request to the player (5003); its answer is not waited for.
  void addFriend(int userId);
  // The friend requests waiting for the player (5005, kind 2); the argument is not sent.
  void loadWaiting(int);
  // Accepts the player's request (5007, no answer).
  void acceptFriend(int userId);
  // Sends today's gold to a friend / collects the gold a friend sent (5011, 1 / 2).
  void sendGold(int userId);
  void recvGold(int userId);
  // Ends the friendship on both sides (5013).
  void removeFriend(int userId);
  // A friend's three deck groups (5015).
  void getFriendCard(int userId);
  // Redeems a gift code as typed.
  void CDKEY(const std::string& code);
  // The mail box: one mail's text and attachments (4003), claiming its attachments (4005).
  void loadMail(int mailId);
  void mailReward(int mailId);
  // The opponent's deck of one battle record (8003).
  void getReplayCard(int replayId);
  // The guild commands, one text line each (SocialGuildSenders.cpp).
  // "AllClan": the guild list. "MyClan": the player's guild.
  void societyList();
  void mySociety();
  // "CreateClan " with the player's id and the guild's name, flag frame, auto-accept and
  // flag texture; the name goes as typed.
  void societyCreate(const DataSociety& society);
  // "JoinClan ": asks to join; a guild that accepts without asking admits at once.
  void societyJoin(int societyId);
  // "ExitClan ": the player's own id leaves the guild, a member's expels that member.
  void societyExit(int userId);
  // "DeleteClan ": the guild, when its last member leaves.
  void freeSociety(int societyId);
  void getMunberCard(int userId);
  void societyJob(int userId, int job);
  void changeSocietyName(int societyId, const std::string& name);
  void changeSocietyBroad(int societyId, const std::string& notice);
  // "SetClanAuto " (ours): whether the guild admits a join at once.
  void changeSocietyAuto(int societyId, bool autoJoin);

  // --- Reports to the app (installed at start-up; each runs on the engine thread) ----------
  // The connection ended without being closed from here: the server closed it, a read
  // failed, or it sent a length word no packet can have (the socket is then closed at once).
  // Once per connection, after everything received before the end was dispatched.
  std::function<void()> onConnectionLost;
  // A packet could not be written; it is kept and goes out again once on the reconnect.
  // While one is kept, other packets that fail are dropped without a report.
  std::function<void()> onSendFailed;
  // A reconnect is up and its first packets went out: the resume (when logged in), then the
  // kept packet when there was one (`resent`). Nothing else is sent again.
  std::function<void(bool resent)> onResumed;

  // Runs the handlers of everything received so far (the engine thread, once per frame).
  void dispatchInbox();
  bool isConnected() const;
  // The packet kept after a failed send; empty when there is none.
  std::span<const unsigned char> unsentPacket() const { return {unsent_.data(), unsentSize_}; }

  // The descriptor the connection started with (its retries use fresh sockets internally);
  // 0 means there is no connection (none made, closed, or lost). Engine thread only.
  int sock = 0;
  // The last status code read was 0.
  bool isSuccess = false;
  // Raised by a handler when an answer a screen may wait for was processed.
  ResponseFlag hasResponse;

  // The number of the last request sent (0 before the first).
  std::int32_t lastRequest() const { return lastRequest_; }
  // A request sent while the handler of an answer ran: the conversation goes on, and what
  // waited for that answer now waits for the request's answers too. Numbered in sending order.
  struct FollowUp {
    std::uint64_t seq = 0;
    std::int32_t answer = 0;
    std::int32_t request = 0;
  };
  // The follow-ups numbered after seq (the last few are kept); followUpSeq() is the latest.
  std::vector<FollowUp> followUpsAfter(std::uint64_t seq) const;
  std::uint64_t followUpSeq() const { return followUpSeq_; }

 private:
  struct Connection;
  enum class Write { kSent, kQueued, kDropped, kFailed };

  SocketClient();
  ~SocketClient();

  // The receive thread's body for one connection: connect, flush what waited, receive.
  void recvMessage(std::shared_ptr<Connection> connection);
  bool connectWithRetries(const std::shared_ptr<Connection>& c);
  bool flushWaiting(const std::shared_ptr<Connection>& c);
  // The receive thread, when its connection ended.
  void connectionEnded(const std::shared_ptr<Connection>& c, StreamReceiver::End end,
                       std::int32_t badLength);
  // The engine thread, for the connection it posted.
  void connectionUp(const std::shared_ptr<Connection>& c);
  void connectionLost(const std::shared_ptr<Connection>& c);
  // Runs `then` with the connection on the engine thread if it is still the current one.
  void postForCurrent(const std::shared_ptr<Connection>& c,
                      void (SocketClient::*then)(const std::shared_ptr<Connection>&));
  // Writes the packet bytes now, or queues them while connecting.
  Write writePacket(const unsigned char* bytes, std::size_t size);
  void shutDownCurrent();
  void joinFinishedThreads();
  void queueResume();

  std::shared_ptr<Connection> current_;
  std::string address_;
  unsigned short port_ = 0;
  PacketInbox inbox_;
  std::vector<PacketInbox::Batch> dispatching_;  // being dispatched (engine thread)
  bool inDispatch_ = false;
  std::array<unsigned char, wire::kMaxPacketSize> unsent_{};
  std::size_t unsentSize_ = 0;
  int frameHook_ = 0;
  std::int32_t lastRequest_ = 0;
  std::vector<FollowUp> followUps_;  // the last kKeptFollowUps
  std::uint64_t followUpSeq_ = 0;
  static constexpr std::size_t kKeptFollowUps = 32;
  struct Worker {
    std::thread thread;
    std::shared_ptr<Connection> connection;
  };
  std::vector<Worker> workers_;
};
