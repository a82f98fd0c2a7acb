/*
 * Defines the player's virtual destructor out of line; members release themselves.
 */
#include "app/DataUser.h"

DataUser::~DataUser() = default;
