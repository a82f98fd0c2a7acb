// The named change events GameGlobal posts (the counters and bars on screen listen to them).
#pragma once

// Posts `event` carrying `count` as its decimal text.
void postCount(const char* event, int count);
