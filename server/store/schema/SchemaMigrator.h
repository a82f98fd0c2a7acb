// Versioned schema: the database records the version it is at in schema_version, and the
// migrations newer than that run in order, each in one write transaction with the new version.
#pragma once

#include <span>

#include "SqlConnection.h"

namespace server {

struct Migration {
  int version;      // 1, 2, 3 ... without gaps
  const char* sql;  // one or more statements of constant text
};

// The version the database records: 0 for a database without schema_version, -1 when it
// cannot be read.
int schemaVersion(SqlConnection& db);

// Brings the database up to the last migration's version. False (with a log line, and the
// failing migration rolled back) when a migration fails, when the list is not numbered 1, 2,
// 3 ..., or when the database is at a version newer than the list knows. Each migration's
// transaction holds the write lock, so servers starting together on one database migrate it
// one at a time.
bool migrateSchema(SqlConnection& db, std::span<const Migration> migrations);

}  // namespace server
