/*
 * Keeps one session per account in a map: a later bind displaces the earlier session, whose own
 * unbind then finds another session in the slot and leaves it alone.
 */
#include "SessionDirectory.h"

namespace server {

Session* SessionDirectory::bind(std::int32_t playerId, Session* session) {
  Session*& slot = bound_[playerId];
  Session* previous = slot == session ? nullptr : slot;
  slot = session;
  return previous;
}

void SessionDirectory::unbind(std::int32_t playerId, const Session* session) {
  auto it = bound_.find(playerId);
  if (it != bound_.end() && it->second == session) bound_.erase(it);
}

Session* SessionDirectory::find(std::int32_t playerId) const {
  auto it = bound_.find(playerId);
  return it == bound_.end() ? nullptr : it->second;
}

}  // namespace server
