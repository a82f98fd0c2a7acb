// The exported animations loaded so far, by armature name. Loading an ExportJson registers its
// armatures; their display frames come from the atlases loaded with it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/ArmatureData.h"

namespace eng {

class ArmatureDataManager {
 public:
  static ArmatureDataManager* getInstance();
  static void destroyInstance();

  // Loads the atlas (png + plist) and the ExportJson. False (and a log line) when either cannot
  // be read; armatures of a readable ExportJson are registered all the same.
  bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                           const std::string& configFilePath);
  // Loads the ExportJson and the atlases its config_file_path names (plists relative to it,
  // each with the png of the same name).
  bool addArmatureFileInfo(const std::string& configFilePath);
  // Null when no loaded file had an armature of that name.
  std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
  size_t getArmatureCount() const { return armatures_.size(); }

 private:
  ArmatureDataManager() = default;
  // Reads and registers the ExportJson once; `atlases` receives the atlas plists it names,
  // resolved against its folder.
  bool loadConfig(const std::string& configFilePath, std::vector<std::string>* atlases);

  std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
  std::map<std::string, std::vector<std::string>> loadedConfigs_;  // resolved path -> atlases
};

}  // namespace eng
