/*
 * Defines DataOver's virtual destructor out of line, which anchors the class here.
 */
#include "app/DataOver.h"

DataOver::~DataOver() = default;
