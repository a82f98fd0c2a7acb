// Where an automation "screenshot" may write: a relative path ending in .png inside one
// folder (the working folder unless --screenshot-dir names another), never outside it, not
// through "..", an absolute path or a link that leads out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

// The file to write for `requested` inside `folder`, or nothing with the reason.
std::optional<std::filesystem::path> screenshotPath(const std::filesystem::path& folder,
                                                    const std::string& requested,
                                                    std::string* error);

}  // namespace host
