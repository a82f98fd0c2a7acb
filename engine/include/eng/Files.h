// File utilities: names are resolved through search paths, in the order they were added.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

class Files {
 public:
  static Files& instance();
  void setSearchPaths(std::vector<std::string> paths);
  void addSearchPath(const std::string& path, bool front = false);
  const std::vector<std::string>& getSearchPaths() const { return paths_; }
  // The full path of an existing file, or "" when no search path has it. Absolute paths and
  // paths that exist as given are returned unchanged.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
  std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& name) const;
  // The file's bytes as text, or "" when it cannot be read.
  std::string getStringFromFile(const std::string& name) const;
  // The folder of a resolved file, with a trailing slash.
  static std::string directoryOf(const std::string& path);
  // A per-user folder the game may write to (created on demand).
  std::string getWritablePath() const;
  void setWritablePath(const std::string& p) { writable_ = p; }

 private:
  std::vector<std::string> paths_;
  std::string writable_;
};

}  // namespace eng
