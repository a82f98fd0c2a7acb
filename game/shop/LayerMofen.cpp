/*
 * Builds a page of four chests that are bought with the player's mofen and turns a touch into a
 * draw request to the server. The touch leads from buttonCall through a waiting layer to
 * playOpening, and the end of the opening animation leads to mofencall, which shows the result and
 * clears up. The page holds the chests, the sparks and the waiting layer, while the animation, its
 * shield and the result hang on the running scene, where they are found again by name and tag.
 */
#include "shop/LayerMofen.h"

#include "app/GameEvents.h"
#include "app/GameGlobal.h"
#include "collection/LayerShow.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/ParticleSystem.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "ui/LayerLoad.h"

namespace {

// The waiting layer's order counts among the page's children; the three below it count among the
// scene's. There the shield at 99 lies just under the animation at 100 and above the result at 10.
constexpr int kWaitingZ = 11;
constexpr int kShowZ = 10;
constexpr int kEffectZ = 100;
constexpr int kShieldZ = 99;
constexpr float kOpeningSpeed = 1.3f;
// Entry of the text table.
constexpr int kBuyFailed = 51;

eng::Scene* runningScene() { return eng::Director::getInstance()->getRunningScene(); }

}  // namespace

// Entry i must carry tag i + 1, because buttonCall and getButton index by tag - 1: tag 3 reads
// entry 2, "jinxiangzi.png". The table is static, so references to its entries stay valid for
// callbacks that run later.
const std::array<LayerMofen::Chest, 4>& LayerMofen::chests() {
  static const std::array<Chest, 4> kChests = {{
      {1, "tongxiangzi.png", 10, 8, "tongbaoxiang"},
      {2, "yinxiangzi.png", 50, 9, "yinsebaoxiang"},
      {3, "jinxiangzi.png", 150, 10, "jinbaoxiang"},
      {4, "anyingxiangzi.png", 500, 11, "zisebaoxiang"},
  }};
  return kChests;
}

LayerMofen* LayerMofen::create() { return eng::createAutoreleased<LayerMofen>(); }

// A missing background or chest picture fails the page; missing sparks don't, since initEffect
// returns true either way.
bool LayerMofen::init() {
  if (!Layer::init()) return false;
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  eng::Sprite* ground = eng::Sprite::createWithSpriteFrameName("LayerMofenBackGround.png");
  if (!ground) return false;
  ground->setPosition(visible.width / 2, 0.505f * visible.height);
  addChild(ground);
  // Whatever the chests do not take stops here, above the home page.
  MenuKit::swallowTouches(this);
  return initButtons() && initEffect();
}

bool LayerMofen::initButtons() {
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  // In the order of chests(): upper left, upper right, lower left, lower right.
  const eng::Vec2 places[4] = {{0.2653f * visible.width, 0.629f * visible.height},
                               {0.743f * visible.width, 0.629f * visible.height},
                               {0.2653f * visible.width, 0.33f * visible.height},
                               {0.743f * visible.width, 0.34f * visible.height}};
  for (size_t i = 0; i < chests().size(); ++i) {
    const int tag = chests()[i].tag;
    eng::ui::Button* button =
        MenuKit::button(chests()[i].frame, "", places[i], [this, tag] { buttonCall(tag); });
    if (!button) return false;
    button->setTag(tag);
    button->setName("mofenChest" + std::to_string(tag));
    addChild(button, 1);
    buttons_[i] = button;
  }
  return true;
}

bool LayerMofen::initEffect() {
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  // Sparks rising behind the lower right chest; the page does without them when missing.
  eng::ParticleSystem* sparks = eng::ParticleSystem::create("effect/box/boxeffect_1.plist");
  if (!sparks) {
    eng::log("LayerMofen: the chest sparks cannot be shown");
    return true;
  }
  sparks->setPosition(0.743f * visible.width, 0.36f * visible.height);
  // Order 0 keeps the sparks under the chest buttons, which are added at 1.
  addChild(sparks, 0);
  return true;
}

eng::ui::Button* LayerMofen::getButton(int tag) const {
  return tag >= 1 && tag <= 4 ? buttons_[static_cast<size_t>(tag - 1)] : nullptr;
}

void LayerMofen::buttonCall(int tag) {
  if (tag < 1 || tag > 4) return;
  const Chest& chest = chests()[static_cast<size_t>(tag - 1)];
  // A balance equal to the price is enough. Nothing is sent when it falls short.
  if (GameGlobal::getInstance()->selfUser->getMofen() < chest.mofen) {
    MenuKit::popUp("魔粉不足");
    return;
  }
  SocketClient::getInstance()->shopDrawSlate(chest.kind, 1);
  LayerLoad* waiting = LayerLoad::createLoad(LayerLoad::kWaiting);
  if (!waiting) return;
  // The reference held by the callback keeps the page alive until the answer arrives, even if it
  // has left the scene by then.
  eng::RefPtr<LayerMofen> keep(this);
  waiting->onResponse = [keep, &chest] {
    if (!SocketClient::getInstance()->isSuccess) {
      MenuKit::popUp(MenuKit::text(kBuyFailed));
      return;
    }
    keep->playOpening(chest);
  };
  addChild(waiting, kWaitingZ);
}

void LayerMofen::playOpening(const Chest& chest) {
  eng::Scene* scene = runningScene();
  if (!scene) return;
  const std::string files = std::string("effect/") + chest.opening;
  eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(files + "0.png", files + "0.plist",
                                                               files + ".ExportJson");
  eng::Layer* shield = eng::Layer::create();
  // Without a shield the animation still plays, but touches reach the screens below.
  if (shield) {
    MenuKit::swallowTouches(shield);
    scene->addChild(shield, kShieldZ, kOpeningShieldTag);
  }
  eng::Armature* armature = eng::Armature::create(chest.opening);
  if (!armature) {
    // Without its animation the chest opens at once.
    mofencall(nullptr, eng::MovementEventType::COMPLETE, "");
    return;
  }
  armature->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  armature->setPosition(540, 350);
  armature->setName(kEffectName);
  eng::RefPtr<LayerMofen> keep(this);
  armature->getAnimation()->setMovementEventCallFunc(
      [keep](eng::Armature* a, eng::MovementEventType type, const std::string& id) {
        keep->mofencall(a, type, id);
      });
  armature->getAnimation()->setSpeedScale(kOpeningSpeed);
  scene->addChild(armature, kEffectZ);
  armature->getAnimation()->playWithIndex(0, -1, 0);
}

void LayerMofen::mofencall(eng::Armature* /*armature*/, eng::MovementEventType type,
                           const std::string& /*id*/) {
  // Other movement events, such as the start, must not show the result or remove the animation
  // early.
  if (type != eng::MovementEventType::COMPLETE) return;
  eng::Scene* scene = runningScene();
  if (!scene) return;
  if (LayerShow* show = LayerShow::create()) scene->addChild(show, kShowZ);
  // Runs even when the result layer could not be created, and posts the balance as it stands now,
  // not the price paid.
  ChangeMofenCount();
  scene->removeChildByName(kEffectName);
  scene->removeChildByTag(kOpeningShieldTag);
}

void LayerMofen::ChangeMofenCount() {
  postCount("MofenChange", GameGlobal::getInstance()->selfUser->getMofen());
}
