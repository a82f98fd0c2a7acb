/*
 * Loads the menu atlases behind a splash, then hands over to the loading scene and starts the
 * platform SDK. Each texture completion runs loadCallBack, which counts it and registers one
 * atlas; the count alone triggers the handover.
 */
#include "start/ScenePreLoading.h"

#include "app/Settings.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"
#include "platform/CUCGameSDK.h"
#include "start/SceneLoading.h"

ScenePreLoading* ScenePreLoading::createLoading() {
  return eng::createAutoreleased<ScenePreLoading>();
}

bool ScenePreLoading::init() {
  if (!Scene::init()) return false;
  eng::Sprite* splash = eng::Sprite::create("2sxs2xws2s.png");
  if (!splash) return false;
  splash->setPosition(540, 960);
  addChild(splash);

  // Lets a late completion find out that the scene is gone before it uses `this`.
  std::weak_ptr<char> alive = alive_;
  for (const std::string& name : atlasNames_) {
    eng::TextureCache::getInstance().addImageAsync("Item/" + name + ".png",
                                                   [this, alive](eng::Texture2D* texture) {
                                                     if (!alive.expired()) loadCallBack(texture);
                                                   });
  }
  return true;
}

void ScenePreLoading::loadCallBack(eng::Texture2D* texture) {
  if (loaded_ >= static_cast<int>(atlasNames_.size())) return;
  const std::string& name = atlasNames_[static_cast<size_t>(loaded_)];
  // A failed texture is only logged and still counts, so one missing picture does not hold the
  // player on the splash.
  if (!texture) eng::log("ScenePreLoading: a texture of the menus did not load");
  eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Item/" + name + ".plist",
                                                               "Item/" + name + ".png");
  ++loaded_;
  // The first five completions stop here; the sixth goes on, and the range check above keeps the
  // handover from running twice.
  if (loaded_ < static_cast<int>(atlasNames_.size())) return;

  eng::Director::getInstance()->replaceScene(SceneLoading::createLoading());
  UCGameSDK::SDKParams params;
  params.put("gameId", settings().gameId);
  params.put("enablePayHistory", true);
  params.put("enableUserCharge", false);
  params.put("orientation", 0);
  UCGameSDK::CUCGameSDK::initSDK(&params);
}
