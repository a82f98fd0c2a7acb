// The scene of one battle: background and ground effect, the board and the hand (LayerGame),
// both players' names, cups and counts, the ground power, the turn timer, the end-turn and
// exit buttons, and the turn state machine. The battle's truth is the model GameGlobal runs:
// handlers and the bot put moves and turns on it and raise SocketClient::hasResponse with
// a BattlePhase (moves to show, a turn starts, the results); this scene shows them
// on its next frame. In a bot battle it also plays the bot's turns.
#pragma once

#include <string>
#include <vector>

#include "app/DataSlate.h"
#include "eng/Event.h"
#include "eng/Label.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"
#include "rules/Turns.h"
#include "ui/ScreenFactories.h"

class LayerGame;

class SceneGame : public eng::Scene {
 public:
  // The end-turn button's tag.
  static constexpr int kTurnEndTag = 104;

  // Null (logged) when no match is stored or a picture is missing.
  static SceneGame* createGame();
  // LayerGuide::cretateLayerGuide(20): the tutorial over its scripted battle, opened while
  // GameGlobal::needGuide is set. Filled at launch; empty, no battle opens it.
  static ScreenFactories::Factory& guideLayer();
  bool init() override;
  void onEnter() override;
  // The music and listeners stop while another scene covers this one.
  void onExit() override;
  // The battle's state goes with the scene.
  void cleanup() override;
  std::string getTypeName() const override { return "SceneGame"; }

  // The turn state machine, every frame.
  void update(float dt) override;
  // One second of the local turn / of the opposing turn.
  void updatePlayer(float dt);
  void updateAI(float dt);
  // The end-turn button (the timer calls it with ENDED).
  void overMyTurn(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
  // The local turn starts on the display.
  void overOppositeTurn();
  // Opens the result screen.
  void GameOverUpdate(float dt);
  // The ground effect of kind 1 … 4.
  void addEffect(int kind);
  // The exit button: the leave dialog.
  void back2Menu(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
  // The bot's turn starts: BotDelayUpdate every second.
  void botPutCard();
  void BotDelayUpdate(float dt);
  // The per-frame recount: labels, and the end of the battle at 50 own blocks.
  void totalBlockNumber();

  int countdown = rules::kTurnSeconds;
  int botTimer = 0;
  std::vector<DataSlate> botCards;
  eng::ui::Button* turnEndButton = nullptr;
  eng::Sprite* controlShadow = nullptr;
  eng::Sprite* selfTurnFlag = nullptr;
  eng::Sprite* oppoTurnFlag = nullptr;
  eng::Label* powerLabel = nullptr;
  eng::Label* countdownLabel = nullptr;
  eng::Label* selfCountLabel = nullptr;
  eng::Label* oppoCountLabel = nullptr;
  eng::Label* selfNameLabel = nullptr;
  eng::Label* oppoNameLabel = nullptr;
  eng::Label* selfCupsLabel = nullptr;
  eng::Label* oppoCupsLabel = nullptr;
  LayerGame* gameLayer = nullptr;

 private:
  bool initUI();
  bool addHelpButton();
  void showHelp();
  bool addPlayers();
  // The banner of who moves first.
  void showBanner(const char* picture);
  void showCountdown();
  // Recounts both sides' blocks into the count labels.
  void showCounts();
  // Draws every move the model took since the last frame.
  void showArrivedMoves();
  // The bot moved (or passed): the turn goes back to the player unless the bot has won.
  void afterBotMove();
  // The turn timer, flags and end-turn button of the local turn (local) or the opposing one.
  void showTurnOf(bool local);
  // Tells the server the battle is over (6013), once: the 50-block check, the bot's win, the
  // end of round 11 and giving up all end the same battle.
  void reportEnd(bool surrender);

  eng::Size visible_;
  eng::EventListenerCustom* powerListener_ = nullptr;
  bool endReported_ = false;
};
