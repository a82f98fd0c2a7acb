/*
 * Shows an animated figure as one child sprite whose frame is swapped while a movement plays. init
 * resolves the frame names of the movements into frames_, one list per movement in the order of
 * data_->movements, so the animation's movement index also selects the list here. Each update
 * advances the animation first and then lets refreshDisplay bring the sprite in line with it.
 */
#include "eng/Armature.h"

#include <algorithm>

#include "eng/ArmatureDataManager.h"
#include "eng/Log.h"

namespace eng {

Armature* Armature::create(const std::string& name) { return createAutoreleased<Armature>(name); }

Armature::~Armature() = default;

bool Armature::init(const std::string& name) {
  data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
  if (!data_) {
    log("armature: no armature named %s is loaded", name.c_str());
    return false;
  }
  SpriteFrameCache& cache = SpriteFrameCache::getInstance();
  frames_.clear();
  for (const MovementData& m : data_->movements) {
    // Added even when none of its frames is found, so that frames_ and the movements keep the same
    // indices.
    std::vector<DisplayFrame>& shown = frames_.emplace_back();
    for (const std::string& f : m.frames) {
      if (SpriteFrame* frame = cache.getSpriteFrameByName(f))
        shown.push_back({f, frame});
      else
        log("armature: %s movement %s: frame %s not found, skipped", name.c_str(), m.name.c_str(),
            f.c_str());
    }
  }
  setName(name);
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setCascadeOpacityEnabled(true);
  // The content size is the first frame's; that frame shows until a movement plays.
  for (const auto& shown : frames_) {
    if (shown.empty()) continue;
    SpriteFrame* first = shown.front().frame.get();
    setContentSize(first->getOriginalSize());
    display_.reset(Sprite::createWithSpriteFrame(first));
    shownFrame_ = shown.front().name;
    break;
  }
  if (display_) {
    display_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    display_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
    display_->setColor(color_);
    addChild(display_.get());
  }
  animation_ = std::make_unique<ArmatureAnimation>(this, data_);
  return true;
}

void Armature::refreshDisplay() {
  if (!display_ || display_->getParent() != this || !animation_) return;
  const int movement = animation_->getCurrentMovementIndex();
  if (movement < 0 || static_cast<size_t>(movement) >= frames_.size()) return;
  const auto& shown = frames_[static_cast<size_t>(movement)];
  if (shown.empty()) return;
  // Frames skipped in init make this list shorter than the movement's own, so the index is capped:
  // with 5 names and 3 found, index 4 shows entry 2.
  const size_t index = std::min(animation_->getDisplayFrameIndex(), shown.size() - 1);
  const DisplayFrame& d = shown[index];
  if (display_->getSpriteFrame() != d.frame.get()) display_->setSpriteFrame(d.frame.get());
  shownFrame_ = d.name;
}

void Armature::onEnter() {
  Node::onEnter();
  // Leaving with cleanup drops the update; coming back brings it again.
  scheduleUpdate();
}

void Armature::update(float dt) {
  // The movement callback may remove or release this armature.
  RefPtr<Armature> keep(this);
  animation_->update(dt);
  refreshDisplay();
}

void Armature::setColor(const Color3B& c) {
  Node::setColor(c);
  // The colour is handed to the sprite here; init copies color_ for the time before the sprite
  // existed.
  if (display_) display_->setColor(c);
}

std::string Armature::getFrameName() const { return shownFrame_; }

}  // namespace eng
