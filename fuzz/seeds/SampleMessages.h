// Every message of the protocol as its struct with sample values: lists of several items,
// Chinese text, negative values where a field is signed, and the codes that change a body's
// layout.
#pragma once

#include <cstdint>
#include <filesystem>

#include "SeedBytes.h"

namespace fuzz {

// The other player of the samples' friends, battles and replays.
inline constexpr std::int32_t kBob = 31;

// What the server sends: every incoming number at least once. The achievements and daily
// tasks have one row per row of honor.csv and day.csv in the data folder.
Packets sampleAnswers(const std::filesystem::path& data);
// What a player's client sends: every outgoing number at least once, requests from the
// logged-in fuzz target's player.
Packets sampleRequests();

}  // namespace fuzz
