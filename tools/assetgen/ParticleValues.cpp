/*
 * A fixed motion for the kind is merged with the entry's own duration and optional colour into
 * named numbers, which plist turns into text together with the texture name.
 */
#include "assetgen/ParticleValues.h"

#include "assetgen/PlistText.h"

namespace assetgen {
namespace {

struct Motion {
  // motionOf fills these by position, so a field added or moved here must be added or moved in
  // each of its lists.
  double maxParticles, life, lifeVar, angle, angleVar, speed, speedVar, gravityX, gravityY;
  double spreadX, spreadY, startSize, startSizeVar, finishSize;
  Colour colour;
};

Motion motionOf(ParticleKind kind) {
  switch (kind) {
    case ParticleKind::kSnow:
      return {150, 4.0, 1.0, 270, 10, 90, 30, 0, -10, 540, 10, 18, 8, 12, {255, 255, 255}};
    case ParticleKind::kSpark:
      return {40, 0.8, 0.3, 90, 180, 160, 60, 0, 0, 20, 20, 24, 8, 4, {255, 230, 120}};
    // Fire leaves the switch for the return below, which therefore also serves a value outside the
    // enumerators.
    case ParticleKind::kFire:
      break;
  }
  return {90, 1.0, 0.3, 90, 15, 120, 30, 0, 40, 40, 10, 34, 10, 8, {255, 120, 40}};
}

}  // namespace

std::vector<std::pair<std::string, double>> ParticleValues::reals(const ParticleEntry& entry) {
  const Motion m = motionOf(entry.kind);
  const Colour c = entry.colour.value_or(m.colour);
  // Channels go from 0..255 to 0..1: the fire's green of 120 starts at about 0.471 and, times 0.6,
  // finishes at about 0.282. Alpha runs from 0.9 to 0, so particles fade out while they darken.
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  return {
      {"maxParticles", m.maxParticles},
      {"duration", entry.duration},
      {"particleLifespan", m.life},
      {"particleLifespanVariance", m.lifeVar},
      {"angle", m.angle},
      {"angleVariance", m.angleVar},
      {"speed", m.speed},
      {"speedVariance", m.speedVar},
      {"gravityx", m.gravityX},
      {"gravityy", m.gravityY},
      {"sourcePositionVariancex", m.spreadX},
      {"sourcePositionVariancey", m.spreadY},
      {"startParticleSize", m.startSize},
      {"startParticleSizeVariance", m.startSizeVar},
      {"finishParticleSize", m.finishSize},
      {"startColorRed", r},
      {"startColorGreen", g},
      {"startColorBlue", b},
      {"startColorAlpha", 0.9},
      {"finishColorRed", r * 0.6},
      {"finishColorGreen", g * 0.6},
      {"finishColorBlue", b * 0.6},
      {"finishColorAlpha", 0.0},
  };
}

std::string ParticleValues::plist(const ParticleEntry& entry) {
  return PlistText::dict(reals(entry), {{"textureFileName", entry.texture}});
}

}  // namespace assetgen
