/*
 * Runs one battle on screen: it builds the ground, the HUD and the game layer, then drives the
 * turns. The path of control is a poll: the network client or the bot's timer sets GameGlobal's
 * battlePhase and raises hasResponse, and update picks that up on the next frame, lays the arrived
 * moves and acts on the phase. Two one-second timers share one countdown, so just one of them may
 * run at a time. The end of the battle is reported once through reportEnd, while the result screen
 * waits for the results phase to arrive.
 */
#include "battle/SceneGame.h"

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/GameConstants.h"
#include "app/GameEnums.h"
#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "app/RulesBridge.h"
#include "battle/BotMove.h"
#include "battle/ItemGround.h"
#include "battle/ItemSlate.h"
#include "battle/LayerGame.h"
#include "battle/LayerOver.h"
#include "battle/Layerexit.h"
#include "eng/Actions.h"
#include "eng/Armature.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/ParticleSystem.h"
#include "net/SocketClient.h"
#include "rules/Score.h"

namespace {

// Drawing order among the scene's children, higher on top. The weather effect (49) passes over the
// HUD (45) but stays under the dialogs (50), and a turn banner (60) covers even an open dialog.
// The control shadow (40) lies over the game layer (1), so it can darken the hand.
constexpr int kEffectZ = 49;
constexpr int kShadowZ = 40;
constexpr int kLayerZ = 1;
constexpr int kHudZ = 45;
constexpr int kBannerZ = 60;
constexpr int kDialogZ = 50;
constexpr int kHelpZ = 100;
constexpr int kGuideZ = 100;
constexpr int kWarningSecond = 3;
constexpr float kResultsDelay = 0.5f;
constexpr float kSpellFadeSeconds = 2;
// A second summed from frames can come out a hair under 1.
constexpr float kTickTolerance = 1e-3f;

const char* const kPlayerTimer = "updatePlayer";
const char* const kOppoTimer = "updateAI";
const char* const kBotTimer = "BotDelayUpdate";
const char* const kResultsTimer = "GameOverUpdate";

// The badge level of a player with that many cups.
int badgeLevel(int cups) {
  // Each bound belongs to the level above it: 999 cups give 1, 1000 give 2, and 2500 or more give
  // 5.
  if (cups < 1000) return 1;
  if (cups < 1500) return 2;
  if (cups < 2000) return 3;
  if (cups < 2500) return 4;
  return 5;
}

eng::Label* numberLabel(const char* font, int value) {
  return eng::Label::createWithBMFont(font, std::to_string(value));
}

}  // namespace

SceneGame* SceneGame::createGame() { return eng::createAutoreleased<SceneGame>(); }

// One slot for the whole program, made on first use and returned by reference so that it can be
// filled from outside. While it is empty, init opens the battle without a tutorial.
ScreenFactories::Factory& SceneGame::guideLayer() {
  static ScreenFactories::Factory slot;
  return slot;
}

// The order matters: the stored match is consumed first, then GameGlobal's battle is started, then
// the HUD and the game layer are built. A missing picture in the ground, the HUD or the game layer
// makes the whole scene fail, while a missing effect or guide is passed over.
bool SceneGame::init() {
  if (!Scene::init()) return false;
  GameGlobal* g = GameGlobal::getInstance();
  // A battle opens only on a match the server has just announced.
  if (!g->matchReady) {
    eng::log("SceneGame: no match is stored; no battle opens");
    return false;
  }
  g->matchReady = false;
  // Only a battle that opens counts as one (leaving the app in one gives it up).
  if (g->isBotBattle) botCards = g->botSlates;
  g->inBattle = 1;
  visible_ = eng::Director::getInstance()->getVisibleSize();

  // The remainder is 0 to 3, so kind runs from 1 to 4 and picks both the ground picture and the
  // effect that goes with it.
  const int kind = static_cast<int>(lrand48() % 4) + 1;
  eng::Sprite* ground = eng::Sprite::create("groundgame" + std::to_string(kind) + ".png");
  if (!ground) return false;
  ground->setPosition(visible_.width / 2, visible_.height / 2);
  addChild(ground);
  addEffect(kind);

  controlShadow = eng::Sprite::createWithSpriteFrameName("control_shadow.png");
  if (!controlShadow) return false;
  const eng::Size shadowSize = controlShadow->getContentSize();
  // Anchors are fractions of the picture, so this puts the anchor 50 pixels in from the left and
  // bottom edges; on a picture 500 wide that would be 50 / 500 = 0.1. The point set below is where
  // that inner spot lies, not the corner.
  controlShadow->setAnchorPoint(eng::Vec2(50 / shadowSize.width, 50 / shadowSize.height));
  controlShadow->setPosition(140, 88);
  addChild(controlShadow, kShadowZ);

  // Has to come before initUI, which reads power, block counts and the side to move from
  // GameGlobal.
  g->startBattle();
  if (!initUI()) return false;
  gameLayer = LayerGame::cretateGameLayer();
  if (!gameLayer) return false;
  addChild(gameLayer, kLayerZ);
  // A new player's tutorial goes on over this battle.
  if (g->needGuide && guideLayer()) {
    if (eng::Node* guide = ScreenFactories::make(guideLayer(), "LayerGuide")) {
      addChild(guide, kGuideZ);
    }
  }

  // A bot battle opens with the bot thinking; afterBotMove then hands the turn to the local
  // player.
  if (g->isBotBattle) botPutCard();
  scheduleUpdate();
  return true;
}

// --- Layout ----------------------------------------------------------------------------------

void SceneGame::addEffect(int kind) {
  // Kinds 1 and 4 are particle systems, 2 and 3 are armature animations. A resource that is
  // missing just ends the method, and the battle goes on without the effect.
  if (kind == 1 || kind == 4) {
    const std::string folder = kind == 1 ? "effect/fire/" : "effect/snow/";
    eng::ParticleSystem* particles =
        eng::ParticleSystem::create(folder + (kind == 1 ? "effect_fire.plist" : "snow.plist"));
    if (!particles) return;
    particles->setTextureWithRect(folder + (kind == 1 ? "particle-fire.png" : "particle-snow.png"),
                                  eng::Rect(0, 0, 32, 32));
    particles->setScale(2);
    particles->setAutoRemoveOnFinish(true);
    if (kind == 1) {
      particles->setPosition(540, 0);
    } else {
      particles->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
      particles->setPosition(540, 1920);
    }
    addChild(particles, kEffectZ);
    return;
  }
  if (kind != 2 && kind != 3) return;
  const std::string name = kind == 2 ? "shazishazi" : "caoqipan";
  const std::string folder = std::string("effect/") + (kind == 2 ? "sand/" : "grass/") + name;
  // The armature's data is registered first, because create looks it up by name. For kind 2 the
  // files are effect/sand/shazishazi0.png, shazishazi0.plist and shazishazi.ExportJson in the same
  // folder.
  eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(folder + "0.png", folder + "0.plist",
                                                               folder + ".ExportJson");
  eng::Armature* armature = eng::Armature::create(name);
  if (!armature) return;
  if (kind == 2) {
    armature->setScale(0.5f);
    armature->setPosition(540, 1000);
  } else {
    armature->setAnchorPoint(eng::Vec2(0, 1));
    armature->setPosition(0, visible_.height);
    armature->setScale(2);
  }
  addChild(armature, kEffectZ);
  armature->getAnimation()->playWithIndex(0);
}

// Stops at the first widget that cannot be made and returns false, which makes init fail. The
// labels and flags the turn code writes to later are therefore present in a scene that opened, and
// that code uses them without a null check.
bool SceneGame::initUI() {
  GameGlobal* g = GameGlobal::getInstance();
  const float w = visible_.width;
  const float h = visible_.height;
  if (!addHelpButton()) return false;

  powerLabel = numberLabel(game::kFontNumYellow, g->groundPower);
  if (!powerLabel) return false;
  powerLabel->setPosition(0.97f * w, 395);
  powerLabel->setScale(0.8f);
  powerLabel->setName("powerLabel");
  addChild(powerLabel, kHudZ);

  using Res = eng::ui::Widget::TextureResType;
  turnEndButton =
      eng::ui::Button::create("round_end.png", "round_end.png", "round_not.png", Res::PLIST);
  if (!turnEndButton) return false;
  turnEndButton->setTag(kTurnEndTag);
  turnEndButton->setPressedActionEnabled(true);
  // The position is the button's centre, so taking off half its width sets it flush with the right
  // edge.
  turnEndButton->setPosition(eng::Vec2(w - turnEndButton->getContentSize().width / 2, 180));
  turnEndButton->addTouchEventListener(
      [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { overMyTurn(sender, type); });
  addChild(turnEndButton, kHudZ);

  eng::ui::Button* exit = eng::ui::Button::create("game_exit.png", "game_exit.png", "", Res::PLIST);
  if (!exit) return false;
  exit->setPressedActionEnabled(true);
  exit->setPosition(eng::Vec2(36, 140));
  exit->setName("exitButton");
  exit->addTouchEventListener(
      [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { back2Menu(sender, type); });
  addChild(exit, kHudZ);

  if (!addPlayers()) return false;

  oppoTurnFlag = eng::Sprite::createWithSpriteFrameName("round_flag.png");
  selfTurnFlag = eng::Sprite::createWithSpriteFrameName("round_flag.png");
  countdownLabel = numberLabel(game::kFontNumWhite, rules::kTurnSeconds);
  oppoCountLabel = numberLabel(game::kFontNumYellow, g->oppoBlocks);
  selfCountLabel = numberLabel(game::kFontNumYellow, g->selfBlocks);
  if (!oppoTurnFlag || !selfTurnFlag || !countdownLabel || !oppoCountLabel || !selfCountLabel) {
    return false;
  }
  oppoTurnFlag->setName("oppoTurnFlag");
  selfTurnFlag->setName("selfTurnFlag");
  // Both sides use the same picture; half a turn makes the opponent's flag point the other way.
  oppoTurnFlag->setRotation(180);
  oppoTurnFlag->setPosition(0.415f * w, 0.967f * h);
  selfTurnFlag->setPosition(0.585f * w, 0.967f * h);
  countdownLabel->setPosition(0.5f * w, 0.975f * h);
  oppoCountLabel->setPosition(0.34f * w, 0.975f * h);
  selfCountLabel->setPosition(0.66f * w, 0.975f * h);
  countdownLabel->setName("countdownLabel");
  oppoCountLabel->setName("oppoCountLabel");
  selfCountLabel->setName("selfCountLabel");
  for (eng::Node* n :
       {static_cast<eng::Node*>(oppoTurnFlag), static_cast<eng::Node*>(selfTurnFlag),
        static_cast<eng::Node*>(countdownLabel), static_cast<eng::Node*>(oppoCountLabel),
        static_cast<eng::Node*>(selfCountLabel)}) {
    addChild(n, kHudZ);
  }

  countdown = rules::kTurnSeconds;
  // Opens the first turn without showTurnOf, since no other timer is running yet. The button
  // starts enabled and both the flags and the shadow start visible, so each branch changes just
  // what its side needs: on the opponent's turn the shadow stays over the hand.
  if (g->currentCamp == CAMP_SELF) {
    schedule([this](float dt) { updatePlayer(dt); }, 1, kPlayerTimer);
    oppoTurnFlag->setVisible(false);
    controlShadow->setVisible(false);
    showBanner("battlefrist.png");
  } else {
    schedule([this](float dt) { updateAI(dt); }, 1, kOppoTimer);
    turnEndButton->setEnabled(false);
    selfTurnFlag->setVisible(false);
    showBanner("battlesecond.png");
  }
  return true;
}

bool SceneGame::addHelpButton() {
  eng::Sprite* help = eng::Sprite::createWithSpriteFrameName("shuo.png");
  if (!help) return false;
  help->setPosition(36, 270);
  help->setName("helpButton");
  addChild(help, kHudZ);
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [help](eng::Touch* touch, eng::Event*) {
    // The button is a direct child of the scene, so its bounding box and the touch location can be
    // compared without conversion as long as the scene itself is not moved.
    return help->getBoundingBox().containsPoint(touch->getLocation());
  };
  listener->onTouchEnded = [this, help](eng::Touch* touch, eng::Event*) {
    // The finger must also lift on the button; sliding off it cancels the press.
    if (help->getBoundingBox().containsPoint(touch->getLocation())) showHelp();
  };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, help);
  return true;
}

void SceneGame::showHelp() {
  // The alpha is 0, so the cover itself is invisible; it carries the picture and the listener and
  // takes both away with it.
  eng::LayerColor* cover = eng::LayerColor::create(eng::Color4B(155, 0, 0, 0));
  eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName("shuoming.png");
  if (!cover || !picture) return;
  picture->setPosition(540, 960);
  cover->addChild(picture);
  cover->setName("helpPicture");
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // The next touch anywhere takes the picture away, and nothing under it reacts.
  listener->onTouchBegan = [cover](eng::Touch*, eng::Event*) {
    cover->removeFromParent();
    return true;
  };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, cover);
  addChild(cover, kHelpZ);
}

bool SceneGame::addPlayers() {
  GameGlobal* g = GameGlobal::getInstance();
  const float w = visible_.width;
  const float h = visible_.height;
  oppoNameLabel = eng::Label::createWithTTF(g->oppoUser.getUserName(), game::kFontTTF, 50);
  selfNameLabel = eng::Label::createWithTTF(g->selfUser->getUserName(), game::kFontTTF, 50);
  oppoCupsLabel = numberLabel(game::kFontNumYellow, g->oppoUser.getHornor());
  selfCupsLabel = numberLabel(game::kFontNumYellow, g->selfUser->getHornor());
  // The level is part of the picture's name: 1700 cups are level 3 and load xiao3.png.
  eng::Sprite* oppoBadge = eng::Sprite::createWithSpriteFrameName(
      "xiao" + std::to_string(badgeLevel(g->oppoUser.getHornor())) + ".png");
  eng::Sprite* selfBadge = eng::Sprite::createWithSpriteFrameName(
      "xiao" + std::to_string(badgeLevel(g->selfUser->getHornor())) + ".png");
  if (!oppoNameLabel || !selfNameLabel || !oppoCupsLabel || !selfCupsLabel || !oppoBadge ||
      !selfBadge) {
    return false;
  }
  // The opponent's name is held by its left edge and the local player's by its right edge, so a
  // long name grows towards the middle and not off the screen.
  oppoNameLabel->setAnchorPoint(eng::Vec2(0, 1));
  oppoNameLabel->setPosition(0.03f * w, 0.99f * h);
  selfNameLabel->setAnchorPoint(eng::Vec2(1, 1));
  selfNameLabel->setPosition(0.97f * w, 0.99f * h);
  for (eng::Label* name : {oppoNameLabel, selfNameLabel}) name->setScale(0.8f);
  oppoCupsLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
  oppoCupsLabel->setPosition(0.12f * w, 0.957f * h);
  selfCupsLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
  selfCupsLabel->setPosition(0.84f * w, 0.957f * h);
  for (eng::Label* cups : {oppoCupsLabel, selfCupsLabel}) cups->setScale(0.6f);
  oppoBadge->setPosition(0.1f * w, 0.955f * h);
  selfBadge->setPosition(0.82f * w, 0.955f * h);
  for (eng::Node* n :
       {static_cast<eng::Node*>(oppoNameLabel), static_cast<eng::Node*>(selfNameLabel),
        static_cast<eng::Node*>(oppoCupsLabel), static_cast<eng::Node*>(selfCupsLabel),
        static_cast<eng::Node*>(oppoBadge), static_cast<eng::Node*>(selfBadge)}) {
    addChild(n, kHudZ);
  }
  return true;
}

// The banner grows, settles, stays and removes itself after 0.1 + 0.1 + 1.2 = 1.4 seconds, so no
// pointer to it is kept. A missing picture means no banner and nothing else.
void SceneGame::showBanner(const char* picture) {
  eng::Sprite* banner = eng::Sprite::create(picture);
  if (!banner) return;
  banner->setPosition(0.5f * visible_.width, visible_.height - 730);
  addChild(banner, kBannerZ);
  banner->runAction(
      eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.1f), eng::ScaleTo::create(0.1f, 1),
                            eng::DelayTime::create(1.2f), eng::RemoveSelf::create(), nullptr));
}

void SceneGame::showCountdown() {
  countdownLabel->setString(std::to_string(std::max(countdown, 0)));
}

// --- Entering and leaving --------------------------------------------------------------------

void SceneGame::onEnter() {
  Scene::onEnter();
  MySound::getInstance()->playBGM("audio/backbattle.mp3");
  powerListener_ = eng::EventListenerCustom::create("PowerChange", [this](eng::EventCustom* e) {
    // The event's data is read as a C string; null shows as 0.
    const char* text = e->getUserData();
    powerLabel->setString(text ? text : "0");
    // A pulse still running is stopped first, or two would pull at the scale together. The new one
    // ends at 0.8, the scale initUI gave the label, so both values must change together.
    powerLabel->stopAllActions();
    powerLabel->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1),
                                                eng::ScaleTo::create(0.2f, 0.8f), nullptr));
  });
  // A listener with fixed priority is not tied to a node's life and its callback holds this scene,
  // so onExit has to remove it.
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
      powerListener_, 1);
}

void SceneGame::onExit() {
  eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
  // Removal goes by event name, so it takes away every listener of these three events, including
  // those registered elsewhere. onEnter puts back just the PowerChange one when the scene returns.
  for (const char* name : {"PowerChange", "OppoAdd", "SelfAdd"}) {
    events->removeCustomEventListeners(name);
  }
  powerListener_ = nullptr;
  MySound::getInstance()->stopBGM();
  Scene::onExit();
}

void SceneGame::cleanup() {
  // Only a scene that goes ends the battle; one pushed over it (the reconnect pop-up) does not.
  GameGlobal* g = GameGlobal::getInstance();
  g->DataReset();
  // The blocks leave with this scene; nothing may point at them afterwards.
  g->board = {};
  g->controlBlocks = {};
  Scene::cleanup();
}

// --- The turn state machine ----------------------------------------------------------------

void SceneGame::update(float /*dt*/) {
  SocketClient* client = SocketClient::getInstance();
  GameGlobal* g = GameGlobal::getInstance();
  if (client->hasResponse) {
    // Lowered before anything is handled, so that a flag raised during the handling survives to
    // the next frame. afterBotMove depends on this: it raises the flag for the turn change that
    // follows the bot's move.
    client->hasResponse = false;
    // Moves that arrived together with a turn change are still shown before it.
    showArrivedMoves();
    switch (g->battlePhase) {
      case BattlePhase::kTurnStarts:
        // The shadow changes here and not in showTurnOf: after the local player ends a turn it
        // stays hidden until the opponent's turn start is handled.
        controlShadow->setVisible(g->currentCamp == CAMP_OPPO);
        if (g->currentCamp == CAMP_OPPO) {
          showTurnOf(false);
        } else {
          overOppositeTurn();
        }
        if (ItemGround* banner =
                ItemGround::createGround(static_cast<GameState>(g->currentCamp), g->roundNumber)) {
          banner->setPosition(0.5f * visible_.width, visible_.height - 730);
          addChild(banner, kBannerZ);
        }
        break;
      case BattlePhase::kResults:
        // The last move may have come with the results: the counts show the final board.
        if (g->countsDirty) showCounts();
        // Clearing comes before the results timer is scheduled, as it would take that one away
        // too. The return then skips totalBlockNumber, so the final board does not trigger another
        // report.
        unscheduleAllCallbacks();
        unscheduleUpdate();
        scheduleOnce([this](float dt) { GameOverUpdate(dt); }, kResultsDelay, kResultsTimer);
        return;
      case BattlePhase::kMoveArrived:
        // Against a person the moves shown above are all there is to do, and the turn change comes
        // as a phase of its own. Against the bot the scene makes that change itself.
        if (g->isBotBattle) afterBotMove();
        break;
      case BattlePhase::kNone:
        break;
    }
  }
  totalBlockNumber();
}

void SceneGame::showArrivedMoves() {
  GameGlobal* g = GameGlobal::getInstance();
  // The loop needs getOppoSlate to take one move off the queue at each call, also when it returns
  // null; otherwise it would never end.
  while (!g->arrivedMoves.empty()) {
    g->countsDirty = true;
    ItemSlate* s = g->getOppoSlate();
    if (!s) continue;
    if (s->slate.getSlateType() != SLATE_SPELL) {
      gameLayer->addChild(s, LayerGame::kSlateZ);
      s->playPlacementEffect();
      continue;
    }
    // A spell does its work on the blocks; only its picture shows, fading away.
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(s->getFrameName());
    if (!picture) continue;
    const eng::Size size = picture->getContentSize();
    // The point 50 pixels in from the lower left corner lies on the position of the spell's anchor
    // cell, so the picture extends from there over its other cells.
    picture->setAnchorPoint(eng::Vec2(50 / size.width, 50 / size.height));
    picture->setPosition(
        g->getPositionByIndexInBattle(s->slate.getPosRow(), s->slate.getPosColumn()));
    picture->setName("oppoSpell");
    gameLayer->addChild(picture, LayerGame::kSlateZ);
    picture->runAction(eng::Sequence::create(eng::FadeOut::create(kSpellFadeSeconds),
                                             eng::RemoveSelf::create(), nullptr));
  }
}

// Does for a bot battle what a turn change from the server does otherwise. If the bot's blocks
// have reached the ending count, the end is reported and no new turn begins. If not, the local
// player gets the income and the turn, and the phase and flag are set so that update opens the
// turn on the next frame by the usual path.
void SceneGame::afterBotMove() {
  GameGlobal* g = GameGlobal::getInstance();
  if (g->oppoBlocks >= rules::kEndingBlocks) {
    reportEnd(false);
    return;
  }
  // Worked out before beginTurn, so the income follows the round number as it stands when the
  // bot's move is done.
  g->GroundPower(g->groundPower + rules::turnIncome(g->roundNumber));
  g->beginTurn(CAMP_SELF);
  g->battlePhase = BattlePhase::kTurnStarts;
  SocketClient::getInstance()->hasResponse = true;
}

void SceneGame::updatePlayer(float /*dt*/) {
  // Runs once a second on the local turn. The warning sounds on the tick that reaches 3, and the
  // tick that reaches 0 ends the turn.
  --countdown;
  showCountdown();
  if (countdown == kWarningSecond) MySound::getInstance()->playEffect("audio/last3.mp3");
  if (countdown > 0) return;
  // Stopped here and not left to showTurnOf, because with autoEndTurn off the turn stays open and
  // the count would run on below zero.
  unschedule(kPlayerTimer);
  // During the tutorial the turn waits for the button.
  if (turnEndButton->isEnabled() && GameGlobal::getInstance()->autoEndTurn) {
    // Passes for a release of the button, so a timeout and a press end the turn in the same way.
    overMyTurn(nullptr, eng::ui::Widget::TouchEventType::ENDED);
  }
}

// Drives the display alone. Reaching 0 does not end the opponent's turn; that waits for the next
// phase to arrive in update.
void SceneGame::updateAI(float /*dt*/) {
  --countdown;
  if (countdown >= 0) showCountdown();
  if (countdown <= 0) unschedule(kOppoTimer);
}

void SceneGame::overMyTurn(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
  // showTurnOf disables the button, so a second call in the same turn, such as a press just after
  // the timeout, returns here. The button also reports the start of a touch, which must not end
  // the turn.
  if (!turnEndButton->isEnabled() || type != eng::ui::Widget::TouchEventType::ENDED) return;
  GameGlobal* g = GameGlobal::getInstance();
  SocketClient* client = SocketClient::getInstance();
  // Taken before turnOver and botPutCard, so the decision below is about the round just played
  // whatever those calls change.
  const int round = g->roundNumber;
  showTurnOf(false);

  // Against the bot too the turn end tells the server the counts.
  client->turnOver();
  if (g->isBotBattle) botPutCard();
  // The side that moved second recycles in the late rounds and reports the end in the last.
  if (g->oppoUser.getFirst() != 0) return;
  // Reached when the opponent's getFirst is 0, which makes the local player the one who closes the
  // round.
  switch (rules::afterSecondTurn(round)) {
    case rules::AfterSecondTurn::kRecycle:
      client->Recovery(0);
      break;
    case rules::AfterSecondTurn::kReport:
      reportEnd(false);
      break;
    case rules::AfterSecondTurn::kNextTurn:
      break;
  }
}

void SceneGame::overOppositeTurn() { showTurnOf(true); }

// Starts a fresh countdown for one side and stops the other side's timer. Both timers lower the
// same countdown, so with both running it would drop by two each second.
void SceneGame::showTurnOf(bool local) {
  countdown = rules::kTurnSeconds;
  showCountdown();
  if (local) {
    schedule([this](float dt) { updatePlayer(dt); }, 1, kPlayerTimer);
    unschedule(kOppoTimer);
  } else {
    schedule([this](float dt) { updateAI(dt); }, 1, kOppoTimer);
    unschedule(kPlayerTimer);
  }
  selfTurnFlag->setVisible(local);
  oppoTurnFlag->setVisible(!local);
  turnEndButton->setEnabled(local);
}

void SceneGame::totalBlockNumber() {
  GameGlobal* g = GameGlobal::getInstance();
  // update calls this every frame; the flag keeps the board from being recounted when nothing has
  // changed.
  if (!g->countsDirty) return;
  showCounts();
  // Covers the local player's blocks; the bot's are checked in afterBotMove. Later recounts may
  // meet the same full board again, and reportEnd turns the repeats away.
  if (g->selfBlocks >= rules::kEndingBlocks) reportEnd(false);
}

void SceneGame::showCounts() {
  GameGlobal* g = GameGlobal::getInstance();
  g->countsDirty = false;
  // The recount has to come before the labels, which read the two totals it refreshes.
  g->totalBlockNumber();
  selfCountLabel->setString(std::to_string(g->selfBlocks));
  oppoCountLabel->setString(std::to_string(g->oppoBlocks));
}

void SceneGame::GameOverUpdate(float /*dt*/) {
  // Stops the scene's own timers and listeners. The result layer is a separate node added
  // afterwards, so its animations and button still work.
  pause();
  const DataOver result = GameGlobal::getInstance()->battleResult;
  if (LayerOver* over = LayerOver::createOver(result)) addChild(over, kDialogZ);
}

void SceneGame::back2Menu(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
  if (type != eng::ui::Widget::TouchEventType::ENDED) return;
  SocketClient::getInstance()->hasResponse = false;
  Layerexit* dialog = Layerexit::create();
  if (!dialog) return;
  // Nothing here pauses the battle, so the countdown goes on under the dialog and the turn can end
  // while it is open.
  dialog->onSurrender = [this] { reportEnd(true); };
  addChild(dialog, kDialogZ);
}

void SceneGame::reportEnd(bool surrender) {
  // Several paths can find the same end, for example a full board in totalBlockNumber followed by
  // the last round's turn end in overMyTurn. The first one counts, and the flag holds for the life
  // of the scene. This method opens no result screen; that follows when update meets the results
  // phase.
  if (endReported_) {
    eng::log("SceneGame: the end of this battle was reported already");
    return;
  }
  endReported_ = true;
  GameGlobal* g = GameGlobal::getInstance();
  SocketClient* client = SocketClient::getInstance();
  // A bot battle won inside the local turn: its counts go first, as a turn end's.
  if (g->isBotBattle && !surrender && g->currentCamp == CAMP_SELF) client->sendTurnEnd();
  client->battleLose(surrender);
}

// --- The bot -----------------------------------------------------------------------------------

void SceneGame::botPutCard() {
  botTimer = 0;
  schedule([this](float dt) { BotDelayUpdate(dt); }, 1, kBotTimer);
}

void SceneGame::BotDelayUpdate(float dt) {
  // The cast drops the fraction, so the timer holds whole seconds. A tick of 0.9995 gives 0 +
  // 0.9995 + 0.001 = 1.0005 and counts as 1; without the tolerance it would fall back to 0 each
  // time and the bot would not move.
  botTimer = static_cast<int>(static_cast<float>(botTimer) + dt + kTickTolerance);
  if (botTimer < rules::kBotThinkSeconds) return;
  botTimer = 0;
  unschedule(kBotTimer);
  GameGlobal* g = GameGlobal::getInstance();
  const BattleSession* battle = g->battle();
  if (battle) {
    const battle::BotTurn turn = battle::takeBotTurn(battle->view().board, botCards);
    // Uses GameGlobal's entry for the id and not the bot's own card; if there is none, the turn is
    // a pass.
    const DataSlate* card = turn.card ? g->getSlateById(turn.card->getSlateID()) : nullptr;
    // A slate that fits nowhere (or none left) is a pass: no move goes on the board, and the
    // move the bot made before is not laid again.
    // The claims are the bot's own roll on its side of the board, then they arrive here as
    // any opponent's move does.
    if (card && turn.anchor) {
      // An empty answer from botMove is a pass as well.
      if (std::optional<rules::Move> move =
              battle::botMove(battle->view(), battle::cardOf(*card), *turn.anchor)) {
        g->receiveBotMove(*card, *move);
      }
    }
  }
  // Set after a pass too. update then runs afterBotMove, which gives the turn back; without it the
  // local player's button would stay disabled and the battle would stand still.
  g->battlePhase = BattlePhase::kMoveArrived;
  SocketClient::getInstance()->hasResponse = true;
}
