/*
 * Defines DataRank's virtual destructor out of line, which anchors the class here.
 */
#include "app/DataRank.h"

DataRank::~DataRank() = default;
