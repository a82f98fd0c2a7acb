// Where the rules report refused input. The game points this at the engine's log and the
// server at its own; until then lines go to standard error.
#pragma once

#include <functional>
#include <string_view>

namespace rules {

using LogSink = std::function<void(std::string_view line)>;

// Replaces the sink; an empty sink restores the default (standard error).
void setLogSink(LogSink sink);

// One line to the current sink.
void logLine(std::string_view line);

}  // namespace rules
