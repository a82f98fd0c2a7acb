/*
 * Draws the chest area from the two chest counters and the chest list in GameGlobal, and turns a
 * press on a claim button into a server request. Lights, buttons and chests are not refreshed in
 * place: init reads the global state once, and a change shows when a fresh layer is built and
 * swapped in. A claim therefore runs from uiButtonCallBack through getBox and a waiting layer to
 * rebuildRunning, which looks the area up in the running scene. ItemBox is handed the same static
 * functions through hooks that init sets.
 */
#include "collection/LayerTreasure.h"

#include <algorithm>
#include <vector>

#include "app/GameGlobal.h"
#include "collection/ItemBox.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Log.h"
#include "eng/SceneQuery.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"

namespace {

constexpr float kKindsY = 0.875f;
constexpr float kCopperX = 0.4f, kSilverX = 0.613f, kGoldX = 0.8314f;
constexpr float kLightsY = 0.837f;
// The small counter's first five lights, its next three, and the gold counter's lights.
constexpr float kFirstLightsX = 0.1667f, kFirstLightsStep = 62.5f;
// The X values are fractions of the screen width and place the first light of a row; the steps are
// plain units added per further light.
constexpr float kLaterLightsX = 0.4667f, kLaterLightsStep = 78.5f;
constexpr float kGoldLightsX = 0.777f, kGoldLightsStep = 61;
// Copper and silver share the small counter, at 5 and 8; gold has its own counter and needs 3.
constexpr int kCopperFrom = 5;
constexpr int kSilverAt = 8;
constexpr int kGoldAt = 3;
constexpr float kSlotsX = 0.188f, kSlotStep = 341, kSlotsY = 0.7135f;
constexpr float kHelpX = 0.08f, kHelpY = 0.85f, kHelpTipY = 0.7f;
constexpr const char* kHelpTipName = "chestHelpTip";
constexpr int kWaitingZ = 30;
// Text-table entry shown when every slot holds a chest.
constexpr size_t kSlotsFullText = 44;

bool released(eng::ui::Widget::TouchEventType type) {
  return type == eng::ui::Widget::TouchEventType::ENDED;
}

}  // namespace

LayerTreasure* LayerTreasure::createLayerTreasure() {
  return eng::createAutoreleased<LayerTreasure>();
}

bool LayerTreasure::init() {
  if (!Layer::init()) return false;
  setName("LayerTreasure");
  // Both hooks are static functions, so they hold no pointer to this layer and stay callable after
  // a rebuild has replaced it.
  ItemBox::rebuildArea() = &LayerTreasure::rebuildRunning;
  ItemBox::waitAndRebuildArea() = &LayerTreasure::waitAndRebuild;
  visible_ = eng::Director::getInstance()->getVisibleSize();
  const float w = visible_.width, h = visible_.height;

  const std::pair<const char*, float> kinds[] = {
      {"dark_c.png", kCopperX}, {"dark_s.png", kSilverX}, {"dark_g.png", kGoldX}};
  for (const auto& [frame, x] : kinds) {
    eng::Sprite* dark = eng::Sprite::createWithSpriteFrameName(frame);
    if (!dark) return false;
    dark->setPosition(x * w, kKindsY * h);
    addChild(dark);
  }
  addProgressLights();

  GameGlobal* g = GameGlobal::getInstance();
  // At 8 this test and the next both pass, so copper and silver are offered together; at 6 only
  // copper is.
  if (g->smallChestProgress >= kCopperFrom) {
    addClaimButton(kCopperTag, "treasure_cooper.png", kCopperX * w);
  }
  if (g->smallChestProgress == kSilverAt) {
    addClaimButton(kSilverTag, "treasure_silver.png", kSilverX * w);
  }
  if (g->goldChestProgress == kGoldAt) addClaimButton(kGoldTag, "treasure_gold.png", kGoldX * w);

  for (size_t i = 0; i < g->boxList.size(); ++i) {
    // Type 0 marks an empty slot. It is skipped but still counted in i, so a chest in slot 2 stays
    // at 0.188 w + 682 even when slot 1 is empty.
    if (g->boxList[i].getType() == 0) continue;
    if (ItemBox* box = ItemBox::createBox(&g->boxList[i])) {
      box->setPosition(kSlotsX * w + static_cast<float>(i) * kSlotStep, kSlotsY * h);
      addChild(box);
    }
  }

  eng::ui::Button* help =
      eng::ui::Button::create("xzb.png", "", "", eng::ui::Widget::TextureResType::PLIST);
  if (!help) return false;
  help->setName("chestHelp");
  help->setPosition(eng::Vec2(kHelpX * w, kHelpY * h));
  help->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (released(type)) showHelp();
  });
  addChild(help);
  return true;
}

// Splits the small counter over two rows with different pictures and spacing. With 7, the first
// loop places five lights and the second two; with 3, the second loop's bound is -2 and it places
// none.
void LayerTreasure::addProgressLights() {
  GameGlobal* g = GameGlobal::getInstance();
  const float w = visible_.width, y = kLightsY * visible_.height;
  // Counters past their marks would only pile up lights.
  const int small = std::clamp(g->smallChestProgress, 0, kSilverAt);
  const int gold = std::clamp(g->goldChestProgress, 0, kGoldAt);
  auto light = [this, y](const char* frame, float x) {
    if (eng::Sprite* dot = eng::Sprite::createWithSpriteFrameName(frame)) {
      dot->setName("chestLight");
      dot->setPosition(x, y);
      addChild(dot);
    }
  };
  for (int i = 0; i < std::min(small, kCopperFrom); ++i) {
    light("light1.png", kFirstLightsX * w + static_cast<float>(i) * kFirstLightsStep);
  }
  for (int i = 0; i < small - kCopperFrom; ++i) {
    light("light2.png", kLaterLightsX * w + static_cast<float>(i) * kLaterLightsStep);
  }
  for (int i = 0; i < gold; ++i) {
    light("light1.png", kGoldLightsX * w + static_cast<float>(i) * kGoldLightsStep);
  }
}

// The button sits at the same spot as the dark picture of its kind and is added after it, so it
// covers it. The tag is what uiButtonCallBack later sends to the server.
void LayerTreasure::addClaimButton(int tag, const std::string& frame, float x) {
  eng::ui::Button* button =
      eng::ui::Button::create(frame, "", "", eng::ui::Widget::TextureResType::PLIST);
  if (!button) return;
  button->setTag(tag);
  button->setName("chestClaim" + std::to_string(tag));
  button->setPosition(eng::Vec2(x, kKindsY * visible_.height));
  button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    uiButtonCallBack(sender, type);
  });
  addChild(button);
}

void LayerTreasure::uiButtonCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
  if (!released(type)) return;
  const int tag = static_cast<eng::Node*>(sender)->getTag();
  if (tag < kCopperTag || tag > kGoldTag) return;
  const std::vector<DataBox>& boxes = GameGlobal::getInstance()->boxList;
  // The size test comes first because all_of is true for an empty list, which would otherwise
  // count as full. With fewer than three entries the claim goes ahead.
  const bool full =
      boxes.size() >= 3 &&
      std::all_of(boxes.begin(), boxes.end(), [](const DataBox& b) { return b.getType() != 0; });
  if (full) {
    MenuKit::popUp(MenuKit::text(kSlotsFullText));
    return;
  }
  SocketClient::getInstance()->getBox(tag);
  waitAndRebuild();
}

void LayerTreasure::showHelp() {
  // The tip is found by name, so pressing help again while it is up does not stack a second one.
  if (getChildByName(kHelpTipName)) return;
  eng::Sprite* tip = eng::Sprite::createWithSpriteFrameName("xztip.png");
  if (!tip) return;
  tip->setName(kHelpTipName);
  tip->setPosition(visible_.width / 2, kHelpTipY * visible_.height);
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // The touch position is not checked, so a touch anywhere closes the tip; returning true with
  // swallowing on keeps that touch from the buttons beneath.
  listener->onTouchBegan = [tip](eng::Touch*, eng::Event*) {
    tip->removeFromParent();
    return true;
  };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, tip);
  addChild(tip, 1);
}

void LayerTreasure::rebuild() {
  eng::Node* parent = getParent();
  if (!parent) return;
  // The new layer is built before the old one is taken away, so a failed build leaves the current
  // area on screen.
  LayerTreasure* fresh = createLayerTreasure();
  if (!fresh) {
    eng::log("LayerTreasure: the chest area could not be built again");
    return;
  }
  fresh->setPosition(getPosition());
  parent->addChild(fresh, getLocalZOrder());
  // This comes last: the parent may hold the last reference, so this object may be gone afterwards
  // and its position and order must be read before.
  removeFromParent();
}

void LayerTreasure::rebuildRunning() {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  // The area is searched for at call time instead of being remembered, since the page may have
  // changed while the answer was awaited; without one, nothing happens.
  eng::Node* area =
      scene ? eng::query::findFirst(scene,
                                    [](const eng::Node* n) {
                                      return dynamic_cast<const LayerTreasure*>(n) != nullptr;
                                    })
            : nullptr;
  if (area) static_cast<LayerTreasure*>(area)->rebuild();
}

void LayerTreasure::waitAndRebuild() {
  // The same function serves both outcomes, so the area is redrawn from whatever GameGlobal holds
  // then.
  MenuKit::waitThen(eng::Director::getInstance()->getRunningScene(), kWaitingZ, rebuildRunning,
                    rebuildRunning);
}
