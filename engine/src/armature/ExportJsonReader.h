// Reading an exported-animation file (JSON): its armatures with their movements, and the atlas
// plists it names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "eng/ArmatureData.h"

namespace eng {

struct ExportJsonContents {
  std::vector<ArmatureData> armatures;
  std::vector<std::string> atlases;  // config_file_path as written (relative to the file)
};

// Movements and armatures that cannot be read are logged and skipped. Null (and a log line
// naming `fileName`) when the text is not a JSON object with an armature_data list.
std::optional<ExportJsonContents> readExportJson(const std::string& text,
                                                 const std::string& fileName);

}  // namespace eng
