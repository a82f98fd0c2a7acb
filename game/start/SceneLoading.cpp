/*
 * Sets up the connection, the splash with its fire, and the loading layer that carries on to the
 * login. The constructor connects before init builds the nodes, and the tables are read later, on
 * entry.
 */
#include "start/SceneLoading.h"

#include "app/GameGlobal.h"
#include "app/Settings.h"
#include "eng/Director.h"
#include "eng/ParticleSystem.h"
#include "eng/Sprite.h"
#include "net/SocketClient.h"
#include "start/LayerEdit.h"

SceneLoading::SceneLoading() {
  SocketClient* client = SocketClient::getInstance();
  // A socket that is already open is kept, so coming back to this scene does not connect a second
  // time.
  if (client->sock == 0) {
    client->connectServer(settings().serverAddress.c_str(), settings().serverPort);
  }
}

SceneLoading* SceneLoading::createLoading() { return eng::createAutoreleased<SceneLoading>(); }

bool SceneLoading::init() {
  if (!Scene::init()) return false;
  eng::Sprite* splash = eng::Sprite::create("2sxs2xws2s.png");
  if (!splash) return false;
  splash->setPosition(540, 960);
  addChild(splash);

  eng::ParticleSystemQuad* fire = eng::ParticleSystemQuad::create("z.plist");
  if (!fire) return false;
  if (!fire->setTextureWithRect("particle-fire.png", eng::Rect(0, 0, 32, 32))) return false;
  fire->setPosition(540, 960);
  addChild(fire);

  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  LayerEdit* edit = LayerEdit::createLayerEdit();
  if (!edit) return false;
  // Z-order 1 keeps the progress bar and the login layers above the splash and the fire, which are
  // both at 0.
  addChild(edit, 1);
  return true;
}

void SceneLoading::onEnter() {
  Scene::onEnter();
  GameGlobal* g = GameGlobal::getInstance();
  g->readSlates();
  g->readHonor();
  g->readText();
  g->readDay();
}
