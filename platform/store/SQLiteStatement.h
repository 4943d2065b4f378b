#pragma once
// A prepared statement (RAII). Values only ever reach SQL through bind; a bind
// that fails is remembered and reported by the next step, so callers check one
// result per statement.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"

struct sqlite3;
struct sqlite3_stmt;

class SQLiteStatement {
 public:
  enum class Step { Row, Done, Error };

  SQLiteStatement(sqlite3* db, sqlite3_stmt* statement);
  SQLiteStatement(SQLiteStatement&& other) noexcept;
  SQLiteStatement& operator=(SQLiteStatement&& other) noexcept;
  SQLiteStatement(const SQLiteStatement&) = delete;
  SQLiteStatement& operator=(const SQLiteStatement&) = delete;
  ~SQLiteStatement();

  // Parameters are numbered from 1, as in SQLite.
  SQLiteStatement& bind(int index, std::string_view text);
  SQLiteStatement& bind(int index, std::int64_t number);
  SQLiteStatement& bindNull(int index);

  [[nodiscard]] Step step(NSError* error);
  // Steps a statement that returns no rows to its end.
  [[nodiscard]] bool run(NSError* error);
  // Ready to run again with new bindings.
  void reset();

  // Columns are numbered from 0; a NULL text column reads as nullopt.
  std::optional<std::string> columnText(int column) const;
  std::int64_t columnInt64(int column) const;
  bool columnIsNull(int column) const;

 private:
  void noteBind(int result);
  NSError errorFor(int result) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  int bindResult_ = 0;
};
