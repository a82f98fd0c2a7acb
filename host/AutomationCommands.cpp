#include "AutomationCommands.h"

#include <functional>

#include "eng/Application.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/Input.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/SceneQuery.h"

namespace host {
namespace {

bool readPoint(const Json::Value& v, eng::Vec2* p) {
  if (!v.isArray() || v.size() != 2 || !v[0].isNumeric() || !v[1].isNumeric()) return false;
  *p = eng::Vec2(v[0].asFloat(), v[1].asFloat());
  return true;
}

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

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

Json::Value automationError(const std::string& message) {
  Json::Value a(Json::objectValue);
  a["ok"] = false;
  a["error"] = message;
  return a;
}

bool AutomationCommands::hasSelector(const Json::Value& c) {
  for (const char* key : {"name", "tag", "frame", "class", "text", "contains"}) {
    if (c.isMember(key)) return true;
  }
  return false;
}

eng::Node* AutomationCommands::select(const Json::Value& c) {
  eng::Node* root = eng::Director::getInstance()->getRunningScene();
  if (!root) return nullptr;
  std::function<bool(const eng::Node*)> match;
  if (c["name"].isString() && !c["name"].asString().empty()) {
    std::string name = c["name"].asString();
    match = [name](const eng::Node* n) { return n->getName() == name; };
  } else if (c["tag"].isInt()) {
    int tag = c["tag"].asInt();
    match = [tag](const eng::Node* n) { return n->getTag() == tag; };
  } else if (c["frame"].isString() && !c["frame"].asString().empty()) {
    std::string frame = c["frame"].asString();
    match = [frame](const eng::Node* n) { return n->getFrameName() == frame; };
  } else if (c["class"].isString() && !c["class"].asString().empty()) {
    std::string type = c["class"].asString();
    match = [type](const eng::Node* n) { return n->getTypeName() == type; };
  } else if (c["text"].isString() && !c["text"].asString().empty()) {
    std::string text = c["text"].asString();
    match = [text](const eng::Node* n) { return n->getDisplayText() == text; };
  } else if (c["contains"].isString() && !c["contains"].asString().empty()) {
    std::string text = c["contains"].asString();
    match = [text](const eng::Node* n) {
      return n->getDisplayText().find(text) != std::string::npos;
    };
  } else {
    return nullptr;
  }
  // Only what a player could see and touch: a hidden layer may hold the same name or text.
  return eng::query::findFirst(
      root, [&](const eng::Node* n) { return match(n) && n->isVisibleInTree(); });
}

Json::Value AutomationCommands::run(const Json::Value& c) {
  if (!c.isObject() || !c["cmd"].isString()) return automationError("a command needs \"cmd\"");
  const std::string cmd = c["cmd"].asString();
  eng::Director* director = eng::Director::getInstance();
  Json::Value a = okAnswer();

  if (cmd == "tree") {
    Json::Value tree;
    Json::CharReaderBuilder rb;
    std::string text = eng::query::treeJson(director->getRunningScene(), c["hidden"].asBool());
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(rb.newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &tree, &errors);
    a["tree"] = tree;
  } else if (cmd == "find") {
    if (!hasSelector(c)) return automationError("find needs a selector");
    eng::Node* n = select(c);
    a["found"] = n != nullptr;
    if (n) {
      a["box"] = box(n);
      a["type"] = n->getTypeName();
    }
  } else if (cmd == "tap") {
    if (hasSelector(c)) {
      eng::Node* n = select(c);
      if (!n) return automationError("no visible node matches");
      eng::input::tapNode(n);
      a["box"] = box(n);
    } else if (c["x"].isNumeric() && c["y"].isNumeric()) {
      eng::input::tap(eng::Vec2(c["x"].asFloat(), c["y"].asFloat()));
    } else {
      return automationError("tap needs a selector or x and y");
    }
  } else if (cmd == "drag") {
    eng::Vec2 from, to;
    if (!readPoint(c["from"], &from) || !readPoint(c["to"], &to)) {
      return automationError("drag needs \"from\" and \"to\" as [x, y]");
    }
    int steps = c["steps"].isInt() ? c["steps"].asInt() : 8;
    if (steps < 1 || steps > 1000) return automationError("steps must be 1 to 1000");
    eng::input::drag(from, to, steps);
  } else if (cmd == "type") {
    if (!c["text"].isString()) return automationError("type needs \"text\"");
    eng::input::typeText(c["text"].asString());
  } else if (cmd == "key") {
    std::string key = c["key"].asString();
    if (key == "return") {
      eng::input::pressReturn();
    } else if (key == "backspace") {
      eng::input::pressBackspace();
    } else {
      return automationError("key must be \"return\" or \"backspace\"");
    }
  } else if (cmd == "scene") {
    eng::Scene* s = director->getRunningScene();
    a["type"] = s ? s->getTypeName() : "";
    a["name"] = s ? s->getName() : "";
  } else if (cmd == "screenshot") {
    std::string path = c["path"].asString();
    if (!endsWith(path, ".png"))
      return automationError("screenshot needs a \"path\" ending in .png");
    float scale = c["scale"].isNumeric() ? c["scale"].asFloat() : 0.5f;
    std::string error;
    if (!loop_.screenshot(path, scale, &error)) return automationError(error);
    a["path"] = path;
  } else if (cmd == "log") {
    Json::Value lines(Json::arrayValue);
    for (const std::string& l : eng::LogCapture::takeNew()) lines.append(l);
    a["lines"] = lines;
  } else if (cmd == "sounds") {
    std::vector<eng::AudioEngine::Call> calls = eng::AudioEngine::getInstance()->history();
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
    loop_.requestQuit();
  } else if (cmd == "login") {
    if (!accountHandler_) return automationError("no dev SDK in this host");
    if (!c["account"].isString()) return automationError("login needs \"account\"");
    std::string error;
    bool answered = false;
    if (!accountHandler_(c["account"].asString(), &error, &answered)) {
      return automationError(error);
    }
    a["answered"] = answered;
  } else {
    return automationError("unknown command '" + cmd + "'");
  }
  return a;
}

}  // namespace host
