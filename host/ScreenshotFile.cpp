/*
 * Turns a requested name into an open, emptied stream inside the screenshot folder. The text of
 * the request is checked first, then the folders are walked one descriptor at a time, and the last
 * component is opened relative to the folder reached. Checks on the opened file come before it is
 * emptied, so a refused file keeps its contents. Each failure returns nothing and leaves its
 * reason in error.
 */
#include "ScreenshotFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

// The empty result lets openScreenshot refuse in one return; error may be null, and then the
// reason is dropped.
std::optional<ScreenshotFile> refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return std::nullopt;
}

// A descriptor closed when it goes, unless released.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// The textual checks: a relative path ending in .png, without control characters or "..".
bool plausible(const std::string& requested, std::string* error) {
  const fs::path png(".png");
  // The comparison is case-sensitive, so "a.PNG" is refused; "shots/.png" is too, since a name
  // that only starts with a dot has no extension.
  if (requested.size() <= png.native().size() || fs::path(requested).extension() != png) {
    refuse(error, "the screenshot path must end in .png");
    return false;
  }
  if (std::any_of(requested.begin(), requested.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    refuse(error, "the screenshot path holds a control character");
    return false;
  }
  const fs::path relative(requested);
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
    refuse(error, "the screenshot path must be relative to the screenshot folder");
    return false;
  }
  // Whole components are compared: "a/../b.png" is refused, "a..b.png" passes.
  for (const fs::path& part : relative) {
    if (part == "..") {
      refuse(error, "the screenshot path must not hold \"..\"");
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<ScreenshotFile> openScreenshot(const fs::path& folder, const std::string& requested,
                                             std::string* error) {
  if (!plausible(requested, error)) return std::nullopt;
  std::vector<fs::path> parts;
  for (const fs::path& part : fs::path(requested)) {
    // "./shots//a.png" leaves shots and a.png. The .png check guarantees a file name, so
    // parts.back() below exists.
    if (!part.empty() && part != ".") parts.push_back(part);
  }
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return refuse(error, "no screenshot folder " + folder.string());
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const int next =
        ::openat(dir.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      return refuse(error, errno == ENOENT
                               ? "no folder " + parts[i].string() + " in the screenshot folder"
                               : "the screenshot path goes through " + parts[i].string() +
                                     ", which is a link or no folder");
    }
    // The next folder was opened relative to the old one, which can be closed only now.
    dir.reset(next);
  }
  // Not blocking, so that a pipe in the folder cannot hold the game up; checked before it is
  // emptied.
  Descriptor file(::openat(dir.get(), parts.back().c_str(),
                           O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
  if (file.get() < 0) {
    return refuse(error, errno == ELOOP ? "the screenshot path is a link"
                                        : "cannot open the screenshot file " + requested);
  }
  struct stat status {};
  // A second hard link would mean that emptying this file also empties it under its other name.
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) {
    return refuse(error, "the screenshot path is not a plain file of its own");
  }
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      ::ftruncate(file.get(), 0) != 0) {
    return refuse(error, "cannot empty the screenshot file " + requested);
  }
  std::FILE* stream = ::fdopen(file.get(), "wb");
  if (stream == nullptr) return refuse(error, "cannot write the screenshot file " + requested);
  // The stream owns the descriptor from here; without the release it would be closed twice.
  file.release();
  return ScreenshotFile{std::unique_ptr<std::FILE, FileCloser>(stream), folder / requested};
}

}  // namespace host
