/*
 * Finds and runs the handler registered for a message number, and logs duplicate registrations and
 * short bodies.
 */
#include "net/MessageTable.h"

#include "eng/Log.h"

bool MessageTable::run(std::int32_t number, wire::Reader& body) const {
  const auto entry = entries_.find(number);
  if (entry == entries_.end()) return false;
  entry->second(body, number);
  return true;
}

void MessageTable::add(std::int32_t number, Entry entry) {
  // emplace leaves an existing entry untouched, so the first registration wins.
  if (!entries_.emplace(number, std::move(entry)).second) {
    eng::log("message %d has a handler already; the second one was dropped", number);
  }
}

void MessageTable::refuseShort(std::int32_t number) {
  eng::log("message %d was shorter than its layout; its contents were dropped", number);
}
