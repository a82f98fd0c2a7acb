/*
 * Holds the armatures read from exported files, by name, behind one instance created on first use.
 * Both forms of addArmatureFileInfo go through loadConfig, which remembers a file's atlas list
 * under its full path; they differ in whether the atlas comes from the caller or from the file.
 * Data is handed out as shared pointers to const, so a holder keeps its copy alive when a later
 * file replaces the name.
 */
#include "eng/ArmatureDataManager.h"

#include "armature/ExportJsonReader.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/SpriteFrame.h"

namespace eng {
namespace {

ArmatureDataManager* g_manager = nullptr;

bool loadAtlas(const std::string& plist, const std::string& image) {
  if (SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist, image)) return true;
  log("armature: atlas %s (%s) cannot be read", plist.c_str(), image.c_str());
  return false;
}

// hero.plist gives hero.png, and a name without the ending just gains .png. The strict size test
// leaves a bare .plist to that second case.
std::string imageOfPlist(const std::string& plist) {
  const std::string ext = ".plist";
  if (plist.size() > ext.size() && plist.compare(plist.size() - ext.size(), ext.size(), ext) == 0)
    return plist.substr(0, plist.size() - ext.size()) + ".png";
  return plist + ".png";
}

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
  if (!g_manager) g_manager = new ArmatureDataManager();
  return g_manager;
}

void ArmatureDataManager::destroyInstance() {
  delete g_manager;
  g_manager = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath,
                                              const std::string& plistPath,
                                              const std::string& configFilePath) {
  // Both loads run even if the first fails, so each problem is logged. The atlases named by the
  // file are not loaded in this form.
  const bool atlas = loadAtlas(plistPath, imagePath);
  std::vector<std::string> named;
  const bool config = loadConfig(configFilePath, &named);
  return atlas && config;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
  std::vector<std::string> atlases;
  if (!loadConfig(configFilePath, &atlases)) return false;
  bool ok = true;
  // loadAtlas stands left of && so that one unreadable atlas does not keep the rest from loading.
  for (const std::string& plist : atlases) ok = loadAtlas(plist, imageOfPlist(plist)) && ok;
  return ok;
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(
    const std::string& name) const {
  auto it = armatures_.find(name);
  return it == armatures_.end() ? nullptr : it->second;
}

bool ArmatureDataManager::loadConfig(const std::string& configFilePath,
                                     std::vector<std::string>* atlases) {
  const std::string full = Files::instance().fullPathForFilename(configFilePath);
  if (full.empty()) {
    log("armature: %s not found", configFilePath.c_str());
    return false;
  }
  // Screens load their animation each time they show it; the file is read once.
  if (auto it = loadedConfigs_.find(full); it != loadedConfigs_.end()) {
    *atlases = it->second;
    return true;
  }
  std::optional<ExportJsonContents> contents =
      readExportJson(Files::instance().getStringFromFile(full), configFilePath);
  if (!contents) return false;
  for (ArmatureData& a : contents->armatures) {
    // Copied before the move below empties the armature's own name.
    std::string name = a.name;
    armatures_[name] = std::make_shared<const ArmatureData>(std::move(a));
  }
  const std::string dir = Files::directoryOf(full);
  atlases->clear();
  for (const std::string& plist : contents->atlases) atlases->push_back(dir + plist);
  // Stored only after a successful read, so a failed file is tried again on the next call.
  loadedConfigs_[full] = *atlases;
  return true;
}

}  // namespace eng
