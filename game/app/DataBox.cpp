/*
 * Holds only the chest slot's virtual destructor, which is defaulted.
 */
#include "app/DataBox.h"

DataBox::~DataBox() = default;
