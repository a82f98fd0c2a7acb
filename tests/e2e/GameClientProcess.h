// Starts the real `korvel` program headless with its automation channel and talks to it: one
// JSON command out, one JSON answer back (see host/AutomationCommands.h for the commands).
#pragma once

#include <json/json.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

class GameClientProcess {
 public:
  GameClientProcess() = default;
  ~GameClientProcess();
  GameClientProcess(const GameClientProcess&) = delete;
  GameClientProcess& operator=(const GameClientProcess&) = delete;

  // Runs binary headless with the automation channel on a free port and the given extra
  // arguments, its output appended to logPath; waits until the channel answers.
  bool start(const std::string& binary, const std::vector<std::string>& args,
             const std::string& logPath);
  // The answer to one command ({"ok":false,...} when the channel is gone).
  Json::Value ask(const std::string& json);
  // Waits for a visible node matching the selector fields of `selector` (JSON object text).
  bool waitFor(const std::string& selector, double seconds = 20);
  // Whether a visible node matches the selector (JSON object text); a tap on its centre.
  bool found(const std::string& selector);
  bool tap(const std::string& selector);
  // Every node of a "tree" answer of that type, in drawing order.
  static std::vector<Json::Value> ofType(const Json::Value& tree, const std::string& type);
  // Waits until no visible node matches the selector.
  bool waitGone(const std::string& selector, double seconds = 20);
  // Paused games (--paused): runs exactly n frames.
  void frames(int n);
  // Paused games: frames a few at a time, with a pause for the server before each, until a
  // visible node matches the selector (shown) or none does any more; false after `seconds`
  // of the game.
  bool waitForServer(const std::string& selector, bool shown = true, double seconds = 20);
  // The game's log lines since the last call, one a line.
  std::string logLines();
  // A new player's first menu opens the tutorial: its skip button leaves it for a new menu.
  // False when no tutorial came or the menu did not follow.
  bool skipTutorial(double seconds = 20);
  // A new account's first screens: the nickname typed and confirmed, the menu, the tutorial
  // skipped. A paused game (--paused) has its frames run a few at a time meanwhile.
  bool enterAsNewPlayer(const std::string& nickname, bool paused = false);
  // A screenshot `name` at scale 0.35 into the screenshot folder `dir` the game was started
  // with; whether the file is there.
  bool screenshot(const std::string& dir, const std::string& name);
  // The menu answers: the help button brings its picture, and a tap on the picture takes it
  // away again.
  bool menuAnswers();
  // Asks the game to quit and reaps it (killed when it does not go in time).
  void stop();
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string pending_;
};

}  // namespace e2e
