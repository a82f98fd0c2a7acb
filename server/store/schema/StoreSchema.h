// The SQLite store's schema, as the migrations that build it, oldest first. A change to the
// schema is a new migration appended here; a released migration is never edited.
#pragma once

#include <span>

#include "SchemaMigrator.h"

namespace server {

std::span<const Migration> storeMigrations();

}  // namespace server
