// Where an automation "screenshot" may write: a relative path ending in .png inside one
// folder (the working folder unless --screenshot-dir names another), never outside it. The
// file is opened from the folder down, one component at a time, without following any link
// (a link is refused, whether it leads out or not, and whether its target exists or not), so
// nothing swapped in between the check and the write can lead the file elsewhere either.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace host {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A screenshot file open for writing, emptied, with the path it was asked by.
struct ScreenshotFile {
  std::unique_ptr<std::FILE, FileCloser> file;
  std::filesystem::path path;
};

// Opens `requested` inside `folder` (creating the file, not folders), or nothing with the
// reason.
std::optional<ScreenshotFile> openScreenshot(const std::filesystem::path& folder,
                                             const std::string& requested, std::string* error);

}  // namespace host
