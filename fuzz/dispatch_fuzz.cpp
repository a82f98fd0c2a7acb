// The client's packet dispatcher: every answer handler of the message table, reached with a body
// the server could have sent or anything else, alone or after other messages
// (support/DispatchInput.h says how an input picks them). The engine and GameGlobal are set up
// headless once per process, with the generated assets and the shipped tables, as the game's unit
// tests set them up.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Check.h"
#include "DispatchInput.h"
#include "MessageNumbers.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"

namespace {

// The tag of the menu bars on the menu scene, where the mail notice looks for its dot.
constexpr int kMenuBarsTag = 38;

void setUpGame() {
  eng::LogCapture::setEcho(false);
  eng::Files::instance().setSearchPaths({KORVEL_ASSETS});
  GameGlobal* g = GameGlobal::getInstance();
  g->readSlates();
  g->readText();
  g->readHonor();
  g->readDay();
  fuzz::check(!g->allSlates.empty(), "no card table");
  fuzz::check(fuzz::incomingNumbers().size() < fuzz::kSequence,
              "more incoming numbers than one byte picks");
  // A menu scene whose bars hold the red mail dot.
  eng::Scene* scene = eng::Scene::create();
  eng::Node* bars = eng::Node::create();
  eng::Node* dot = eng::Node::create();
  dot->setVisible(false);
  bars->addChild(dot, 0, "mailDot");
  scene->addChild(bars, 0, kMenuBarsTag);
  eng::Director::getInstance()->runWithScene(scene);
  g->inBattle = 0;
  // Never connected: whatever a handler asks the server for is dropped.
  SocketClient::getInstance();
  eng::Director::getInstance()->step(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setUpGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const std::vector<std::uint8_t>& packet : fuzz::dispatchPackets({data, size})) {
    { CEncodeDecode decoded(reinterpret_cast<const char*>(packet.data()), packet.size()); }
    // The frame after it: queued tasks, timers and the autorelease pool.
    eng::Director::getInstance()->step(1.0f / 60);
  }
  // Nobody reads the log; kept lines would look like memory the input took and kept.
  eng::LogCapture::clear();
  return 0;
}
