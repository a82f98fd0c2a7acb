/*
 * Connects the parts of the game at launch and reacts when the app leaves or returns to the
 * foreground. Launch sets up the display, installs the connection and battle hooks, fills the
 * factory slots through which screens open one another, and only then builds and runs the first
 * scene. That order matters, because scenes may ask for a slot or a hook as soon as they run. The
 * hooks are plain functions stored in SocketClient and GameGlobal, which therefore need not know
 * the screens or each other.
 */
#include "wiring/AppDelegate.h"

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "battle/SceneGame.h"
#include "collection/LayerBook.h"
#include "collection/LayerDraw.h"
#include "collection/LayerHonor.h"
#include "collection/LayerTreasure.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/ui/Widget.h"
#include "menus/LayerLogin.h"
#include "menus/LayerMenuUI.h"
#include "menus/LayerNickname.h"
#include "menus/MenuScreens.h"
#include "net/SocketClient.h"
#include "shop/LayerActivity.h"
#include "shop/LayerRecharge.h"
#include "social/GroupFriend.h"
#include "social/LayerFriend.h"
#include "social/LayerMail.h"
#include "social/LayerRanking.h"
#include "social/LayerReplay.h"
#include "social/LayerSNone.h"
#include "social/LayerSociety.h"
#include "social/SocietyKit.h"
#include "start/ScenePreLoading.h"
#include "tutorial/LayerGuide.h"
#include "ui/LayerLoad.h"
#include "ui/ScreenFactories.h"

namespace {

// Shared by both connection texts, so they appear in the same place and size.
constexpr int kReportFontSize = 50;
const eng::Vec2 kReportAt(game::kCentreX, game::kCentreY);
// What the player reads when a request of theirs was lost with the old connection.
constexpr const char* kTryAgainText = "网络已恢复，请重新操作";

// Serves both a lost connection and a failed send, so the player sees the same text and button in
// either case.
void showReconnecting() {
  GameGlobal* g = GameGlobal::getInstance();
  g->PopUpText(kReportFontSize, kReportAt, eng::Color3B::WHITE, "Reconnecting.....");
  g->ShowReconnectButton();
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
  // The host opens the window (titled "Korvel") before launching the app.
  eng::Director* director = eng::Director::getInstance();
  director->setDisplayStats(false);
  // The 1.0 matters: 1 / 60 in whole numbers would give 0.
  director->setAnimationInterval(1.0 / 60);
  // SHOW_ALL scales by the smaller ratio and leaves bars on the other axis. A 1080 x 2400 window
  // has ratios 1 and 1.25, so the scale is 1 and 480 units of height are left over as bars.
  director->setDesignResolutionSize(game::kDesignWidth, game::kDesignHeight,
                                    eng::ResolutionPolicy::SHOW_ALL);
  // Set before the first scene is built, so its widgets already find the font.
  eng::ui::Widget::setDefaultFont(game::kFontTTF);
  installConnectionReports();
  installBattleOutlet();
  // The login, nickname and menu screens; a slot filled before the launch keeps its screen.
  if (!ScreenFactories::loginLayer()) {
    ScreenFactories::loginLayer() = [] { return LayerLogin::create(); };
  }
  if (!ScreenFactories::nicknameLayer()) {
    ScreenFactories::nicknameLayer() = [] { return LayerNickname::create(); };
  }
  if (!ScreenFactories::menuBars()) {
    ScreenFactories::menuBars() = [] { return LayerMenuUI::create(); };
  }
  if (!MenuScreens::bookLayer())
    MenuScreens::bookLayer() = [] { return LayerBook::createLayerBook(); };
  if (!MenuScreens::treasureLayer()) {
    MenuScreens::treasureLayer() = [] { return LayerTreasure::createLayerTreasure(); };
  }

  if (!MenuScreens::friendLayer()) {
    MenuScreens::friendLayer() = [] { return LayerFriend::create(); };
  }

  if (!MenuScreens::mailLayer()) MenuScreens::mailLayer() = [] { return LayerMail::create(); };
  if (!MenuScreens::activityLayer()) {
    MenuScreens::activityLayer() = [] { return LayerActivity::create(); };
  }
  if (!MenuScreens::rankingLayer()) {
    MenuScreens::rankingLayer() = [] { return LayerRanking::create(); };
  }
  if (!MenuScreens::replayLayer()) {
    MenuScreens::replayLayer() = [] { return LayerReplay::create(); };
  }
  if (!MenuScreens::societyLayer()) MenuScreens::societyLayer() = SocietyKit::playerScreen;
  if (!SocietyKit::guildPage()) SocietyKit::guildPage() = [] { return LayerSociety::create(); };
  if (!SocietyKit::guildList()) SocietyKit::guildList() = [] { return LayerSNone::create(); };
  if (!MenuScreens::deckViewer()) {
    // Unlike the slots above, this one takes an argument: the player whose deck is shown.
    MenuScreens::deckViewer() = [](DataUser* user) { return GroupFriend::createGroupFriend(user); };
  }
  // The tutorial: from its first step over the menu, from its first battle step over the
  // scripted battle.
  if (!MenuScreens::guideLayer()) {
    MenuScreens::guideLayer() = [] { return LayerGuide::cretateLayerGuide(0); };
  }
  if (!SceneGame::guideLayer()) {
    SceneGame::guideLayer() = [] {
      // The same class serves both guide slots; only the starting step differs from the menu's,
      // which begins at 0.
      return LayerGuide::cretateLayerGuide(LayerGuide::kFirstBattleStep);
    };
  }
  if (!MenuScreens::battleScene()) {
    MenuScreens::battleScene() = [] { return SceneGame::createGame(); };
  }
  MenuScreens::drawLayer() = [] { return LayerDraw::createLayerDraw(); };
  if (!MenuScreens::rechargeLayer()) {
    MenuScreens::rechargeLayer() = [] { return LayerRecharge::create(); };
  }
  if (!ScreenFactories::rechargeVerified()) {
    ScreenFactories::rechargeVerified() = [] { LayerRecharge::afterVerify(); };
  }
  if (!MenuScreens::honorLayer()) {
    MenuScreens::honorLayer() = [] {
      return LayerHonor::createHonorLayer(LayerHonor::kDailyTasks);
    };
  }

  // Built last, once the slots and hooks are in place. On failure they stay installed, but no
  // scene runs and the launch reports false.
  ScenePreLoading* first = ScenePreLoading::createLoading();
  if (!first) {
    eng::log("the preloading scene could not be built");
    return false;
  }
  director->runWithScene(first);
  return true;
}

void AppDelegate::installBattleOutlet() {
  // GameGlobal hands over a move without knowing the socket; replacing this function sends the
  // moves elsewhere.
  GameGlobal::getInstance()->battleOutlet = [](const wire::msg::out::SendBattle& move) {
    SocketClient::getInstance()->sendBattle(move);
  };
}

void AppDelegate::installConnectionReports() {
  SocketClient* client = SocketClient::getInstance();
  client->onConnectionLost = showReconnecting;
  client->onSendFailed = showReconnecting;
  client->onResumed = [](bool resent) {
    // A packet sent again has its answer coming, and its waiting layer waits for it.
    if (resent) return;
    // The count decides whether to speak: with no waiting layer nothing of the player's was
    // dropped, so no text appears. A null running scene counts as 0 too.
    if (LayerLoad::dismissWaiting(eng::Director::getInstance()->getRunningScene()) > 0) {
      GameGlobal::getInstance()->PopUpText(kReportFontSize, kReportAt, eng::Color3B::WHITE,
                                           kTryAgainText);
    }
  };
}

void AppDelegate::applicationDidEnterBackground() {
  eng::Director::getInstance()->stopAnimation();
  // Only the value 1 leads to the battleLose call; any other state of inBattle goes straight to
  // pausing the sound.
  if (GameGlobal::getInstance()->inBattle == 1) SocketClient::getInstance()->battleLose(true);
  MySound::getInstance()->PauseBGM();
}

// Reverses the stopped animation and the paused music. The battleLose call made on the way out has
// no counterpart here.
void AppDelegate::applicationWillEnterForeground() {
  eng::Director::getInstance()->startAnimation();
  MySound::getInstance()->ResumeBGM();
}
