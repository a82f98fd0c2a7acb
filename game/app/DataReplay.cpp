/*
 * Defines DataReplay's virtual destructor out of line, which anchors the class here.
 */
#include "app/DataReplay.h"

DataReplay::~DataReplay() = default;
