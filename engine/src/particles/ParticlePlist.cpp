/*
 * Turns the text of a particle plist into a ParticleConfig. The XML is parsed, its dict is indexed
 * by key in a PlistDict, and the typed getters then overwrite the defaults of the config with
 * whatever usable values they find. Only a missing dict or an unusable maxParticles rejects the
 * whole text; other bad values are logged and leave their field alone. Limits are applied after
 * reading, so the order of the later steps matters.
 */
#include "particles/ParticlePlist.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <pugixml.hpp>

#include "eng/Log.h"

namespace eng {
namespace {

// Key lookup over one dict element. The stored nodes are handles into the parsed document, so the
// xml_document must outlive this object.
class PlistDict {
 public:
  PlistDict(const pugi::xml_node& dict, const std::string& fileName) : fileName_(fileName) {
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
      // A plist dict lists each key element followed by its value as a sibling, so the next node
      // is the value. If a key occurs twice, the later value wins.
      pugi::xml_node value = key.next_sibling();
      if (value) values_[key.text().get()] = value;
    }
  }

  bool has(const char* key) const { return values_.count(key) != 0; }

  // Stores the key's number into *out; a missing key leaves it, an unreadable one is logged.
  void number(const char* key, float* out) const {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    const pugi::xml_node& v = it->second;
    const char* kind = v.name();
    // Plist booleans are empty elements whose name is the value, so they are read from the element
    // name and become 1 or 0.
    if (std::strcmp(kind, "true") == 0 || std::strcmp(kind, "false") == 0) {
      *out = std::strcmp(kind, "true") == 0 ? 1.0f : 0.0f;
      return;
    }
    if (std::strcmp(kind, "real") == 0 || std::strcmp(kind, "integer") == 0 ||
        std::strcmp(kind, "string") == 0) {
      const char* text = v.text().get();
      char* end = nullptr;
      // strtod sets errno on a range error but does not reset it on success, so an old error would
      // otherwise spoil this check.
      errno = 0;
      const double d = std::strtod(text, &end);
      while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
      // The whole text must be a number: "12 " passes because trailing blanks were skipped, while
      // "12px" and an empty string fail. The magnitude limit keeps the conversion to float in
      // range.
      if (end != text && end && *end == '\0' && errno == 0 && std::isfinite(d) &&
          std::fabs(d) < 1e30) {
        *out = static_cast<float>(d);
        return;
      }
    }
    log("particles: %s: key %s has no usable number, ignored", fileName_.c_str(), key);
  }

  void string(const char* key, std::string* out) const {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    if (std::strcmp(it->second.name(), "string") == 0) {
      *out = it->second.text().get();
      return;
    }
    log("particles: %s: key %s is not a string, ignored", fileName_.c_str(), key);
  }

  void color(const char* prefix, ParticleColor* out) const {
    const std::string p(prefix);
    // Each component is looked up by itself, so a missing or unreadable one leaves that component
    // of *out as the caller set it.
    number((p + "Red").c_str(), &out->r);
    number((p + "Green").c_str(), &out->g);
    number((p + "Blue").c_str(), &out->b);
    number((p + "Alpha").c_str(), &out->a);
  }

 private:
  std::string fileName_;
  std::map<std::string, pugi::xml_node> values_;
};

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

void clampColor(ParticleColor* c) {
  c->r = clamp01(c->r);
  c->g = clamp01(c->g);
  c->b = clamp01(c->b);
  c->a = clamp01(c->a);
}

}  // namespace

std::optional<ParticleConfig> parseParticlePlist(const std::string& xml,
                                                 const std::string& fileName) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    log("particles: %s is not XML (%s)", fileName.c_str(), parsed.description());
    return std::nullopt;
  }
  const pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) {
    log("particles: %s has no plist dict", fileName.c_str());
    return std::nullopt;
  }
  const PlistDict keys(dict, fileName);
  if (!keys.has("maxParticles")) {
    log("particles: %s has no maxParticles, not a particle plist", fileName.c_str());
    return std::nullopt;
  }

  ParticleConfig c;
  float maxParticles = 0;
  keys.number("maxParticles", &maxParticles);
  // An unreadable value leaves the 0 set above and ends up here too, as does a fraction such as
  // 0.5 that would truncate to no particles.
  if (!(maxParticles >= 1)) {
    log("particles: %s: maxParticles %g is not positive", fileName.c_str(), maxParticles);
    return std::nullopt;
  }
  // Cut down while still a float, so the conversion to int below cannot overflow. The conversion
  // drops any fraction, 20.7 becoming 20.
  if (maxParticles > ParticleSystem::kParticleLimit) {
    log("particles: %s: maxParticles %g cut to %d", fileName.c_str(), maxParticles,
        ParticleSystem::kParticleLimit);
    maxParticles = ParticleSystem::kParticleLimit;
  }
  c.maxParticles = static_cast<int>(maxParticles);

  keys.number("duration", &c.duration);
  keys.number("particleLifespan", &c.lifespan);
  keys.number("particleLifespanVariance", &c.lifespanVariance);
  keys.number("angle", &c.angle);
  keys.number("angleVariance", &c.angleVariance);
  keys.number("speed", &c.speed);
  keys.number("speedVariance", &c.speedVariance);
  keys.number("gravityx", &c.gravity.x);
  keys.number("gravityy", &c.gravity.y);
  keys.number("sourcePositionVariancex", &c.positionVariance.x);
  keys.number("sourcePositionVariancey", &c.positionVariance.y);
  keys.number("startParticleSize", &c.startSize);
  keys.number("startParticleSizeVariance", &c.startSizeVariance);
  // Without a finish size (or with the designer's -1) particles keep their start size; the
  // same holds for each finish colour component.
  c.finishSize = -1;
  keys.number("finishParticleSize", &c.finishSize);
  if (c.finishSize < 0) c.finishSize = c.startSize;
  keys.color("startColor", &c.startColor);
  // Must follow the reading of the start colour and precede that of the finish colour, so that
  // components without a finish value inherit the start value.
  c.finishColor = c.startColor;
  keys.color("finishColor", &c.finishColor);
  // Clamping waits until both colours are complete, which also covers components copied from the
  // start colour.
  clampColor(&c.startColor);
  clampColor(&c.finishColor);
  keys.string("textureFileName", &c.textureFileName);

  // A lifespan of 0 is accepted, but ParticleSystem then has an emission rate of 0 and emits
  // nothing.
  if (c.lifespan < 0) c.lifespan = 0;
  if (c.startSize < 0) c.startSize = 0;
  return c;
}

}  // namespace eng
