/*
 * Each write goes through prepare, which refuses a path that would leave the root and makes its
 * folder; the relative path is then added to produced_. Bytes and copies are added after their
 * write succeeded, while a picture is added when it is queued and taken out again by finishPngs if
 * its encoding failed. writeStamp and removeStale read produced_ without the lock, so they belong
 * after the writers are done and finishPngs has run.
 */
#include "assetgen/OutputTree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "assetgen/Manifest.h"

namespace assetgen {
namespace fs = std::filesystem;

namespace {
constexpr const char* kStampHeader = "# files written by korvel_assetgen";
}

OutputTree::OutputTree(std::string root, int pngWorkers)
    : root_(std::move(root)), pngs_(std::make_unique<PngQueue>(pngWorkers)) {}

bool OutputTree::prepare(const std::string& path, std::string* error) {
  if (!Manifest::isSafePath(path)) {
    *error = "'" + path + "' would leave the output folder";
    return false;
  }
  // Callers hold mutex_ here. A folder that already exists is not an error.
  std::error_code ec;
  fs::create_directories(fs::path(fullPath(path)).parent_path(), ec);
  if (ec) {
    *error = "cannot make the folder for '" + path + "': " + ec.message();
    return false;
  }
  return true;
}

bool OutputTree::writeBytes(const std::string& path, std::string_view bytes, std::string* error) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (!prepare(path, error)) return false;
  std::ofstream out(fullPath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in error and makes the write do nothing, so this one test
  // covers both.
  if (!out) {
    *error = "cannot write '" + fullPath(path) + "'";
    return false;
  }
  produced_.push_back(path);
  return true;
}

bool OutputTree::savePng(const std::string& path, Surface picture, std::string* error) {
  if (!picture) {
    *error = "no picture for '" + path + "'";
    return false;
  }
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!prepare(path, error)) return false;
    produced_.push_back(path);
  }
  pngs_->push(fullPath(path), std::move(picture));  // may wait for the encoders: not held
  return true;
}

std::vector<std::string> OutputTree::finishPngs() {
  std::vector<std::string> errors;
  std::lock_guard<std::mutex> hold(mutex_);
  for (const PngQueue::Failure& f : pngs_->finish()) {
    errors.push_back(f.message);
    // A failure carries the full path while produced_ holds relative ones, so each entry is
    // expanded before it is compared.
    std::erase_if(produced_, [&](const std::string& p) { return fullPath(p) == f.path; });
  }
  return errors;
}

bool OutputTree::copyFile(const std::string& path, const std::string& source, std::string* error) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (!prepare(path, error)) return false;
  std::error_code ec;
  // Without overwrite_existing, a file left by an earlier run would make the copy fail.
  fs::copy_file(source, fullPath(path), fs::copy_options::overwrite_existing, ec);
  if (ec) {
    *error = "cannot copy '" + source + "' to '" + fullPath(path) + "': " + ec.message();
    return false;
  }
  produced_.push_back(path);
  return true;
}

std::vector<std::string> OutputTree::readStamp(const std::string& stampPath) {
  std::vector<std::string> files;
  std::ifstream in(stampPath);
  std::string line;
  // A stamp that does not open ends the loop at once and gives an empty list. The header is
  // skipped by its '#'.
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') files.push_back(line);
  return files;
}

bool OutputTree::writeStamp(const std::string& stampPath, std::string* error) const {
  std::error_code ec;
  fs::create_directories(fs::path(stampPath).parent_path(), ec);
  std::ofstream out(stampPath, std::ios::trunc);
  out << kStampHeader << "\n";
  std::vector<std::string> files = produced_;  // written from several threads: in name order
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) out << f << "\n";
  if (!out) {
    *error = "cannot write the stamp '" + stampPath + "'";
    return false;
  }
  return true;
}

int OutputTree::removeStale(const std::vector<std::string>& previous) const {
  const std::set<std::string> now(produced_.begin(), produced_.end());
  int removed = 0;
  for (const std::string& f : previous) {
    // With previous {a, b} and produced {a}, only b goes. The names were read from a file, so each
    // is checked again before anything is deleted.
    if (now.count(f) || !Manifest::isSafePath(f)) continue;
    std::error_code ec;
    // remove gives false for a file that is already gone, so that one is not counted.
    if (fs::remove(fullPath(f), ec)) ++removed;
  }
  return removed;
}

}  // namespace assetgen
