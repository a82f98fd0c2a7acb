// Paints pictures on several threads, each with a painter of its own: every page and picture
// is independent, and painting them one after the other is most of the generator's time.
// What a job reports stays with it and is handed back in the order the jobs were given, so
// the messages read the same on every run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assetgen/PlaceholderPainter.h"

namespace assetgen {

class PaintPool {
 public:
  struct Log {
    std::string text;
    int problems = 0;
    // Returns `ok`; when false, counts a problem and notes `error`.
    bool check(bool ok, const std::string& error);
    void note(const std::string& line) { text += line + "\n"; }
  };
  // Returns false when the job failed in a way that spoils the whole run.
  using Job = std::function<bool(PlaceholderPainter& painter, Log& log)>;

  struct Outcome {
    bool ok = true;
    Log log;
  };

  // Runs the jobs on up to `threads` threads, each with a painter made from `source`; the
  // outcome of job i is at i. A thread whose painter cannot be opened leaves its jobs to the
  // others; with none at all every job fails with that reason.
  static std::vector<Outcome> run(const PlaceholderPainter& source, const std::vector<Job>& jobs,
                                  int threads);
};

}  // namespace assetgen
