/*
 * Parses an exported animation in two passes: the movements are first gathered by animation name,
 * then each armature takes the list filed under its own name. The member helpers answer null or an
 * empty string for a missing member or one of the wrong type, so the readers handle both cases
 * alike. A broken entry costs only itself; the whole read fails just for text that does not parse,
 * a root that is not an object or a missing armature_data list.
 */
#include "armature/ExportJsonReader.h"

#include <json/json.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "eng/Log.h"

namespace eng {
namespace {

// Longer movements than this are broken numbers, not animations.
constexpr double kMaxMovementFrames = 1e6;

// The member of an object, or null (also when `v` is not an object).
const Json::Value* member(const Json::Value& v, const char* key) {
  if (!v.isObject()) return nullptr;
  // find gives null for an absent key, which keeps it apart from a member whose value is JSON
  // null.
  return v.find(key, key + std::strlen(key));
}

const Json::Value* arrayMember(const Json::Value& v, const char* key) {
  const Json::Value* m = member(v, key);
  return m && m->isArray() ? m : nullptr;
}

// Absent, non-string and empty members all come back empty, so callers need a single test.
std::string stringMember(const Json::Value& v, const char* key) {
  const Json::Value* m = member(v, key);
  return m && m->isString() ? m->asString() : std::string();
}

std::optional<MovementData> readMovement(const Json::Value& v, const std::string& fileName,
                                         const std::string& armature) {
  MovementData m;
  m.name = stringMember(v, "name");
  if (m.name.empty()) {
    log("armature: %s: a movement of %s has no name, skipped", fileName.c_str(), armature.c_str());
    return std::nullopt;
  }
  const Json::Value* dr = member(v, "dr");
  const double frames = dr && dr->isNumeric() ? dr->asDouble() : 0;
  // The negated range also rejects NaN, and the 0 standing for a missing or non-numeric dr. Its
  // lower bound keeps durationFrames at 1 or more, which ArmatureAnimation relies on when it
  // divides by it.
  if (!(frames >= 1 && frames <= kMaxMovementFrames)) {
    log("armature: %s: movement %s of %s has no usable length, skipped", fileName.c_str(),
        m.name.c_str(), armature.c_str());
    return std::nullopt;
  }
  // Rounds to the nearest whole frame: 12.4 becomes 12 and 12.5 becomes 13.
  m.durationFrames = static_cast<int>(std::lround(frames));
  // Both true and non-zero numbers mean looping; a value of another type leaves the default.
  if (const Json::Value* lp = member(v, "lp")) {
    if (lp->isBool())
      m.loop = lp->asBool();
    else if (lp->isNumeric())
      m.loop = lp->asDouble() != 0;
  }
  if (const Json::Value* list = arrayMember(v, "frames")) {
    for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
      const Json::Value& f = (*list)[i];
      // A skipped entry leaves no gap: the remaining names are spread over the same length, so
      // each shows longer.
      if (f.isString() && !f.asString().empty())
        m.frames.push_back(f.asString());
      else
        log("armature: %s: movement %s frame %u is not a frame name, skipped", fileName.c_str(),
            m.name.c_str(), i);
    }
  }
  return m;
}

}  // namespace

std::optional<ExportJsonContents> readExportJson(const std::string& text,
                                                 const std::string& fileName) {
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  // Stays false when parse throws, so both kinds of failure meet in the check below.
  bool parsed = false;
  try {
    parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
  } catch (const Json::Exception& e) {  // nesting beyond the reader's stack limit
    errors = e.what();
  }
  if (!parsed || !root.isObject()) {
    log("armature: %s is not a JSON object %s", fileName.c_str(), errors.c_str());
    return std::nullopt;
  }
  const Json::Value* armatureList = arrayMember(root, "armature_data");
  if (!armatureList) {
    log("armature: %s has no armature_data", fileName.c_str());
    return std::nullopt;
  }

  // The fallback is read from a fresh ArmatureData, so it is defined in one place. The file's
  // single rate goes to all its armatures.
  float frameRate = ArmatureData().frameRate;
  if (const Json::Value* fr = member(root, "frame_rate")) {
    const double rate = fr->isNumeric() ? fr->asDouble() : 0;
    if (rate > 0 && rate <= 1000)
      frameRate = static_cast<float>(rate);
    else
      log("armature: %s: frame_rate is not usable, %g used", fileName.c_str(), frameRate);
  }

  // The movements of each animation, by name.
  std::map<std::string, std::vector<MovementData>> movements;
  if (const Json::Value* animations = arrayMember(root, "animation_data")) {
    for (Json::ArrayIndex i = 0; i < animations->size(); ++i) {
      const Json::Value& a = (*animations)[i];
      const std::string name = stringMember(a, "name");
      if (name.empty()) {
        log("armature: %s: animation %u has no name, skipped", fileName.c_str(), i);
        continue;
      }
      // This creates the entry even when mov_data is missing, so the armature below finds an empty
      // list and no absence is logged. Animations that share a name add to the same list.
      std::vector<MovementData>& list = movements[name];
      if (const Json::Value* movs = arrayMember(a, "mov_data")) {
        for (Json::ArrayIndex k = 0; k < movs->size(); ++k)
          if (auto m = readMovement((*movs)[k], fileName, name)) list.push_back(std::move(*m));
      }
    }
  }

  ExportJsonContents out;
  for (Json::ArrayIndex i = 0; i < armatureList->size(); ++i) {
    ArmatureData a;
    a.name = stringMember((*armatureList)[i], "name");
    if (a.name.empty()) {
      log("armature: %s: armature %u has no name, skipped", fileName.c_str(), i);
      continue;
    }
    a.frameRate = frameRate;
    auto it = movements.find(a.name);
    // The list is copied, not moved, so another armature entry of the same name still finds it
    // whole.
    if (it != movements.end())
      a.movements = it->second;
    else
      log("armature: %s: armature %s has no animation", fileName.c_str(), a.name.c_str());
    out.armatures.push_back(std::move(a));
  }
  // The atlas list is optional: without it the read still succeeds, with atlases empty.
  if (const Json::Value* paths = arrayMember(root, "config_file_path")) {
    for (Json::ArrayIndex i = 0; i < paths->size(); ++i) {
      const Json::Value& p = (*paths)[i];
      if (p.isString() && !p.asString().empty())
        out.atlases.push_back(p.asString());
      else
        log("armature: %s: config_file_path %u is not a file name, skipped", fileName.c_str(), i);
    }
  }
  return out;
}

}  // namespace eng
