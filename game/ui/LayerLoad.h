// The layer that covers the screen while the server answers: it dims everything, turns a
// spinner and swallows every touch. Mode 0 waits for its answer: the answers of the request
// sent last before it (wire::msg::answersOf), or the numbers it was given, and the answers of
// the requests their handlers send in turn. Once one of them raised SocketClient's response
// flag it takes that raise, runs its callbacks once and removes itself; an unrelated answer or
// push never releases it. An answer that takes longer than kGiveUpSeconds is given up (the
// layer goes, a short text says the network is slow). Mode 1 is the battle-search layer,
// which its owner polls for and removes, however long the search takes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/DataUser.h"
#include "eng/Scene.h"
#include "eng/Types.h"

class LayerLoad : public eng::Layer {
 public:
  static constexpr int kWaiting = 0;
  static constexpr int kSearching = 1;
  // Frame time a waiting layer waits for its answer.
  static constexpr double kGiveUpSeconds = 20;

  // A copy of one of GameGlobal's player lists and its number (0 friends, 1 waiting
  // requests, 2 search results).
  using ListCallback = std::function<void(std::vector<DataUser>, int)>;

  // Null (logged) for another mode or when a picture is missing. A waiting layer given no
  // answers waits for those of the last request sent; with none known, for any answer.
  static LayerLoad* createLoad(int mode, std::vector<std::int32_t> answers = {});
  bool initLoad(int mode, std::vector<std::int32_t> answers = {});

  // Takes down every waiting layer (mode 0) under `root` without running its answer callbacks,
  // for answers that will never come (each one's onGiveUp runs); the search layer stays.
  // Returns how many went.
  static int dismissWaiting(eng::Node* root);

  // Mode 0: once one of its answers raised the response flag, takes that raise, runs
  // onResponse, then onFriends, onWaiting and onFound, then leaves its parent. After
  // kGiveUpSeconds without it, leaves its parent with the slow-network text and runs only
  // onGiveUp; the flag is left alone, so a late answer is handled as any other.
  void update(float dt) override;
  int getMode() const { return mode_; }
  // The answer numbers it waits for now; empty: any answer.
  const std::vector<std::int32_t>& awaited() const { return awaited_; }
  std::string getTypeName() const override { return "LayerLoad"; }

  std::function<void()> onResponse;
  ListCallback onFriends;
  ListCallback onWaiting;
  ListCallback onFound;
  // Runs when the answer is given up (the time-out, or dismissWaiting): a screen that would
  // otherwise have nothing left to tap puts its way forward back here.
  std::function<void()> onGiveUp;

 private:
  eng::Size visibleSize_;
  int mode_ = kWaiting;
  double waited_ = 0;
  std::vector<std::int32_t> awaited_;
  std::uint64_t followUpsSeen_ = 0;

  // Whether the answer it waits for raised the flag; follows the requests their handlers sent.
  bool answered();

  // Leaves the parent; onGiveUp runs after, so it may add screens where this layer was.
  void giveUp();
};
