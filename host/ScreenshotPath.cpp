/*
 * Checks a requested screenshot path and returns it joined to the folder, or nothing with the
 * reason. The tests on the text come first; then folder and target are resolved on disk, links
 * included, and compared part by part.
 */
#include "ScreenshotPath.h"

#include <algorithm>
#include <system_error>

namespace host {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return std::nullopt;
}

// Whether `inner` is `outer` or below it (both absolute and without "." or "..").
bool inside(const fs::path& inner, const fs::path& outer) {
  // Compares whole path parts: /a/shots2/x.png is not inside /a/shots, though a plain string
  // prefix test would say so.
  auto [end, ignored] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return end == outer.end();
}

}  // namespace

std::optional<fs::path> screenshotPath(const fs::path& folder, const std::string& requested,
                                       std::string* error) {
  const fs::path png(".png");
  if (requested.size() <= png.native().size() || fs::path(requested).extension() != png) {
    return refuse(error, "the screenshot path must end in .png");
  }
  // Without the cast a signed char makes bytes from 0x80 up negative, and UTF-8 names would be
  // refused.
  if (std::any_of(requested.begin(), requested.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    return refuse(error, "the screenshot path holds a control character");
  }
  const fs::path relative(requested);
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
    return refuse(error, "the screenshot path must be relative to the screenshot folder");
  }
  for (const fs::path& part : relative) {
    if (part == "..") return refuse(error, "the screenshot path must not hold \"..\"");
  }
  // A link inside the folder must not lead the file out of it either.
  std::error_code ec;
  const fs::path root = fs::canonical(folder, ec);
  if (ec) return refuse(error, "no screenshot folder " + folder.string());
  // The picture need not exist yet, so the weak form resolves the part that exists and appends the
  // rest.
  const fs::path target = fs::weakly_canonical(root / relative, ec);
  if (ec || !inside(target, root)) {
    return refuse(error, "the screenshot path leads out of the screenshot folder");
  }
  return folder / relative;
}

}  // namespace host
