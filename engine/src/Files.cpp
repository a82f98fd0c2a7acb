/*
 * Finds files by name along an ordered list of search paths, reads them whole, and works out the
 * directory for writable data. An empty path from fullPathForFilename() means not found, which
 * getDataFromFile() passes on as nullopt.
 */
#include "eng/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {
namespace fs = std::filesystem;

Files& Files::instance() {
  static Files files;
  return files;
}

void Files::setSearchPaths(std::vector<std::string> paths) { paths_ = std::move(paths); }

void Files::addSearchPath(const std::string& path, bool front) {
  if (front)
    paths_.insert(paths_.begin(), path);
  else
    paths_.push_back(path);
}

std::string Files::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  std::error_code ec;
  const fs::path p(name);
  // An absolute name skips the search paths and is either there or not found.
  if (p.is_absolute()) return fs::is_regular_file(p, ec) ? name : std::string();
  for (const std::string& dir : paths_) {
    const fs::path full = fs::path(dir) / p;
    if (fs::is_regular_file(full, ec)) return full.string();
  }
  // The working directory comes last, so a match in a search path wins.
  if (fs::is_regular_file(p, ec)) return name;
  return {};
}

std::optional<std::vector<unsigned char>> Files::getDataFromFile(const std::string& name) const {
  const std::string full = fullPathForFilename(name);
  if (full.empty()) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::string Files::getStringFromFile(const std::string& name) const {
  auto data = getDataFromFile(name);
  // A missing file and an empty one look the same here; getDataFromFile() tells them apart.
  if (!data) return {};
  return std::string(data->begin(), data->end());
}

std::string Files::directoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // Keeps the slash: "a/b.png" gives "a/", and "b.png" gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Files::getWritablePath() const {
  std::string dir = writable_;
  if (dir.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as unset for XDG_DATA_HOME.
    dir = xdg && *xdg ? std::string(xdg) + "/korvel/"
          : home    ? std::string(home) + "/.local/share/korvel/"
                    : std::string("/tmp/korvel/");
  }
  if (dir.back() != '/') dir += '/';
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

}  // namespace eng
