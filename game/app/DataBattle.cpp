/*
 * Defines DataBattle's virtual destructor out of line, which anchors the class here.
 */
#include "app/DataBattle.h"

DataBattle::~DataBattle() = default;
