/*
 * Finds a gift pack by id, or null when none matches.
 */
#include "rules/GiftBags.h"

namespace rules {

const GiftPack* giftPack(int id) {
  for (const GiftPack& pack : kGiftPacks) {
    if (pack.id == id) return &pack;
  }
  return nullptr;
}

}  // namespace rules
