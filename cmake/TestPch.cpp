// Only here so the test programs' precompiled header has a target to be built in.
