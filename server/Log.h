// The server's log: one line per event on standard error, with the time of day. Lines name
// connections, players and accounts, never a login id, a token or a secret.
#pragma once

namespace server {

// printf-style; a newline is added.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests that drive many sessions turn the log off; it is on by default.
void setLogEnabled(bool enabled);

}  // namespace server
