/*
 * Puts a label on a scene, lifts it and lets it remove itself. No pointer to it is kept: the scene
 * holds it, and it goes with the scene if that goes first. show supplies the running scene and
 * leaves the null check to showOn.
 */
#include "ui/FloatingText.h"

#include <utility>

#include "app/GameConstants.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Scene.h"

namespace {

// Floating texts stay above the screens and below the waiting layers.
constexpr int kPopUpTextZ = 90;
constexpr float kRise = 300;
constexpr float kRiseSeconds = 1.0f;

}  // namespace

void FloatingText::show(int fontSize, eng::Vec2 position, eng::Color3B color, std::string text) {
  showOn(eng::Director::getInstance()->getRunningScene(), fontSize, position, color,
         std::move(text));
}

void FloatingText::showOn(eng::Scene* scene, int fontSize, eng::Vec2 position, eng::Color3B color,
                          std::string text) {
  if (!scene) {
    eng::log("PopUpText: no scene to show \"%s\" on", text.c_str());
    return;
  }
  eng::Label* label =
      eng::Label::createWithTTF(std::move(text), game::kFontTTF, static_cast<float>(fontSize));
  if (!label) return;
  label->setColor(color);
  label->setPosition(position);
  scene->addChild(label, kPopUpTextZ);
  // The sequence runs its actions in order, so the label is removed after the rise has ended;
  // nullptr closes the argument list.
  label->runAction(eng::Sequence::create(eng::MoveBy::create(kRiseSeconds, eng::Vec2(0, kRise)),
                                         eng::RemoveSelf::create(), nullptr));
}
