/*
 * Starts a write transaction with BEGIN IMMEDIATE and returns an object that owns it until commit
 * or rollback. Either one sets db_ to null, marking it finished: a later commit then fails with
 * SQLITE_MISUSE, and a later rollback, the destructor's included, does nothing.
 */
#include "platform/store/SQLiteTransaction.h"

#include <sqlite3.h>

#include <utility>

#include "platform/foundation/Log.h"
#include "platform/store/SQLiteDatabase.h"

std::optional<SQLiteTransaction> SQLiteTransaction::begin(SQLiteDatabase& db, NSError* error) {
  if (!db.execute("BEGIN IMMEDIATE", error)) {
    return std::nullopt;
  }
  return SQLiteTransaction(db);
}

SQLiteTransaction::SQLiteTransaction(SQLiteTransaction&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SQLiteTransaction::~SQLiteTransaction() { rollback(); }

bool SQLiteTransaction::commit(NSError* error) {
  if (db_ == nullptr) {
    if (error != nullptr) {
      *error = NSError{NSSQLiteErrorDomain, SQLITE_MISUSE, "transaction already finished"};
    }
    return false;
  }
  // A failed COMMIT can leave the transaction open, so it is rolled back here, as the header
  // promises.
  if (!db_->execute("COMMIT", error)) {
    rollback();
    return false;
  }
  db_ = nullptr;
  return true;
}

void SQLiteTransaction::rollback() {
  if (db_ == nullptr) {
    return;
  }
  NSError failure;
  // Some errors (a full disk, an interrupt) end the transaction inside SQLite.
  if (db_->inTransaction() && !db_->execute("ROLLBACK", &failure)) {
    LOG_WARN("rollback on {}: {} (SQLite error {})", db_->path(), failure.localizedDescription, failure.code);
  }
  db_ = nullptr;
}
