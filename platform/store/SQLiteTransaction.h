#pragma once
// A write transaction (RAII): begun immediately so that the write lock is taken
// up front (waiting up to the busy time-out), committed explicitly, and rolled
// back when it goes out of scope uncommitted, so a failed save leaves the file
// as it was.

#include <optional>

#include "platform/foundation/Error.h"

class SQLiteDatabase;

class SQLiteTransaction {
 public:
  [[nodiscard]] static std::optional<SQLiteTransaction> begin(SQLiteDatabase& db, NSError* error);

  SQLiteTransaction(SQLiteTransaction&& other) noexcept;
  SQLiteTransaction& operator=(SQLiteTransaction&&) = delete;
  SQLiteTransaction(const SQLiteTransaction&) = delete;
  SQLiteTransaction& operator=(const SQLiteTransaction&) = delete;
  ~SQLiteTransaction();

  // On failure the transaction has been rolled back.
  [[nodiscard]] bool commit(NSError* error);
  void rollback();

 private:
  explicit SQLiteTransaction(SQLiteDatabase& db) : db_(&db) {}

  SQLiteDatabase* db_;
};
