// Particle effects read from particle-designer plists (gravity emitters): fire, snow, the
// sparkles around the chests. Each particle is drawn as one image quad of the system's texture.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "eng/Node.h"
#include "eng/Texture.h"
#include "eng/Types.h"

namespace eng {

// Red, green, blue and alpha from 0 to 1.
struct ParticleColor {
  float r = 1, g = 1, b = 1, a = 1;
};

// The emitter's settings as the plist gives them.
struct ParticleConfig {
  int maxParticles = 0;
  float duration = -1;  // seconds of emission; negative: forever
  float lifespan = 0, lifespanVariance = 0;
  float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
  float speed = 0, speedVariance = 0;  // points per second
  Vec2 gravity;                        // points per second squared
  Vec2 positionVariance;               // spawn offset from the node's origin, either way
  float startSize = 0, startSizeVariance = 0, finishSize = 0;  // points
  ParticleColor startColor, finishColor;
  std::string textureFileName;  // as written, relative to the plist
};

class ParticleSystem : public Node {
 public:
  // More particles than this in one system is a broken file, not an effect.
  static constexpr int kParticleLimit = 10000;

  // Null (and a log line) when the plist cannot be read or is not a particle plist.
  static ParticleSystem* create(const std::string& plistFile);
  static ParticleSystem* createWithConfig(const ParticleConfig& config);
  bool initWithFile(const std::string& plistFile);
  bool initWithConfig(const ParticleConfig& config);

  // The image each particle shows and the rectangle of it (pixels, y down).
  void setTexture(Texture2D* texture);
  void setTextureWithRect(Texture2D* texture, const Rect& rect);
  // False (and a log line) when the file is not an image the texture cache can load.
  bool setTextureWithRect(const std::string& file, const Rect& rect);
  Texture2D* getTexture() const { return texture_.get(); }
  const Rect& getTextureRect() const { return textureRect_; }

  // When on, the system removes itself from its parent once emission has ended and the last
  // particle has died.
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  // Ends emission; living particles play out.
  void stopSystem();
  // Drops every particle and starts emitting from the beginning.
  void resetSystem();
  // True while the system emits.
  bool isActive() const { return active_; }
  size_t getParticleCount() const { return particles_.size(); }
  int getTotalParticles() const { return config_.maxParticles; }
  float getDuration() const { return config_.duration; }
  // Particles per second: the pool refilled once per lifespan.
  float getEmissionRate() const;
  const ParticleConfig& getConfig() const { return config_; }
  // The system's own random sequence (the game's rolls are never touched).
  void setRandomSeed(uint32_t seed) { rng_.seed(seed); }

  void onEnter() override;
  void update(float dt) override;
  std::string getTypeName() const override { return "ParticleSystem"; }
  // The plist the system was read from.
  std::string getFrameName() const override { return plistFile_; }
  void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;

 private:
  struct Particle {
    Vec2 position, velocity;
    ParticleColor color, colorDelta;  // colorDelta and sizeDelta are per second
    float size = 0, sizeDelta = 0;
    float timeToLive = 0;
  };
  void emitParticle();
  void advanceParticles(float dt);
  // A uniform value in [-1, 1).
  float randomMinus1To1();

  ParticleConfig config_;
  std::string plistFile_;
  RefPtr<Texture2D> texture_;
  Rect textureRect_;
  std::vector<Particle> particles_;
  std::mt19937 rng_{0x4b6f7276u};
  float elapsed_ = 0, emitCounter_ = 0;
  bool active_ = true;
  bool autoRemove_ = false;
};

// The name the game's screens use for a particle system drawn as quads.
using ParticleSystemQuad = ParticleSystem;

}  // namespace eng
