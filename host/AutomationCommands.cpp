/*
 * Carries out one JSON command from a script against the running game and returns a JSON answer.
 * run picks the branch by "cmd", reads and checks the arguments, then acts through the input
 * helpers, the director or the frame loop. Commands that aim at a node go through hasSelector,
 * checkSelector and select, in that order, so a missing selector, a malformed one and one that
 * matches nothing can be told apart. Every answer has "ok"; a failed one has "error" as well.
 * Between commands the object remembers how many sound calls it has reported.
 */
#include "AutomationCommands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AutomationJson.h"
#include "ScreenshotFile.h"
#include "eng/Application.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/Input.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/SceneQuery.h"

namespace host {
namespace {

// Design points a script may touch: far beyond the 1080 x 1920 design, but finite.
constexpr double kMaxCoordinate = 100000;
// Shared by hasSelector and checkSelector. A new key also needs its own branch in select, or it
// would pass the checks and then narrow nothing. "tag" is handled apart because its value is a
// number.
constexpr const char* kTextSelectors[] = {"name", "frame", "class", "text", "contains"};

// Fills p only on success. A missing key reads as null, which is not an array, so the point is
// required. Both limits are inclusive: [100000, 0] passes and [100001, 0] does not.
bool readPoint(const Json::Value& c, const char* key, eng::Vec2* p, std::string* error) {
  const Json::Value& v = c[key];
  auto coordinate = [](const Json::Value& n) {
    return n.isNumeric() && n.asDouble() >= -kMaxCoordinate && n.asDouble() <= kMaxCoordinate;
  };
  if (!v.isArray() || v.size() != 2 || !coordinate(v[0]) || !coordinate(v[1])) {
    if (error) *error = std::string("\"") + key + "\" must be [x, y] with numbers within 100000";
    return false;
  }
  *p = eng::Vec2(v[0].asFloat(), v[1].asFloat());
  return true;
}

// World coordinates as [x, y, width, height], with the origin first.
Json::Value box(const eng::Node* n) {
  eng::Rect r = n->getWorldBoundingBox();
  Json::Value b(Json::arrayValue);
  for (float f : {r.origin.x, r.origin.y, r.size.width, r.size.height}) b.append(f);
  return b;
}

Json::Value okAnswer() {
  Json::Value a(Json::objectValue);
  a["ok"] = true;
  return a;
}

}  // namespace

Json::Value automationError(const std::string& message) {
  Json::Value a(Json::objectValue);
  a["ok"] = false;
  a["error"] = message;
  return a;
}

// Looks only at which keys are present, not at their values: {"tag":"5"} does have a selector, and
// checkSelector then refuses it. The object test comes first because member lookup needs an
// object.
bool AutomationCommands::hasSelector(const Json::Value& c) {
  if (!c.isObject()) return false;
  if (c.isMember("tag")) return true;
  for (const char* key : kTextSelectors) {
    if (c.isMember(key)) return true;
  }
  return false;
}

// Empty strings are refused because an empty "contains" is found in every text and would match any
// node. error may be null when only the verdict matters, as in select.
bool AutomationCommands::checkSelector(const Json::Value& c, std::string* error) {
  for (const char* key : kTextSelectors) {
    if (c.isMember(key) && (!c[key].isString() || c[key].asString().empty())) {
      if (error) *error = std::string("selector \"") + key + "\" must be a non-empty string";
      return false;
    }
  }
  // Refuses 3.5 as well as the string "5".
  if (c.isMember("tag") && !c["tag"].isInt()) {
    if (error) *error = "selector \"tag\" must be a whole number";
    return false;
  }
  return true;
}

// Null can mean no running scene, a malformed selector, no selector or no visible match; callers
// that must explain the failure check the selector themselves first.
eng::Node* AutomationCommands::select(const Json::Value& c) {
  eng::Node* root = eng::Director::getInstance()->getRunningScene();
  if (!root || !checkSelector(c, nullptr)) return nullptr;
  // Every field given must hold: {"name":"resultPicture","frame":"bai.png"} is the node of
  // that name showing that frame.
  std::vector<std::function<bool(const eng::Node*)>> checks;
  if (c.isMember("name")) {
    std::string name = c["name"].asString();
    checks.emplace_back([name](const eng::Node* n) { return n->getName() == name; });
  }
  if (c.isMember("tag")) {
    int tag = c["tag"].asInt();
    checks.emplace_back([tag](const eng::Node* n) { return n->getTag() == tag; });
  }
  if (c.isMember("frame")) {
    std::string frame = c["frame"].asString();
    checks.emplace_back([frame](const eng::Node* n) { return n->getFrameName() == frame; });
  }
  if (c.isMember("class")) {
    std::string type = c["class"].asString();
    checks.emplace_back([type](const eng::Node* n) { return n->getTypeName() == type; });
  }
  if (c.isMember("text")) {
    std::string text = c["text"].asString();
    checks.emplace_back([text](const eng::Node* n) { return n->getDisplayText() == text; });
  }
  if (c.isMember("contains")) {
    std::string text = c["contains"].asString();
    checks.emplace_back(
        [text](const eng::Node* n) { return n->getDisplayText().find(text) != std::string::npos; });
  }
  // Needed because all_of is true for an empty list: without this, a command with no selector
  // would pick the first visible node.
  if (checks.empty()) return nullptr;
  auto match = [&checks](const eng::Node* n) {
    return std::all_of(checks.begin(), checks.end(), [n](const auto& check) { return check(n); });
  };
  // Only what a player could see and touch: a hidden layer may hold the same name or text.
  return eng::query::findFirst(
      root, [&](const eng::Node* n) { return match(n) && n->isVisibleInTree(); });
}

Json::Value AutomationCommands::run(const Json::Value& c) {
  if (!c.isObject() || !c["cmd"].isString()) {
    return automationError("a command needs \"cmd\" (a string)");
  }
  const std::string cmd = c["cmd"].asString();
  eng::Director* director = eng::Director::getInstance();
  // Branches add their fields to this successful answer. Failures return a fresh error object
  // instead, so a half-filled answer never goes out.
  Json::Value a = okAnswer();
  std::string error;

  if (cmd == "tree") {
    bool hidden = false;
    if (!readFlag(c, "hidden", &hidden, &error)) return automationError(error);
    Json::Value tree;
    // The tree arrives as JSON text and is parsed, so the script gets nested objects rather than
    // one long string.
    if (!parseOwnJson(eng::query::treeJson(director->getRunningScene(), hidden), &tree)) {
      return automationError("the scene tree is nested too deep to answer");
    }
    a["tree"] = tree;
  } else if (cmd == "find") {
    if (!hasSelector(c)) return automationError("find needs a selector");
    if (!checkSelector(c, &error)) return automationError(error);
    eng::Node* n = select(c);
    // No match is still a successful find, with "found" false; tap treats the same case as an
    // error.
    a["found"] = n != nullptr;
    if (n) {
      a["box"] = box(n);
      a["type"] = n->getTypeName();
    }
  } else if (cmd == "tap") {
    if (hasSelector(c)) {
      if (!checkSelector(c, &error)) return automationError(error);
      eng::Node* n = select(c);
      if (!n) return automationError("no visible node matches");
      eng::input::tapNode(n);
      a["box"] = box(n);
    } else if (c.isMember("x") || c.isMember("y")) {
      // Either key alone leads here, so NAN marks a coordinate that was not given. A default of 0
      // would pass for a real one, and {"x":5} would tap at the edge.
      double x = NAN, y = NAN;
      if (!readNumber(c, "x", -kMaxCoordinate, kMaxCoordinate, &x, &error) ||
          !readNumber(c, "y", -kMaxCoordinate, kMaxCoordinate, &y, &error)) {
        return automationError(error);
      }
      if (std::isnan(x) || std::isnan(y)) return automationError("tap needs both x and y");
      eng::input::tap(eng::Vec2(static_cast<float>(x), static_cast<float>(y)));
    } else {
      return automationError("tap needs a selector or x and y");
    }
  } else if (cmd == "drag") {
    eng::Vec2 from, to;
    // Used when the command names no step count; the accepted range is 1 to 1000.
    long steps = 8;
    if (!readPoint(c, "from", &from, &error) || !readPoint(c, "to", &to, &error) ||
        !readWhole(c, "steps", 1, 1000, &steps, &error)) {
      return automationError(error);
    }
    eng::input::drag(from, to, static_cast<int>(steps));
  } else if (cmd == "type") {
    std::string text;
    if (!requireText(c, "text", &text, &error)) return automationError(error);
    eng::input::typeText(text);
  } else if (cmd == "key") {
    std::string key;
    if (!requireText(c, "key", &key, &error)) return automationError(error);
    if (key == "return") {
      eng::input::pressReturn();
    } else if (key == "backspace") {
      eng::input::pressBackspace();
    } else {
      return automationError("key must be \"return\" or \"backspace\"");
    }
  } else if (cmd == "scene") {
    eng::Scene* s = director->getRunningScene();
    // With no running scene the command still succeeds, with empty strings for both fields.
    a["type"] = s ? s->getTypeName() : "";
    a["name"] = s ? s->getName() : "";
  } else if (cmd == "screenshot") {
    std::string requested;
    double scale = 0.5;
    if (!requireText(c, "path", &requested, &error) ||
        !readNumber(c, "scale", 0.01, 4, &scale, &error)) {
      return automationError(error);
    }
    std::optional<ScreenshotFile> shot = openScreenshot(screenshotFolder_, requested, &error);
    if (!shot) return automationError(error);
    if (!loop_.screenshot(shot->file.get(), static_cast<float>(scale), &error)) {
      return automationError(error);
    }
    // The path that was really opened, which the script should use instead of the one it asked
    // for.
    a["path"] = shot->path.string();
  } else if (cmd == "log") {
    Json::Value lines(Json::arrayValue);
    for (const std::string& l : eng::LogCapture::takeNew()) lines.append(l);
    a["lines"] = lines;
  } else if (cmd == "debuglog") {
    bool on = false;
    if (!requireFlag(c, "on", &on, &error)) return automationError(error);
    eng::setDebugLogging(on);
    // Read back from the engine rather than echoed from the request.
    a["on"] = eng::debugLogging();
  } else if (cmd == "sounds") {
    std::vector<eng::AudioEngine::Call> calls = eng::AudioEngine::getInstance()->history();
    // A history shorter than the count already reported must have started afresh. With 12 reported
    // and 3 calls now, all 3 are listed; with 15 calls, only those at indexes 12 to 14 are.
    if (soundsSeen_ > calls.size()) soundsSeen_ = 0;
    Json::Value list(Json::arrayValue);
    for (size_t i = soundsSeen_; i < calls.size(); ++i) {
      Json::Value call(Json::objectValue);
      call["kind"] = eng::AudioEngine::kindName(calls[i].kind);
      call["path"] = calls[i].path;
      call["found"] = calls[i].found;
      call["loop"] = calls[i].loop;
      call["volume"] = calls[i].volume;
      call["id"] = calls[i].id;
      list.append(call);
    }
    soundsSeen_ = calls.size();
    a["calls"] = list;
  } else if (cmd == "background") {
    loop_.enterBackground();
  } else if (cmd == "foreground") {
    loop_.enterForeground();
  } else if (cmd == "frames") {
    a["frames"] = static_cast<Json::UInt64>(loop_.framesRun());
    a["time"] = director->getTotalTime();
  } else if (cmd == "quit") {
    // Only asks the loop to stop; the command still returns its answer below.
    loop_.requestQuit();
  } else if (cmd == "login") {
    std::string account;
    if (!requireText(c, "account", &account, &error)) return automationError(error);
    // The handler is optional, so a host without one answers with an error instead of calling an
    // empty function.
    if (!accountHandler_) return automationError("no dev SDK in this host");
    bool answered = false;
    if (!accountHandler_(account, &error, &answered)) return automationError(error);
    // Separate from "ok": the handler can accept the account and still report that nothing was
    // answered.
    a["answered"] = answered;
  } else {
    return automationError("unknown command '" + cmd + "'");
  }
  return a;
}

}  // namespace host
