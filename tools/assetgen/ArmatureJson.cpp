/*
 * Turns a manifest entry into the JSON text of an animation. text() uses nameOf() for the armature
 * and animation names, which must agree, and frameNames() for the key frames.
 */
#include "assetgen/ArmatureJson.h"

#include <json/json.h>

namespace assetgen {

std::string ArmatureJson::nameOf(const ArmatureEntry& entry) {
  // "ui/box" gives "box"; a path without a slash is used whole.
  const size_t slash = entry.path.rfind('/');
  return slash == std::string::npos ? entry.path : entry.path.substr(slash + 1);
}

std::vector<std::string> ArmatureJson::frameNames(const ArmatureEntry& entry) {
  std::vector<std::string> names;
  const std::string name = nameOf(entry);
  // Numbering starts at 0: two frames of "box" give box_0.png and box_1.png.
  for (int i = 0; i < entry.frames; ++i) names.push_back(name + "_" + std::to_string(i) + ".png");
  return names;
}

std::string ArmatureJson::text(const ArmatureEntry& entry) {
  const std::string name = nameOf(entry);
  Json::Value root(Json::objectValue);
  Json::Value armature(Json::objectValue);
  armature["name"] = name;
  root["armature_data"].append(armature);

  Json::Value movement(Json::objectValue);
  movement["name"] = "play";
  movement["dr"] = entry.duration;
  movement["lp"] = entry.loop;
  // Set explicitly so that an entry with zero frames still gets an empty array instead of no
  // "frames" key.
  movement["frames"] = Json::Value(Json::arrayValue);
  for (const std::string& f : frameNames(entry)) movement["frames"].append(f);
  Json::Value animation(Json::objectValue);
  animation["name"] = name;
  animation["mov_data"].append(movement);
  root["animation_data"].append(animation);

  root["config_file_path"].append(name + "0.plist");
  root["frame_rate"] = kFrameRate;

  Json::StreamWriterBuilder builder;
  builder["indentation"] = "  ";
  return Json::writeString(builder, root) + "\n";
}

}  // namespace assetgen
