// SocketClient::hasResponse: raised where an answer a screen may wait for was processed. It is
// read and set as a bool, as the screens that poll it always did. A raise while an answer's
// handler runs also remembers that answer's number, so that a waiting layer can tell the
// answer it waits for from an unrelated answer or push, and take only its own.
#pragma once

#include <cstdint>
#include <vector>

class ResponseFlag {
 public:
  // Raising remembers the answer in hand (0 outside a handler); lowering forgets every raise.
  ResponseFlag& operator=(bool raised);
  operator bool() const { return raised_; }

  // The answer whose handler runs now: set around each handler by the dispatch, 0 between.
  void handling(std::int32_t answer) { inHand_ = answer; }
  std::int32_t inHand() const { return inHand_; }

  // Whether an answer of one of numbers raised the flag since it was last lowered.
  bool raisedBy(const std::vector<std::int32_t>& numbers) const;
  // Forgets the raises of numbers; the flag stays up while a raise of another is left.
  void take(const std::vector<std::int32_t>& numbers);

 private:
  bool raised_ = false;
  std::int32_t inHand_ = 0;
  std::vector<std::int32_t> raisedBy_;  // distinct, in the order they came
};
