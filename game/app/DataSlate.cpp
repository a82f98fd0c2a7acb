/*
 * Anchors DataSlate's virtual destructor and forwards mofen lookups to the shared rules.
 */
#include "app/DataSlate.h"

#include "rules/CardTable.h"

DataSlate::~DataSlate() = default;

int DataSlate::mofenForLevel(int level) { return rules::mofenOfLevel(level); }
