#pragma once
// One open SQLite connection (RAII). The object store runs every statement
// through it: WAL journal, a busy time-out so a second connection waits for a
// lock instead of failing at once, and errors reported as NSError values in the
// "NSSQLiteErrorDomain" domain with SQLite's extended result code.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/store/SQLiteStatement.h"

struct sqlite3;

inline constexpr const char* NSSQLiteErrorDomain = "NSSQLiteErrorDomain";

class SQLiteDatabase {
 public:
  struct Options {
    // How long a statement waits for another connection's lock.
    int busyTimeoutMilliseconds = 5000;
    bool readOnly = false;
    // Off for a file its owner deletes by name (WAL keeps "-wal"/"-shm" files
    // beside it while open).
    bool writeAheadLog = true;
  };

  // Opens (and creates, unless read-only) the file, then switches it to WAL
  // unless the options say otherwise.
  [[nodiscard]] static std::unique_ptr<SQLiteDatabase> open(const std::string& path, const Options& options,
                                                            NSError* error);
  [[nodiscard]] static std::unique_ptr<SQLiteDatabase> open(const std::string& path, NSError* error) {
    return open(path, Options{}, error);
  }

  SQLiteDatabase(const SQLiteDatabase&) = delete;
  SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;
  ~SQLiteDatabase();

  // Runs fixed SQL text without parameters (schema, pragmas, transaction
  // control). Anything that carries a value goes through prepare and bind.
  [[nodiscard]] bool execute(std::string_view sql, NSError* error);
  [[nodiscard]] std::optional<SQLiteStatement> prepare(std::string_view sql, NSError* error);

  const std::string& path() const { return path_; }
  // Whether a transaction is open (SQLite ends one itself after some errors).
  bool inTransaction() const;
  // The connection's latest error as an NSError.
  NSError lastError() const;

 private:
  SQLiteDatabase(sqlite3* db, std::string path);

  sqlite3* db_;
  std::string path_;
};
