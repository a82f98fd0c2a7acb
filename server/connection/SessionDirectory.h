// Which session each logged-in account is bound to: one connection per account.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace server {

class Session;

class SessionDirectory {
 public:
  // Binds playerId to session and returns the session bound before, which the caller must
  // close; null when there was none or it was this one.
  Session* bind(std::int32_t playerId, Session* session);
  // Forgets playerId, but only while it is still bound to session.
  void unbind(std::int32_t playerId, const Session* session);
  Session* find(std::int32_t playerId) const;
  std::size_t size() const { return bound_.size(); }

 private:
  std::unordered_map<std::int32_t, Session*> bound_;
};

}  // namespace server
