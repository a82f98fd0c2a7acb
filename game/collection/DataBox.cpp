/*
 * Defines the chest slot's virtual destructor out of line, in this file.
 */
#include "collection/DataBox.h"

DataBox::~DataBox() = default;
