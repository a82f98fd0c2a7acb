// Writes the seed corpora of the fuzz targets into CORPUS_ROOT/<target>/: the sample messages
// of SampleMessages.h as the dispatcher, the framing and the server sessions take them, packets
// broken on purpose (short bodies, forged digests and sids, framing that loses the stream), and
// the shipped tables. Fails when a message number of wire's tables has no sample. The build
// target fuzz_seeds runs it on fuzz/corpus.
//
//   make_seeds CORPUS_ROOT
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "DispatchInput.h"
#include "MessageNumbers.h"
#include "SampleMessages.h"
#include "SeedBytes.h"
#include "SessionHarness.h"
#include "TableInput.h"
#include "wire/Limits.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Social.h"

namespace {

namespace fs = std::filesystem;
namespace msg = wire::msg;
namespace in = wire::msg::in;
namespace out = wire::msg::out;

using fuzz::Bytes;
using fuzz::concat;
using fuzz::cut;
using fuzz::encoded;
using fuzz::numberOf;
using fuzz::Packets;
using fuzz::readFile;
using fuzz::Seeds;
using fuzz::textBytes;
using fuzz::whole;

void requireEvery(const std::vector<std::int32_t>& numbers, const Packets& made, const char* what) {
  std::set<std::int32_t> seeded;
  for (const auto& [name, packet] : made.all()) seeded.insert(numberOf(packet));
  for (std::int32_t number : numbers) {
    if (!seeded.count(number)) {
      throw std::runtime_error(std::string("no seed of ") + what + " message " +
                               std::to_string(number));
    }
  }
}

// --- The targets' seeds ----------------------------------------------------------------------

Bytes dispatchInputOf(const Bytes& packet) {
  return fuzz::dispatchInput(std::span(packet).subspan(wire::kLengthSize));
}

Seeds dispatchSeeds(const Packets& answers) {
  Seeds seeds;
  for (const auto& [name, packet] : answers.all()) seeds[name] = dispatchInputOf(packet);
  // Bodies that stop inside their layout: in the nickname, in the second claim, in a list's
  // count, in the third chest slot.
  seeds["2002-cut-in-nickname"] = dispatchInputOf(cut(answers.at("2002-user-info"), 54));
  seeds["6008-cut-in-claims"] = dispatchInputOf(cut(answers.at("6008-move"), 30));
  seeds["4002-cut-in-count"] = dispatchInputOf(cut(answers.at("4002-mail-list"), 11));
  seeds["10002-cut-in-slots"] = dispatchInputOf(cut(answers.at("10002-chests"), 34));
  // A number the client does not know, and a packet too short to hold its number.
  seeds["unknown-number"] = dispatchInputOf(whole(wire::Writer(4242)));
  seeds["too-short"] = fuzz::dispatchInput(Bytes{0x12, 0x27});
  // Runs of messages as a session brings them: a login's data, then a battle or the guild.
  auto run = [&](std::initializer_list<const char*> names) {
    std::vector<Bytes> packets;
    for (const char* name : names) {
      packets.push_back(
          Bytes(answers.at(name).begin() + wire::kLengthSize, answers.at(name).end()));
    }
    return fuzz::dispatchSequence(packets);
  };
  seeds["run-login-player-battle"] =
      run({"1010-known-player", "2002-user-info", "2004-collection", "2006-starter-groups",
           "6002-player", "6008-move", "6010-turn", "6012-recycle", "6014-won"});
  seeds["run-login-bot-battle"] =
      run({"1010-known-player", "2002-user-info", "6002-bot", "6010-turn-negative", "6014-lost"});
  seeds["run-login-guild"] = run({"1010-known-player", "2002-user-info", "16003-own-guild",
                                  "16004-member-groups", "16002-guilds", "16003-no-guild"});
  return seeds;
}

Bytes pingBytes() { return {wire::kPingBytes.begin(), wire::kPingBytes.end()}; }

// A framing input: the cut lengths, then the stream.
Bytes framingInput(std::initializer_list<std::uint16_t> cuts, const Bytes& stream) {
  Bytes input{static_cast<std::uint8_t>(cuts.size())};
  for (std::uint16_t piece : cuts) {
    input.push_back(static_cast<std::uint8_t>(piece & 0xFF));
    input.push_back(static_cast<std::uint8_t>(piece >> 8));
  }
  input.insert(input.end(), stream.begin(), stream.end());
  return input;
}

// A packet of exactly the longest length there is.
Bytes longestPacket() {
  const std::size_t rest = wire::kMaxPacketSize - encoded(in::FindFriend{}).size();
  const Bytes packet = encoded(in::FindFriend{.name = std::string(rest, 'x')});
  if (packet.size() != wire::kMaxPacketSize) throw std::runtime_error("not the longest packet");
  return packet;
}

Seeds framingSeeds(const Packets& answers) {
  const Bytes ping = pingBytes();
  Bytes stream;
  for (const auto& [name, packet] : answers.all()) {
    stream.insert(stream.end(), packet.begin(), packet.end());
    if (name.starts_with("2")) stream.insert(stream.end(), ping.begin(), ping.end());
  }
  const Bytes login = answers.at("1010-known-player");
  const Bytes info = answers.at("2002-user-info");
  const Bytes badLength = {0x04, 0x00, 0x00, 0x00};
  const Bytes tooLong = {0x01, 0x08, 0x00, 0x00};  // 2049
  Seeds seeds;
  seeds["answers-whole"] = framingInput({}, stream);
  seeds["answers-in-pieces"] = framingInput({1, 3, 7, 12, 100, 2, 2048, 5, 0, 9}, stream);
  seeds["longest-packet-byte-by-byte"] =
      framingInput({1, 1, 1, 1, 1, 1, 1, 1, 2040}, concat({longestPacket(), login}));
  seeds["ping-split"] = framingInput({2, 3, 1}, concat({ping, login, ping, ping, info}));
  seeds["bad-length-after-a-packet"] = framingInput({6}, concat({login, badLength, info}));
  seeds["length-past-the-limit"] = framingInput({}, concat({info, tooLong, login}));
  return seeds;
}

Seeds playerSeeds(const Packets& requests) {
  auto at = [&](const char* name) -> const Bytes& { return requests.at(name); };
  Seeds streams = requests.all();
  streams["session"] = concat({at("1007-nickname"), at("3001-tutorial-group"), pingBytes(),
                               at("3003-group-3"), at("2009-guide"), at("10001-chests"),
                               at("6001-search"), at("6005-cancel"), at("16001-create-clan")});
  // A request naming someone else, then one of the player's own.
  streams["other-player"] =
      concat({encoded(out::ChangeGroup{1}, fuzz::kPlayerId + 1), at("2009-guide")});
  // Bodies shorter than their layout, each of which ends the connection.
  streams["short-group-save"] = encoded(msg::EmptyRequest<out::kSendGroupSlate>{}, fuzz::kPlayerId);
  streams["group-save-cut-in-digest"] =
      concat({cut(at("3001-tutorial-group"), 60), at("3003-group-3")});
  streams["nickname-cut-in-text"] = cut(at("1007-nickname-chinese"), 15);
  Seeds seeds;
  for (const auto& [name, stream] : streams) seeds[name] = concat({Bytes{0}, stream});

  // Group saves the harness signs, each refused by one of the checks behind the digest.
  const std::vector<std::vector<wire::DeckPlace>> refused = {
      {{104, 0, 0}, {107, 1, 1}},  // overlapping
      {{5, 3, 8}, {75, -1, 0}},    // outside the grid
      {{57, 0, 0}},                // not owned
      {{5, 0, 0}, {5, 1, 1}},      // repeated
  };
  Bytes saves;
  for (const std::vector<wire::DeckPlace>& slates : refused) {
    const Bytes save = encoded(
        out::SendGroupSlate{.group = 2, .slates = slates, .digest = "unsigned"}, fuzz::kPlayerId);
    saves.insert(saves.end(), save.begin(), save.end());
  }
  seeds["signed-group-saves"] = concat({Bytes{fuzz::kSignGroupSaves}, saves});
  return seeds;
}

Seeds guestSeeds(const Packets& requests) {
  auto at = [&](const char* name) -> const Bytes& { return requests.at(name); };
  Bytes everything;
  for (const auto& [name, packet] : requests.all()) {
    if (!name.starts_with("1009") && !name.starts_with("1011")) {
      everything.insert(everything.end(), packet.begin(), packet.end());
    }
  }
  Seeds seeds;
  seeds["before-login"] = everything;
  seeds["login-bad-sid"] = concat({at("1009-bad-sid"), at("3003-group-3")});
  // The guest's first login makes its account, which chooses its nickname next.
  seeds["login-guest"] =
      concat({at("1009-guest"), encoded(out::CommitNickName{"小明"}, fuzz::kGuestId)});
  seeds["resume"] = at("1011-player");
  seeds["resume-bad-sid"] = concat({at("1011-bad-sid"), at("1009-guest")});
  seeds["resume-as-another-player"] =
      encoded(out::ResumeSession{wire::makeSid(fuzz::kPlayerAccount, fuzz::kPlatformSecret)},
              fuzz::kGuestId);
  seeds["resume-then-requests"] =
      concat({at("1011-player"), at("3001-tutorial-group"), at("10001-chests")});
  // A length word no packet has, after a login: the stream is lost from there.
  seeds["bad-length-after-login"] =
      concat({at("1009-guest"), Bytes{0x03, 0x00, 0x00, 0x00}, at("2009-guide")});
  return seeds;
}

Seeds csvSeeds(const fs::path& data) {
  Seeds seeds;
  for (const char* name : {"blocks.csv", "honor.csv", "reward.csv", "day.csv"}) {
    seeds[name] = concat({Bytes{0}, textBytes(readFile(data / name))});
  }
  seeds["quoted"] = concat({Bytes{0}, textBytes("id,\"a, b\",c\r\n\r\n\"x\",\"open\n,,\n")});
  seeds["separators"] = concat({Bytes{3}, textBytes("a;b|c,,d\n\"q;|\"|e\n")});
  return seeds;
}

Seeds tableSeeds(const fs::path& data) {
  auto input = [](fuzz::TableReader reader, const std::string& bytes) {
    return concat({Bytes{static_cast<std::uint8_t>(reader)}, textBytes(bytes)});
  };
  const std::string filter = readFile(data / "filter.txt");
  Seeds seeds;
  seeds["blocks"] = input(fuzz::kSlateTable, readFile(data / "blocks.csv"));
  seeds["text"] = input(fuzz::kTextTable, readFile(data / "text.txt"));
  seeds["filter-hit"] = input(fuzz::kFilterTable, fuzz::joinTwoParts("我是管理员", filter));
  seeds["filter-clean"] = input(fuzz::kFilterTable, fuzz::joinTwoParts("小明", filter));
  seeds["honor"] = input(fuzz::kHonorTables, fuzz::joinTwoParts(readFile(data / "honor.csv"),
                                                                readFile(data / "reward.csv")));
  seeds["day"] = input(fuzz::kDayTable, readFile(data / "day.csv"));
  return seeds;
}

void writeCorpus(const fs::path& dir, const Seeds& seeds) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : seeds) {
    std::ofstream file(dir / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + (dir / name).string());
  }
  std::printf("%s: %zu seeds\n", dir.string().c_str(), seeds.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_ROOT\n", argv[0]);
    return 2;
  }
  try {
    const fs::path root = argv[1];
    const fs::path data = KORVEL_RES_DATA;
    const Packets sent = fuzz::sampleAnswers(data);
    const Packets asked = fuzz::sampleRequests();
    requireEvery(fuzz::incomingNumbers(), sent, "incoming");
    requireEvery(fuzz::outgoingNumbers(), asked, "outgoing");
    writeCorpus(root / "dispatch", dispatchSeeds(sent));
    writeCorpus(root / "framing", framingSeeds(sent));
    writeCorpus(root / "csv", csvSeeds(data));
    writeCorpus(root / "tables", tableSeeds(data));
    writeCorpus(root / "server_guest", guestSeeds(asked));
    writeCorpus(root / "server_player", playerSeeds(asked));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
