/*
 * Keeps the position within one movement, counted in frames, and derives from it the display frame
 * and the start, loop and complete events. playWithIndex resets the position and refreshes the
 * owner's sprite at once, while the START event waits for the next update. generation_ changes
 * with each accepted play and each stop, which is how update notices that a callback has changed
 * the playback.
 */
#include "eng/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "eng/Armature.h"
#include "eng/Log.h"

namespace eng {
namespace {

// Frame times are sums of float steps; a movement counts as ended this close to its length.
constexpr float kFrameEpsilon = 1e-3f;

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature* owner, std::shared_ptr<const ArmatureData> data)
    : owner_(owner), data_(std::move(data)) {}

const MovementData* ArmatureAnimation::movement() const {
  if (current_ < 0 || current_ >= getMovementCount()) return nullptr;
  return &data_->movements[static_cast<size_t>(current_)];
}

int ArmatureAnimation::getMovementCount() const {
  return static_cast<int>(data_->movements.size());
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
  const auto& movs = data_->movements;
  auto it = std::find_if(movs.begin(), movs.end(),
                         [&](const MovementData& m) { return m.name == movementName; });
  if (it == movs.end()) {
    log("armature: %s has no movement %s", data_->name.c_str(), movementName.c_str());
    return;
  }
  playWithIndex(static_cast<int>(it - movs.begin()), durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int /*durationTo*/, int loop) {
  if (index < 0 || index >= getMovementCount()) {
    log("armature: %s has no movement %d (it has %d)", data_->name.c_str(), index,
        getMovementCount());
    return;
  }
  current_ = index;
  time_ = 0;
  // A negative loop takes the movement's own setting, 0 plays once and a positive value repeats.
  loop_ = loop < 0 ? movement()->loop : loop > 0;
  playing_ = true;
  paused_ = false;
  complete_ = false;
  startPending_ = true;
  ++generation_;
  owner_->refreshDisplay();
}

void ArmatureAnimation::stop() {
  playing_ = false;
  startPending_ = false;
  ++generation_;
}

void ArmatureAnimation::setSpeedScale(float scale) {
  // At 0 the position stands still though updates go on; negative, infinite and NaN scales end
  // there too.
  speed_ = std::isfinite(scale) && scale > 0 ? scale : 0;
}

std::string ArmatureAnimation::getCurrentMovementID() const {
  const MovementData* m = movement();
  return m ? m->name : std::string();
}

int ArmatureAnimation::getCurrentFrameIndex() const {
  return static_cast<int>(std::floor(time_ + kFrameEpsilon));
}

// Spreads the frame names evenly over the movement's length: with 4 names over 10 frames, time 5
// gives index 2. At time 10 the product reaches 4, so the result is capped at 3.
size_t ArmatureAnimation::getDisplayFrameIndex() const {
  const MovementData* m = movement();
  if (!m || m->frames.empty()) return 0;
  const size_t n = m->frames.size();
  const float share = (time_ + kFrameEpsilon) / static_cast<float>(m->durationFrames);
  return std::min(n - 1, static_cast<size_t>(std::max(0.0f, share) * static_cast<float>(n)));
}

// False means the callback played, stopped or paused, and the caller must drop the step it had
// begun.
bool ArmatureAnimation::deliver(MovementEventType type) {
  if (!callback_) return true;
  const unsigned generation = generation_;
  // Copies: the callback may replace itself or play another movement.
  MovementEventCallback callback = callback_;
  const std::string id = getCurrentMovementID();
  callback(owner_, type, id);
  return generation == generation_ && !paused_;
}

void ArmatureAnimation::update(float dt) {
  const MovementData* m = movement();
  if (!m || !playing_ || paused_) return;
  if (startPending_) {
    startPending_ = false;
    if (!deliver(MovementEventType::START)) return;
  }
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  time_ += dt * data_->frameRate * speed_;
  const auto length = static_cast<float>(m->durationFrames);
  if (time_ + kFrameEpsilon < length) return;
  if (loop_) {
    // One long frame finishes one round at most; the rest carries into the next.
    time_ = std::fmod(time_, length);
    // An end reached within the tolerance leaves a remainder just below the length, such as 9.9995
    // of 10. Taking it as 0 keeps the next update from completing the same round again.
    if (time_ + kFrameEpsilon >= length) time_ = 0;
    deliver(MovementEventType::LOOP_COMPLETE);
    return;
  }
  // The final state is set before the event, so a play from the callback is not overwritten.
  time_ = length;
  playing_ = false;
  complete_ = true;
  deliver(MovementEventType::COMPLETE);
}

}  // namespace eng
