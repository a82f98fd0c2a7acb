/*
 * Simulates and draws a pool of particles driven by a ParticleConfig. Initialisation stores the
 * config and reserves the pool; each update then ages and moves the live particles, emits new ones
 * while the system is active, and may remove the finished node from its parent. Drawing walks the
 * same pool and queues one square per visible particle, textured or plain. Particle positions are
 * relative to the node, so live particles move along with it.
 */
#include "eng/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AutoreleasedInit.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/RenderQueue.h"
#include "particles/ParticlePlist.h"

namespace eng {
namespace {

// Rounds to the nearest step: 0.5 gives 127.5 and so 128. The clamp matters because interpolated
// colours can drift slightly outside 0 to 1.
uint8_t toByte(float unit) {
  return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  return createWithInit<ParticleSystem>(
      [&](ParticleSystem* p) { return p->initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
  return createWithInit<ParticleSystem>(
      [&](ParticleSystem* p) { return p->initWithConfig(config); });
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
  const std::string full = Files::instance().fullPathForFilename(plistFile);
  if (full.empty()) {
    log("particles: %s not found", plistFile.c_str());
    return false;
  }
  const std::string text = Files::instance().getStringFromFile(full);
  std::optional<ParticleConfig> config = parseParticlePlist(text, plistFile);
  // The config is applied before the texture is looked up, and a missing texture is just logged,
  // so the system still works and draws plain squares.
  if (!config || !initWithConfig(*config)) return false;
  plistFile_ = plistFile;
  if (!config->textureFileName.empty()) {
    // The texture sits next to the plist; a name the search paths know will do as well.
    TextureCache& cache = TextureCache::getInstance();
    const std::string beside = Files::directoryOf(full) + config->textureFileName;
    Texture2D* tex = Files::instance().isFileExist(beside) ? cache.addImage(beside) : nullptr;
    if (!tex) tex = cache.addImage(config->textureFileName);
    if (tex)
      setTexture(tex);
    else
      log("particles: %s: texture %s not found", plistFile.c_str(),
          config->textureFileName.c_str());
  }
  return true;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
  // Configs built by hand do not pass through the plist parser, so the range is checked here as
  // well.
  if (config.maxParticles < 1 || config.maxParticles > kParticleLimit) {
    log("particles: %d particles is outside 1 … %d", config.maxParticles, kParticleLimit);
    return false;
  }
  config_ = config;
  particles_.clear();
  // update emits while the pool is below maxParticles, so this one reservation saves reallocating
  // during emission.
  particles_.reserve(static_cast<size_t>(config_.maxParticles));
  elapsed_ = emitCounter_ = 0;
  active_ = true;
  return true;
}

void ParticleSystem::setTexture(Texture2D* texture) {
  // A null texture gets an empty rectangle and makes draw fall back to filled squares.
  setTextureWithRect(texture, texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect());
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
  texture_.reset(texture);
  textureRect_ = rect;
}

bool ParticleSystem::setTextureWithRect(const std::string& file, const Rect& rect) {
  Texture2D* tex = TextureCache::getInstance().addImage(file);
  if (!tex) {
    log("particles: texture %s not found", file.c_str());
    return false;
  }
  setTextureWithRect(tex, rect);
  return true;
}

// Particles per second that keep the pool about full at the average lifespan: 100 particles living
// 2 seconds need 50 per second. A lifespan of 0 yields 0 instead of a division by zero.
float ParticleSystem::getEmissionRate() const {
  return config_.lifespan > 0 ? static_cast<float>(config_.maxParticles) / config_.lifespan : 0;
}

// Ends emission only; particles already alive go on moving and fading in update until their time
// runs out.
void ParticleSystem::stopSystem() {
  active_ = false;
  emitCounter_ = 0;
}

// Discards the live particles and restarts the duration, keeping config and texture.
void ParticleSystem::resetSystem() {
  particles_.clear();
  active_ = true;
  elapsed_ = emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  // Leaving with cleanup drops the update; coming back brings it again.
  scheduleUpdate();
}

float ParticleSystem::randomMinus1To1() {
  // 32 random bits mapped onto [-1, 1), the same on every platform.
  return static_cast<float>(static_cast<double>(rng_()) / 2147483648.0 - 1.0);
}

void ParticleSystem::emitParticle() {
  Particle p;
  // A variance larger than the lifespan can make the sum negative, hence the floor at 0.
  p.timeToLive = std::max(0.0f, config_.lifespan + config_.lifespanVariance * randomMinus1To1());
  p.position = Vec2(config_.positionVariance.x * randomMinus1To1(),
                    config_.positionVariance.y * randomMinus1To1());
  const float degrees = config_.angle + config_.angleVariance * randomMinus1To1();
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const float speed = config_.speed + config_.speedVariance * randomMinus1To1();
  p.velocity = Vec2(std::cos(radians), std::sin(radians)) * speed;
  p.size = std::max(0.0f, config_.startSize + config_.startSizeVariance * randomMinus1To1());
  p.color = config_.startColor;
  if (p.timeToLive > 0) {
    // Deltas are rates per second that reach the finish values at the end of this particle's own
    // life. A size of 10 going to 0 over 2 seconds gets -5 per second. A particle with no lifetime
    // keeps zero-time division out by skipping this.
    const float inv = 1.0f / p.timeToLive;
    p.sizeDelta = (config_.finishSize - p.size) * inv;
    p.colorDelta.r = (config_.finishColor.r - p.color.r) * inv;
    p.colorDelta.g = (config_.finishColor.g - p.color.g) * inv;
    p.colorDelta.b = (config_.finishColor.b - p.color.b) * inv;
    p.colorDelta.a = (config_.finishColor.a - p.color.a) * inv;
  }
  particles_.push_back(p);
}

void ParticleSystem::advanceParticles(float dt) {
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // The last particle fills the gap, which makes removal cheap but does not preserve order.
      // The index stays put so that the moved particle is processed in this same pass.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity is updated first, so the move below already includes this step's gravity.
    p.velocity += config_.gravity * dt;
    p.position += p.velocity * dt;
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
    ++i;
  }
}

void ParticleSystem::update(float dt) {
  // A NaN or negative step would corrupt positions and lifetimes, and the clamp of emitTime below
  // needs an upper bound of at least 0.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  // Runs before emission, which frees places in the pool and leaves new particles at their
  // starting state for this frame.
  advanceParticles(dt);
  if (active_) {
    // Emission stops at the end of the duration: only the time up to it emits.
    float emitTime = dt;
    // With a duration of 1, 0.95 elapsed and a step of 0.1, just 0.05 seconds emit. A negative
    // duration means emission without end.
    if (config_.duration >= 0) emitTime = std::clamp(config_.duration - elapsed_, 0.0f, dt);
    elapsed_ += dt;
    const auto max = static_cast<size_t>(config_.maxParticles);
    const float rate = getEmissionRate();
    if (rate > 0 && particles_.size() < max) {
      // The fraction carries over between frames, so low rates still emit. At 50 per second and
      // 0.05 seconds the counter gains 2.5: two particles are emitted and 0.5 remains.
      emitCounter_ += emitTime * rate;
      while (particles_.size() < max && emitCounter_ >= 1) {
        emitParticle();
        emitCounter_ -= 1;
      }
    }
    // A full pool builds no backlog of particles to burst out later.
    if (particles_.size() >= max) emitCounter_ = 0;
    if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
  }
  // Stays the last statement, because leaving the parent may release the final reference to this
  // object.
  if (autoRemove_ && !active_ && particles_.empty() && getParent()) removeFromParent();
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
  for (const Particle& p : particles_) {
    if (p.size <= 0) continue;
    const float half = p.size / 2;
    AffineTransform at;
    // The position is the particle's centre, so half the size is subtracted to get the square's
    // lower-left corner.
    at.tx = p.position.x - half;
    at.ty = p.position.y - half;
    // Particle channels run from 0 to 1 and node channels from 0 to 255. Particle red 0.5 with
    // node red 128 gives 0.5 * 128 / 255, about 0.251, which toByte turns into 64.
    const Color4B tint(toByte(p.color.r * color_.r / 255.0f), toByte(p.color.g * color_.g / 255.0f),
                       toByte(p.color.b * color_.b / 255.0f),
                       toByte(p.color.a * static_cast<float>(opacity) / 255.0f));
    if (tint.a == 0) continue;
    if (texture_)
      queue.addImage(toWorld * at, Size(p.size, p.size), texture_->getPath(), textureRect_, false,
                     tint, this);
    else
      queue.addFill(toWorld * at, Rect(0, 0, p.size, p.size), tint, this);
  }
}

}  // namespace eng
