/*
 * Feeds hand-built bodies to a MessageTable and checks which handler ran, what it received and
 * what the status callback was told. For each row of the first test, runOne builds a fresh table,
 * registers one handler through on or answer, runs one packet and returns what was seen. The
 * handler takes either a Sample or an optional one, and the row says which. The second test puts
 * several handlers in one table to check the choice by number.
 */
#include "net/MessageTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// A status code then a short: the shape of most answers.
struct Sample {
  // A registration that gives no number goes under this one.
  static constexpr std::int32_t kNumber = 9001;
  std::int16_t code = 0;
  std::int16_t value = 0;
  // Reading stops at the first missing short, so the body {0} fails as a whole.
  bool readBody(wire::Reader& in) { return in.readShort(code) && in.readShort(value); }
};

// Low byte first: {3, 7} becomes 03 00 07 00.
std::vector<std::uint8_t> body(std::vector<std::int16_t> shorts) {
  std::vector<std::uint8_t> bytes;
  for (std::int16_t v : shorts) {
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  return bytes;
}

// What the handlers and the status sink saw of one packet.
struct Seen {
  std::string handled;  // "value 7", "nothing" or "" when no handler ran
  // Empty when the status callback never ran, which differs from false, a refusal.
  std::optional<bool> status;
};

Seen runOne(bool statusAnswer, bool takesNothing, const std::vector<std::uint8_t>& bytes) {
  Seen seen;
  MessageTable table([&](bool accepted) { seen.status = accepted; });
  auto whole = [&](const Sample& m) { seen.handled = "value " + std::to_string(m.value); };
  auto every = [&](const std::optional<Sample>& m) {
    seen.handled = m ? "value " + std::to_string(m->value) : "nothing";
  };
  // Exactly one of these four conditions holds, so the table has a single handler.
  if (statusAnswer && takesNothing) table.answer<Sample>(every);
  if (statusAnswer && !takesNothing) table.answer<Sample>(whole);
  if (!statusAnswer && takesNothing) table.on<Sample>(every);
  if (!statusAnswer && !takesNothing) table.on<Sample>(whole);
  wire::Reader reader(bytes.data(), bytes.size());
  EXPECT_TRUE(table.run(Sample::kNumber, reader));
  return seen;
}

struct Case {
  const char* what;
  bool statusAnswer;
  bool takesNothing;
  std::vector<std::int16_t> shorts;
  std::string handled;
  std::optional<bool> status;
};

TEST(MessageTable, HandsEachHandlerWhatItCanTakeAndTellsTheStatusOfAnswers) {
  // A non-zero first short matters only to answers: {3, 7} through on still gives 7, while {2, 7}
  // through answer reports false and withholds the 7.
  const std::vector<Case> cases = {
      {"a whole body", false, false, {0, 7}, "value 7", std::nullopt},
      {"a whole body with a code", false, false, {3, 7}, "value 7", std::nullopt},
      {"a short body", false, false, {0}, "", std::nullopt},
      {"a short body, handler takes nothing", false, true, {0}, "nothing", std::nullopt},
      {"an accepted answer", true, false, {0, 7}, "value 7", true},
      {"a refused answer", true, false, {2, 7}, "", false},
      {"a refused answer, handler takes nothing", true, true, {2, 7}, "nothing", false},
      {"a short answer", true, true, {}, "nothing", false},
  };
  for (const Case& c : cases) {
    const Seen seen = runOne(c.statusAnswer, c.takesNothing, body(c.shorts));
    EXPECT_EQ(seen.handled, c.handled) << c.what;
    EXPECT_EQ(seen.status, c.status) << c.what;
  }
}

TEST(MessageTable, RunsOnlyTheHandlerOfItsNumberAndKeepsTheFirstOfTwo) {
  std::vector<std::string> ran;
  MessageTable table;
  table.on<Sample>([&](const Sample&) { ran.push_back("first"); });
  table.on<Sample>([&](const Sample&) { ran.push_back("second"); });
  table.on<Sample>(9002, [&](const Sample&) { ran.push_back("9002"); });
  const std::vector<std::uint8_t> bytes = body({0, 1});
  for (std::int32_t number : {9001, 9002, 9003}) {
    wire::Reader reader(bytes.data(), bytes.size());
    EXPECT_EQ(table.run(number, reader), number != 9003) << number;
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "9002"}));
  EXPECT_FALSE(table.handles(9003));
}

}  // namespace
