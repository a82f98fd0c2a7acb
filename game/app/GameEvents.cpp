/*
 * Sends a count to event listeners as decimal text.
 */
#include "app/GameEvents.h"

#include <cstdio>

#include "eng/Director.h"

void postCount(const char* event, int count) {
  // Fits -2147483648, 11 characters plus the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", count);
  eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, text);
}
