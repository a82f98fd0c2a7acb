/*
 * Defines DataHonor's virtual destructor out of line, which anchors the class here.
 */
#include "app/DataHonor.h"

DataHonor::~DataHonor() = default;
