// A received move (6008) decoded and dispatched into the running battle, next to a plain copy
// of the same bytes in the same run. The opponent lays a 1 x 1 spell with two claims on a
// board that stays the same from move to move (a spell does not stay), so every iteration
// does the whole work of a real move: frame, number, struct, rules, GameGlobal's mirrors.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "app/GameGlobal.h"
#include "battlewire/MoveWire.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/Message.h"
#include "wire/messages/Battle.h"

namespace {

constexpr std::int32_t kSelf = 25;
constexpr std::int32_t kOppo = 31;
constexpr int kSpell = 12;

std::vector<std::uint8_t> movePacket() {
  const wire::msg::in::Battle message{
      kOppo, battlewire::toSendBattle({kSpell, {4, 4}, {{4, 5}, {5, 4}}, {}}, kSelf)};
  wire::Writer out = wire::msg::encodeAnswer(message);
  const std::span<const std::uint8_t> bytes = out.finish();
  return {bytes.begin() + 4, bytes.end()};  // as the framing hands it on: number first
}

// The game headless with the shipped table, slate 12 a fire spell, the opponent to move.
void startBattle() {
  eng::LogCapture::setEcho(false);
  eng::Files::instance().setSearchPaths({KORVEL_ASSETS});
  GameGlobal* g = GameGlobal::getInstance();
  g->readSlates();
  DataSlate& spell = g->allSlates.at(kSpell - 1);
  spell.setSlateType(SLATE_SPELL);
  spell.setRow(1);
  spell.setColumn(1);
  spell.setSlateAttribute(ATTR_FIRE);
  spell.setAttributeID(ATTR_FIRE);
  g->selfUser->setUserID(kSelf);
  g->oppoUser.setUserID(kOppo);
  g->firstCamp = CAMP_OPPO;
  g->startBattle();
  SocketClient::getInstance();
}

void BM_PlainCopyOfAMove(benchmark::State& state) {
  const std::vector<std::uint8_t> packet = movePacket();
  std::vector<std::uint8_t> copy(packet.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), packet.data(), packet.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(packet.size()));
}
BENCHMARK(BM_PlainCopyOfAMove);

void BM_DecodeAndDispatchAMove(benchmark::State& state) {
  startBattle();
  const std::vector<std::uint8_t> packet = movePacket();
  SocketClient* client = SocketClient::getInstance();
  GameGlobal::getInstance()->lastMove.setSlateID(0);
  for (auto _ : state) {
    client->hasResponse = false;
    CEncodeDecode decoded(reinterpret_cast<const char*>(packet.data()), packet.size());
    benchmark::DoNotOptimize(&decoded);
  }
  // A move the model refused would measure only the refusal.
  if (!client->hasResponse || GameGlobal::getInstance()->lastMove.getSlateID() != kSpell) {
    state.SkipWithError("the move was not applied");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(packet.size()));
  state.counters["target_ns"] = 300;
}
BENCHMARK(BM_DecodeAndDispatchAMove);

}  // namespace

BENCHMARK_MAIN();
