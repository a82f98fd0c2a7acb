// The automation channel's commands: one JSON object in, one JSON object out. Runs on the
// engine thread; the socket side lives in AutomationServer.
//
//   {"cmd":"tree"}                         the running scene as JSON ("hidden":true for all)
//   {"cmd":"find", SELECTOR}               whether a node is there, and its box
//   {"cmd":"tap", SELECTOR | "x":X,"y":Y}  tap a node's centre or a design point
//   {"cmd":"drag","from":[X,Y],"to":[X,Y],"steps":N}
//   {"cmd":"type","text":"..."}            text for the focused edit box
//   {"cmd":"key","key":"return"|"backspace"}
//   {"cmd":"scene"}                        the running scene's type and name
//   {"cmd":"screenshot","path":"F.png","scale":S}   F relative, inside the screenshot folder
//   {"cmd":"log"}                          log lines since the last "log"
//   {"cmd":"debuglog","on":true|false}     the engine's debug lines (per packet) on or off
//   {"cmd":"sounds"}                       audio calls since the last "sounds"
//   {"cmd":"background"} {"cmd":"foreground"} {"cmd":"frames"} {"cmd":"quit"}
//   {"cmd":"login","account":"NAME"}       the dev SDK's account: answers a waiting login
//                                          ("answered":true) or signs in the next one
//   {"cmd":"wait","frames":N | "seconds":S | SELECTOR,"timeout":S}   (AutomationServer)
//
// SELECTOR: "name":N, "tag":T, "frame":F, "class":C (the node's type, e.g. "LayerNickname"),
// "text":T (exact) or "contains":T; only visible nodes match.
// Answers carry "ok": true, or "ok": false with "error". A field of the wrong type is refused
// with an error answer, never taken for something else.
#pragma once

#include <json/json.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace eng {
class FrameLoop;
class Node;
}  // namespace eng

namespace host {

class AutomationCommands {
 public:
  explicit AutomationCommands(eng::FrameLoop& loop) : loop_(loop) {}

  // What "login" hands the account to (the dev SDK): true when taken, `answered` telling
  // whether a waiting login was answered; false with the reason. Unset: "login" is refused.
  using AccountHandler =
      std::function<bool(const std::string& account, std::string* error, bool* answered)>;
  void setAccountHandler(AccountHandler handler) { accountHandler_ = std::move(handler); }
  // The one folder "screenshot" writes into (the working folder by default).
  void setScreenshotFolder(std::filesystem::path folder) { screenshotFolder_ = std::move(folder); }

  // Runs one command (not "wait") and returns its answer.
  Json::Value run(const Json::Value& command);
  // The node a selector names in the running scene, or null. The selector must have passed
  // checkSelector.
  static eng::Node* select(const Json::Value& command);
  static bool hasSelector(const Json::Value& command);
  // Whether the selector fields present have the right types: false with the reason.
  static bool checkSelector(const Json::Value& command, std::string* error);

 private:
  eng::FrameLoop& loop_;
  AccountHandler accountHandler_;
  std::filesystem::path screenshotFolder_ = ".";
  size_t soundsSeen_ = 0;
};

Json::Value automationError(const std::string& message);

}  // namespace host
