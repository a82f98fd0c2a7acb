// The folder the generated assets go to: writes files under it (creating folders), keeps the
// list of what this run produced, and removes what an earlier run produced that this one did
// not, so a name dropped from the manifest does not linger. Files may be written from several
// threads at once.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "assetgen/PngQueue.h"
#include "assetgen/Surface.h"

namespace assetgen {

class OutputTree {
 public:
  // PNG files are encoded by `pngWorkers` threads.
  OutputTree(std::string root, int pngWorkers);

  // Each returns false (with `error` set) when the file cannot be written; `path` is relative
  // to the root and must be a safe resource path.
  bool writeBytes(const std::string& path, std::string_view bytes, std::string* error);
  // Queues the picture; a failure to encode it is reported by finishPngs.
  bool savePng(const std::string& path, Surface picture, std::string* error);
  bool copyFile(const std::string& path, const std::string& source, std::string* error);
  // Waits for the queued pictures; the errors of those that could not be written (they are
  // then not counted as produced).
  std::vector<std::string> finishPngs();

  // In the order they were written (call after finishPngs).
  const std::vector<std::string>& produced() const { return produced_; }
  std::string fullPath(const std::string& path) const { return root_ + "/" + path; }

  // The files listed in a stamp written by an earlier run (empty when there is none).
  static std::vector<std::string> readStamp(const std::string& stampPath);
  // Writes the list of produced files; the build uses the stamp as its output.
  bool writeStamp(const std::string& stampPath, std::string* error) const;
  // Removes the listed files this run did not produce; returns how many went.
  int removeStale(const std::vector<std::string>& previous) const;

 private:
  bool prepare(const std::string& path, std::string* error);

  std::string root_;
  std::mutex mutex_;  // guards produced_ and the making of folders
  std::vector<std::string> produced_;
  std::unique_ptr<PngQueue> pngs_;
};

}  // namespace assetgen
