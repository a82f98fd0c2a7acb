/*
 * Checks how named events reach their listeners: in which order, with which payload, and what
 * happens when listeners are added or removed while a dispatch is running. Listeners write tags to
 * a shared log, which each test takes and compares as a whole. Several tests drain the autorelease
 * pool before dispatching, so that removing a listener drops the last reference to it and the
 * dispatcher must cope with that in the middle of a call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Node.h"

namespace eng {
namespace {

class CustomEvents : public testing::Test {
 protected:
  // The dispatcher belongs to the director, and the listeners capture this fixture, so they must
  // go before the next test starts.
  void TearDown() override { Director::destroyInstance(); }

  static EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }

  // A listener that logs "tag" (and the payload, when there is one).
  EventListenerCustom* logOn(const std::string& name, const std::string& tag) {
    return events()->addCustomEventListener(name, [this, tag](EventCustom* e) {
      // An event sent without a payload gives a null pointer, which must not be appended to a
      // string.
      log_.push_back(e->getUserData() ? tag + "=" + e->getUserData() : tag);
    });
  }
  // Lets the autorelease pool go, so the dispatcher holds the only reference to listeners
  // (as in a running game, where the pool is drained every frame).
  static void endFrame() { AutoreleasePool::instance().drain(); }
  std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

  std::vector<std::string> log_;
};

TEST_F(CustomEvents, PayloadIsTheCallersTextDuringDispatch) {
  const char* seenPointer = nullptr;
  std::string seenName;
  events()->addCustomEventListener("gold", [&](EventCustom* e) {
    seenPointer = e->getUserData();
    seenName = e->getEventName();
  });
  logOn("gold", "l");
  {
    std::string amount = "1250";
    events()->dispatchCustomEvent("gold", amount.c_str());
    // Two char pointers are compared by address here, not by text, so this shows that the payload
    // was passed on without a copy.
    EXPECT_EQ(seenPointer, amount.c_str());
  }
  EXPECT_EQ(seenName, "gold");
  events()->dispatchCustomEvent("gold");
  EXPECT_EQ(seenPointer, nullptr);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"l=1250", "l"}));
}

// The "b" listener sits between those of "a" to show that names do not mix, and an event nobody
// listens to does nothing.
TEST_F(CustomEvents, ListenersOfTheNameRunInTheOrderAdded) {
  logOn("a", "1");
  logOn("b", "other");
  logOn("a", "2");
  logOn("a", "3");
  events()->dispatchCustomEvent("a", "x");
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"1=x", "2=x", "3=x"}));
  events()->dispatchCustomEvent("nobody listens");
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(CustomEvents, RemoveByNameLeavesOtherNames) {
  logOn("a", "a1");
  logOn("b", "b1");
  logOn("a", "a2");
  endFrame();
  events()->removeCustomEventListeners("a");
  events()->dispatchCustomEvent("a");
  events()->dispatchCustomEvent("b");
  EXPECT_EQ(takeLog(), std::vector<std::string>{"b1"});
}

TEST_F(CustomEvents, RemovedListenerIsReleased) {
  auto* l = logOn("a", "a");
  l->retain();
  endFrame();
  // One reference is the dispatcher's and one comes from the retain above; the pool's went with
  // the drain. Removing the listener drops the count to 1, and the release below gives up the
  // last.
  EXPECT_EQ(l->getReferenceCount(), 2u);
  events()->removeEventListener(l);
  EXPECT_FALSE(l->isRegistered());
  EXPECT_EQ(l->getReferenceCount(), 1u);
  l->release();
}

// The disabled listener is skipped although it comes first, and stopPropagation keeps the event
// from the one added last.
TEST_F(CustomEvents, DisabledListenerAndStoppedEvent) {
  auto* off = logOn("a", "off");
  off->setEnabled(false);
  events()->addCustomEventListener("a", [this](EventCustom* e) {
    log_.push_back("stopper");
    e->stopPropagation();
  });
  logOn("a", "after");
  events()->dispatchCustomEvent("a");
  EXPECT_EQ(takeLog(), std::vector<std::string>{"stopper"});
}

TEST_F(CustomEvents, ListenerRemovingItselfRunsOnceAndTheRestStillRun) {
  // The lambda captures this variable by reference, since the pointer is known only after the
  // listener has been added.
  EventListenerCustom* self = nullptr;
  logOn("a", "before");
  self = events()->addCustomEventListener("a", [&](EventCustom*) {
    log_.push_back("self");
    events()->removeEventListener(self);
  });
  logOn("a", "after");
  endFrame();
  events()->dispatchCustomEvent("a");
  events()->dispatchCustomEvent("a");
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"before", "self", "after", "before", "after"}));
}

// Removal takes effect inside the running dispatch: "later" was still waiting for its turn and is
// not called. The listener for "b" is unaffected.
TEST_F(CustomEvents, ListenerRemovingAllOfItsNameStopsTheRest) {
  events()->addCustomEventListener("a", [this](EventCustom*) {
    log_.push_back("clearer");
    events()->removeCustomEventListeners("a");
  });
  logOn("a", "later");
  logOn("b", "b");
  endFrame();
  events()->dispatchCustomEvent("a");
  events()->dispatchCustomEvent("a");
  events()->dispatchCustomEvent("b");
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"clearer", "b"}));
}

TEST_F(CustomEvents, ListenerAddedDuringDispatchWaitsForTheNextOne) {
  bool added = false;
  events()->addCustomEventListener("a", [&](EventCustom*) {
    log_.push_back("adder");
    // The new listener joins during the first dispatch but is first called in the second, so the
    // log reads adder, adder, new. The flag keeps the second round from adding another.
    if (!added) logOn("a", "new");
    added = true;
  });
  events()->dispatchCustomEvent("a");
  events()->dispatchCustomEvent("a");
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"adder", "adder", "new"}));
}

// The inner listener removes the outer one while the outer callback is still running, and that
// callback goes on to read its event and its captures afterwards. The second dispatch finds no
// outer listener, so neither callback runs again.
TEST_F(CustomEvents, NestedDispatchRemovingTheOuterListener) {
  EventListenerCustom* outer = nullptr;
  outer = events()->addCustomEventListener("outer", [&](EventCustom* e) {
    log_.push_back(std::string("outer=") + e->getUserData());
    std::string inner = "inner payload";
    events()->dispatchCustomEvent("inner", inner.c_str());
    // The outer event and its payload are still there after the inner dispatch.
    log_.push_back(std::string("outer again=") + e->getUserData());
  });
  events()->addCustomEventListener("inner", [&](EventCustom*) {
    log_.push_back("inner");
    events()->removeEventListener(outer);
  });
  endFrame();
  events()->dispatchCustomEvent("outer", "p");
  events()->dispatchCustomEvent("outer", "p");
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"outer=p", "inner", "outer again=p"}));
}

TEST_F(CustomEvents, NodeListenerIsSilentWhilePausedAndGoneWithTheNode) {
  RefPtr<Node> node = Node::create();
  auto* l = EventListenerCustom::create("a", [this](EventCustom*) { log_.push_back("node"); });
  events()->addEventListenerWithSceneGraphPriority(l, node.get());
  node->pause();
  events()->dispatchCustomEvent("a");
  node->resume();
  events()->dispatchCustomEvent("a");
  // With the test's reference dropped and the pool drained, the node goes and takes its listener
  // along. Of the three dispatches only the middle one, sent while the node was running, is
  // logged.
  node.reset();
  endFrame();
  events()->dispatchCustomEvent("a");
  EXPECT_EQ(takeLog(), std::vector<std::string>{"node"});
}

}  // namespace
}  // namespace eng
