// The server's log: one line per event on standard error, with the time of day. Lines name
// connections, players and accounts, never a login id, a token or a secret.
// Debug lines (every message not served, and the like) cost one flag test unless debug
// logging is on (--verbose): they are neither formatted nor written until then.
#pragma once

namespace server {

// printf-style; a newline is added.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests that drive many sessions turn the log off; it is on by default.
void setLogEnabled(bool enabled);

// Whether debug lines are written (off by default).
bool debugLogging();
void setDebugLogging(bool on);

}  // namespace server

// A debug line: formatted and written as logLine() does only while debugLogging() is on.
#define SERVER_LOG_DEBUG(...)                                     \
  do {                                                            \
    if (::server::debugLogging()) ::server::logLine(__VA_ARGS__); \
  } while (0)
