// Everything that outlives a screen: the local player, the data tables, the lists the server
// sent, the running battle and the platform login. Message handlers write it, screens read
// it; all of it lives on the engine thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataBattle.h"
#include "app/DataBox.h"
#include "app/DataHonor.h"
#include "app/DataMail.h"
#include "app/DataOver.h"
#include "app/DataRank.h"
#include "app/DataReplay.h"
#include "app/DataSlate.h"
#include "app/DataSociety.h"
#include "app/DataUser.h"
#include "app/GameEnums.h"
#include "app/SDKinfo.h"
#include "eng/Types.h"
#include "model/BattleChange.h"
#include "wire/messages/Battle.h"

class BattleSession;
class ItemBlock;
class ItemSlate;

class GameGlobal {
 public:
  // Battle board and control grid sizes.
  static constexpr int kBoardRows = 13;
  static constexpr int kBoardColumns = 10;
  static constexpr int kControlRows = 4;
  static constexpr int kControlColumns = 9;
  // Deck-book categories; category k is categoryLists[k - 1], 12 is the special one.
  static constexpr int kCategoryCount = 12;

  static GameGlobal* getInstance();
  // Drops the instance; the next getInstance builds a fresh one (tests start each case so).
  static void destroyInstance();

  GameGlobal(const GameGlobal&) = delete;
  GameGlobal& operator=(const GameGlobal&) = delete;

  // --- Currencies and experience ----------------------------------------------------------
  // Sets one counter of selfUser: 1 diamonds, 2 gold, 3 jin, 4 yin, 5 ran (each posts its
  // change event when the value differs), 6 mofen (no event). Other types change nothing.
  void changeMoney(int type, int value);
  // Posts "DiamondChange" carrying `value`; stores nothing.
  void RefreshGold(int value);
  // Level 1 up to 199 total experience; level L begins at 50·L·(L + 1) − 100.
  static int ExpToLevel(int exp);
  // Experience inside the level that `exp` total experience reaches.
  static int ExpToLeftExp(int exp);
  static std::string int_To_string(const int& value);

  // --- Screens and the connection ---------------------------------------------------------
  // A floating text on the running scene.
  void PopUpText(int fontSize, eng::Vec2 position, eng::Color3B color, std::string text);
  // Pushes the reconnect pop-up over the running scene.
  void ShowReconnectButton();
  // Back to the loading scene with the account values cleared.
  void ReturnToLoading();
  // The server no longer has the battle the player is in (it ended while he was away, or the
  // server restarted): from the battle scene, back to the menu with a floating text saying
  // so; anywhere else nothing changes.
  void LeaveEndedBattle();
  // The platform SDK's login values.
  void EnterGame(const char* sid, const char* accountId);
  // Asks the server to confirm the pending payment, under a waiting layer.
  void RechargeVerfy();

  // Clears the per-battle state when the battle scene leaves.
  void DataReset();

  // --- Battle grids and counts ------------------------------------------------------------
  // The grid block under a design-space point as (column, row): on the board above y 450,
  // else on the control grid; clamped so that a slate reaching extraColumns to the right and
  // extraRows up still fits.
  eng::Vec2 getIndexByPosition(eng::Vec2 position, int extraColumns, int extraRows);
  // Where board block (row, column) stands now (the grid's layout while it is not built);
  // (0, 0) and a log line off the board.
  eng::Vec2 getPositionByIndexInBattle(int row, int column);
  // The same for the control grid built last (the hand's, or a deck view's).
  eng::Vec2 getPositionByIndexInControl(int row, int column);
  // Recounts the running battle's blocks into selfBlocks and oppoBlocks; posts "OppoAdd",
  // then "SelfAdd", for a count that changed, with the new count.
  void totalBlockNumber();
  // Sets groundPower (and the running battle's power) and posts "PowerChange" with it.
  void GroundPower(int power);

  // --- The running battle -------------------------------------------------------------------
  // Its model (BattleSession) lives from startBattle until DataReset. These calls, with the
  // two above, change it and keep the battle members further down in step; screens read those.
  // Starts the model of a new battle, replacing a running one: against oppoUser, firstCamp
  // moving (and acting) first, with groundPower and battleDeck dealt as the hand. The local
  // player's moves go to battleOutlet unless isBotBattle.
  const BattleSession& startBattle();
  // Where the local player's moves go in an online battle (the app points it at the
  // connection); nothing is sent while it is empty or the opponent is the bot.
  std::function<void(const wire::msg::out::SendBattle&)> battleOutlet;
  // The running battle, or null.
  const BattleSession* battle() const { return battle_.get(); }
  // The slate joins the running battle's hand; false when none runs or it holds the slate.
  bool dealSlate(const DataSlate& slate);
  // The local player drops hand slate slateId at a design point: the model's answer. A slate
  // laid pays its power ("PowerChange"), leaves its claims in claimPositions, empties
  // recycledIds and sets countsDirty.
  BattleDrop dropSlate(int slateId, eng::Vec2 point);
  // The opponent's move (6008) is applied: lastMove, claimPositions replaced by its claims,
  // the local slates it took off appended to recycledIds, battlePhase kMoveArrived,
  // countsDirty.
  // Nothing changes when no battle runs or the model refuses the move.
  std::optional<BattleChange> receiveBattle(const wire::msg::in::Battle& message);
  // camp (1 the local player, 2 the opponent) acts now; a new round when it moved first.
  void beginTurn(int camp);
  // The bot lays card at move's anchor with move's claims, as the opponent: the same mirrors
  // as a received move. Nothing changes when no battle runs or the model refuses it.
  std::optional<BattleChange> receiveBotMove(const DataSlate& card, const rules::Move& move);
  // The opponent's recycle (6012) on the running battle, its blocks redrawn; false when none
  // runs or the model refuses the positions.
  bool receiveRecycle(const std::vector<rules::Cell>& positions);
  // The local player's recycle: half of the free blocks out of play and redrawn; the
  // positions to send (none when no battle runs or the local player moved first).
  std::vector<rules::Cell> recycleBlocks();
  // Draws the oldest move of arrivedMoves and takes it off the list: the opponent's sprite of
  // the slate at its anchor (not yet added anywhere), the changed blocks redrawn, the own
  // slates it covered taken off the board, the counts recounted. Null when no move waits or
  // the slate has no picture.
  ItemSlate* getOppoSlate();
  // Replaces battleDeck with the group taken into battle.
  void setBattleGroup(std::vector<DataSlate> group);

  // --- The tutorial's scripted battle (game/tutorial/GameGlobalGuide.cpp) -------------------
  // Forces a block of the running battle's board into state (its element cleared) and redraws
  // it; nothing when no battle runs or the block is off the board.
  void setBlockState(rules::Cell cell, rules::BlockState state);
  // The local player's own move shown as claims: the claims of slate slateId are taken in the
  // player's name (no slate drawn, no footprint laid) and redrawn; lastMove names the player
  // at anchor, battlePhase kMoveArrived. False when no battle runs or the table has no such slate.
  bool receiveOwnClaims(int slateId, rules::Cell anchor, const std::vector<rules::Cell>& claims);

  // --- The bot ----------------------------------------------------------------------------
  // A new deck for the bot in botSlates: one building for each footprint of its layout.
  void intialBotCard();
  // One building of the card table with footprint (PosRow, PosColumn, Row, Column), not yet
  // in botSlates while another of that size is left; an entry with SlateID 0 when the table
  // has no building of that size.
  DataSlate initialSingleBotCard(eng::Vec4 footprint);

  // --- Tables -----------------------------------------------------------------------------
  // "data/blocks.csv" into allSlates and categoryLists.
  void readSlates();
  // "data/honor.csv" and "data/reward.csv" into achievementList.
  void readHonor();
  // "data/text.txt" into texts.
  void readText();
  // "data/day.csv" into dailyTaskList.
  void readDay();
  // Segments of `text` between occurrences of `separator`; consecutive separators give empty
  // segments, a trailing separator gives no empty last one.
  static std::vector<std::string> split(const char* text, std::string separator);
  // 1 when `name` contains none of the words of "data/filter.txt", 0 otherwise.
  int Filter(std::string name);
  // Ascending by TypeID, then by SlateLevel (an exchange sort; equal keys keep no order).
  static void sortSlateVector(std::vector<DataSlate>& list);
  // The table row of slate `id`, or null when the id is outside 1 … allSlates.size().
  const DataSlate* getSlateById(int id) const;
  // Slate `id` just received (drawn, won or granted): a copy joins newSlates, new unless
  // selfUser owns that slate already; a new one also joins ownedSlates, with the deck book's
  // new-slate dot. False, and nothing changes, for an id outside the table.
  bool receiveSlate(int id);

  // --- Player and account -----------------------------------------------------------------
  std::unique_ptr<DataUser> selfUser;
  DataUser oppoUser;
  std::unique_ptr<DataSociety> selfSociety;
  std::string sdkSid;
  std::string sdkAccountId;
  bool needGuide = true;
  bool autoEndTurn = true;
  int refreshNotice = 0;

  // --- Data tables ------------------------------------------------------------------------
  // Slate id k is element k − 1.
  std::vector<DataSlate> allSlates;
  std::vector<std::string> texts;
  std::vector<std::unique_ptr<DataHonor>> achievementList;
  std::vector<std::unique_ptr<DataHonor>> dailyTaskList;
  std::array<std::vector<DataSlate>, kCategoryCount> categoryLists;

  // --- Lists received from the server -----------------------------------------------------
  std::vector<DataSlate> newSlates;
  std::vector<std::unique_ptr<DataUser>> friendList;
  std::vector<std::unique_ptr<DataUser>> waitingList;
  std::vector<std::unique_ptr<DataUser>> findList;
  int listPage = 0;
  std::vector<DataRank> rankList;
  DataRank selfRank;
  std::vector<DataReplay> replayList;
  DataReplay currentReplay;
  std::vector<std::unique_ptr<DataMail>> mailList;
  std::vector<DataSociety> societyList;
  // The status code of the last guild answer (0: the command was carried out).
  int societyCode = 0;
  std::vector<short> activityValues;
  std::vector<int> giftValues;
  std::vector<DataBox> boxList;
  int smallChestProgress = 0;
  int goldChestProgress = 0;
  // True when no chest of boxList has an unlock running or ended and not yet opened.
  bool checkBoxActive() const;
  SDKinfo sdkOrder;
  int pendingPurchase = 0;
  // The gift bag the last 15003 asked for; its answer hands over the pack's slates.
  int giftBagAsked = 0;
  int16_t rechargeState = 0;
  bool mailDot = false;
  bool friendDot = false;

  // --- Battle -----------------------------------------------------------------------------
  // 0 in the menu scene, 1 while a battle scene runs.
  int inBattle = 2;
  int searchCancelled = 0;
  // A match answer (6002 code 0 or 3) stored an opponent that no battle scene has taken yet.
  bool matchReady = false;
  bool isBotBattle = false;
  BattlePhase battlePhase = BattlePhase::kNone;
  // The turn, the counts and the power: what the match stored until startBattle, then the
  // running battle's, kept by the calls above (set them directly only between battles).
  // 1 the local player, 2 the opponent (SlateCamp values).
  int currentCamp = 0;
  int firstCamp = 0;
  int roundNumber = 1;
  int selfBlocks = 0;
  int oppoBlocks = 0;
  bool countsDirty = false;
  int groundPower = 0;
  DataBattle lastMove;
  // Moves on the model that the scene has not drawn yet, oldest first.
  std::vector<BattleChange> arrivedMoves;
  std::vector<DataSlate> botSlates;
  std::vector<DataSlate> battleDeck;
  // The sprites that draw the running battle's hand and both sides' laid slates, owned by the
  // battle scene; these only point at them while it runs.
  std::vector<ItemSlate*> handSlates;
  std::vector<ItemSlate*> selfPlacedSlates;
  std::vector<ItemSlate*> oppoPlacedSlates;
  std::vector<int> recycledIds;
  // board[row][column], row 0 at the bottom; owned by the battle scene like the slates.
  std::array<std::array<ItemBlock*, kBoardColumns>, kBoardRows> board{};
  std::array<std::array<ItemBlock*, kControlColumns>, kControlRows> controlBlocks{};
  // Board positions as (row, column).
  std::vector<eng::Vec2> claimPositions;
  std::vector<eng::Vec2> freeBlocks;
  DataOver battleResult;

 private:
  GameGlobal();
  ~GameGlobal();

  // Copies the running battle's power, turn and counts into the members above.
  void mirrorBattle();
  // The mirrors of an opponent's move the model took: lastMove, claimPositions, recycledIds,
  // battlePhase kMoveArrived, countsDirty, and the move queued for the scene to draw.
  void takeOppoMove(int moverId, const BattleChange& change);

  std::unique_ptr<BattleSession> battle_;
};
