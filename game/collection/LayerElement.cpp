/*
 * Builds eight picture toggles and turns presses on them into two numbers, kindFilter and
 * attributeFilter, which the owner can read when onFilterChange runs. initToggles creates the
 * toggles and starts the first flight outwards; fly moves them and, once the time is up, has
 * touchEnable flip panelEnabled. Because that is a flip and not a set, hideElements and
 * showElements have to be called in turn, beginning with hideElements. toggleCallBack keeps each
 * row to one set toggle through the two check methods.
 */
#include "collection/LayerElement.h"

#include <vector>

#include "eng/Actions.h"
#include "eng/Log.h"
#include "eng/MenuItemImage.h"

namespace {

struct ToggleSpec {
  const char* image;
  eng::Vec2 place;
};

// By tag 1 ... 8: kinds in the left column, elements in the right one.
constexpr float kKindX = 63;
constexpr float kElementX = 166;
constexpr float kCornerY = 480;
const ToggleSpec kToggles[LayerElement::kToggleCount] = {
    {"jianzhu", {kKindX, 371}}, {"shengwu", {kKindX, 238}}, {"fashu", {kKindX, 104}},
    {"sx1", {kElementX, 426}},  {"sx2", {kElementX, 332}},  {"sx3", {kElementX, 238}},
    {"sx4", {kElementX, 144}},  {"sx5", {kElementX, 50}},
};

bool isKind(int tag) { return tag >= 1 && tag <= LayerElement::kLastKindTag; }

// The corner keeps the column's own x, so a flight is straight up or down: tag 2 goes between (63,
// 480) and (63, 238).
eng::Vec2 cornerOf(int tag) { return {isKind(tag) ? kKindX : kElementX, kCornerY}; }

}  // namespace

LayerElement* LayerElement::createElement() { return eng::createAutoreleased<LayerElement>(); }

bool LayerElement::init() { return Layer::init() && initToggles(); }

bool LayerElement::initToggles() {
  std::vector<eng::MenuItem*> items;
  for (int tag = 1; tag <= kToggleCount; ++tag) {
    const std::string name = kToggles[tag - 1].image;
    // Index 0 (the filter not set) shows "_on", index 1 (set) "_off".
    eng::MenuItemImage* unset =
        eng::MenuItemImage::createWithSpriteFrameNames(name + "_on.png", "");
    eng::MenuItemImage* set = eng::MenuItemImage::createWithSpriteFrameNames(name + "_off.png", "");
    if (!unset || !set) {
      eng::log("LayerElement: the pictures of filter \"%s\" are missing", name.c_str());
      return false;
    }
    eng::MenuItemToggle* toggle = eng::MenuItemToggle::createWithCallback(
        [this](eng::Ref* sender) { toggleCallBack(sender); }, unset, set, nullptr);
    toggle->setTag(tag);
    toggle->setPosition(cornerOf(tag));
    toggles_[static_cast<size_t>(tag - 1)] = toggle;
    items.push_back(toggle);
  }
  menu_ = eng::Menu::createWithArray(items);
  if (!menu_) return false;
  menu_->setPosition(eng::Vec2::ZERO);
  // panelEnabled is still false here unless the owner changed it, so the menu ignores touches
  // until the flight started below ends and flips it.
  menu_->setEnabled(panelEnabled);
  addChild(menu_);
  fly(true);
  return true;
}

void LayerElement::fly(bool out) {
  for (int tag = 1; tag <= kToggleCount; ++tag) {
    eng::MenuItemToggle* toggle = getToggle(tag);
    // A flight still under way would go on pulling the toggle towards the other end.
    toggle->stopAllActions();
    const eng::Vec2 to = out ? kToggles[tag - 1].place : cornerOf(tag);
    eng::FiniteTimeAction* fade =
        out ? static_cast<eng::FiniteTimeAction*>(eng::FadeIn::create(kFlySeconds))
            : eng::FadeOut::create(kFlySeconds);
    // The fade in has to begin from invisible; a new toggle would otherwise stand opaque in the
    // corner.
    if (out) toggle->setOpacity(0);
    toggle->runAction(eng::Spawn::create(fade, eng::MoveTo::create(kFlySeconds, to), nullptr));
  }
  // The flip is timed on the layer, so stopping the toggles' actions does not cancel it: a hide
  // 0.1 s into a show still gives two flips, and panelEnabled ends false.
  runAction(eng::Sequence::create(eng::DelayTime::create(kFlySeconds),
                                  eng::CallFunc::create([this] { touchEnable(); }), nullptr));
}

void LayerElement::showElements() { fly(true); }

void LayerElement::hideElements() { fly(false); }

void LayerElement::touchEnable() {
  panelEnabled = !panelEnabled;
  menu_->setEnabled(panelEnabled);
}

eng::MenuItemToggle* LayerElement::getToggle(int tag) const {
  if (tag < 1 || tag > kToggleCount) return nullptr;
  return toggles_[static_cast<size_t>(tag - 1)];
}

void LayerElement::checkTypeToggle(int tag) {
  for (int other = 1; other <= kLastKindTag; ++other) {
    if (other != tag) getToggle(other)->setSelectedIndex(0);
  }
}

void LayerElement::chekcAttributeToggle(int tag) {
  for (int other = kLastKindTag + 1; other <= kToggleCount; ++other) {
    if (other != tag) getToggle(other)->setSelectedIndex(0);
  }
}

void LayerElement::toggleCallBack(eng::Ref* sender) {
  auto* toggle = static_cast<eng::MenuItemToggle*>(sender);
  const int tag = toggle->getTag();
  const bool set = toggle->getSelectedIndex() == 1;
  if (isKind(tag)) {
    if (set) checkTypeToggle(tag);
    kindFilter = set ? tag : 0;
  } else {
    if (set) chekcAttributeToggle(tag);
    // Setting tag 6 gives 6 - 3 = 3; pressing it again gives 0. The kind filter stays as it was.
    attributeFilter = set ? tag - kLastKindTag : 0;
  }
  if (onFilterChange) onFilterChange();
}
