/*
 * Wraps one prepared SQLite statement, owning its handle and finalizing it on destruction or when
 * a move overwrites it. Each bind goes through noteBind, which keeps only the first failing code,
 * and step checks that code before running, so a chain of binds needs one check at step. step maps
 * SQLite's result to Row, Done or Error, logging and filling the NSError on failure; run steps to
 * the end, and reset clears the statement, its bindings and the remembered bind failure for reuse.
 */
#include "platform/store/SQLiteStatement.h"

#include <sqlite3.h>

#include <utility>

#include "platform/foundation/Log.h"
#include "platform/store/SQLiteDatabase.h"

SQLiteStatement::SQLiteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}

// The moved-from object keeps db_ but a null statement, and finalizing a null statement does
// nothing in SQLite, so its destructor stays harmless.
SQLiteStatement::SQLiteStatement(SQLiteStatement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)), bindResult_(other.bindResult_) {}

SQLiteStatement& SQLiteStatement::operator=(SQLiteStatement&& other) noexcept {
  if (this != &other) {
    // The statement this object held is finalized before taking the other's; skipping this would
    // leak it.
    sqlite3_finalize(statement_);
    db_ = other.db_;
    statement_ = std::exchange(other.statement_, nullptr);
    bindResult_ = other.bindResult_;
  }
  return *this;
}

SQLiteStatement::~SQLiteStatement() { sqlite3_finalize(statement_); }

void SQLiteStatement::noteBind(int result) {
  // Only the first failure is kept: if parameter 3 fails with SQLITE_RANGE and a later bind fails
  // differently, step still reports SQLITE_RANGE.
  if (result != SQLITE_OK && bindResult_ == SQLITE_OK) {
    bindResult_ = result;
  }
}

SQLiteStatement& SQLiteStatement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string_view only has to live until this
  // call returns.
  noteBind(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

SQLiteStatement& SQLiteStatement::bind(int index, std::int64_t number) {
  noteBind(sqlite3_bind_int64(statement_, index, number));
  return *this;
}

SQLiteStatement& SQLiteStatement::bindNull(int index) {
  noteBind(sqlite3_bind_null(statement_, index));
  return *this;
}

NSError SQLiteStatement::errorFor(int result) const {
  // step returns the specific code; the connection holds its message.
  return NSError{NSSQLiteErrorDomain,
                 sqlite3_extended_errcode(db_) != SQLITE_OK ? sqlite3_extended_errcode(db_) : result,
                 sqlite3_errmsg(db_)};
}

SQLiteStatement::Step SQLiteStatement::step(NSError* error) {
  // A remembered bind failure stops the statement before it runs; the message is SQLite's generic
  // text for the code, not the connection's latest message.
  if (bindResult_ != SQLITE_OK) {
    const NSError failure{NSSQLiteErrorDomain, bindResult_, sqlite3_errstr(bindResult_)};
    LOG_ERROR("binding \"{}\" failed: {} (SQLite error {})", sqlite3_sql(statement_), failure.localizedDescription,
              failure.code);
    if (error != nullptr) {
      *error = failure;
    }
    return Step::Error;
  }
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) {
    return Step::Row;
  }
  if (result == SQLITE_DONE) {
    return Step::Done;
  }
  // Any result other than a row or the end is an error.
  const NSError failure = errorFor(result);
  LOG_ERROR("\"{}\" failed: {} (SQLite error {})", sqlite3_sql(statement_), failure.localizedDescription, failure.code);
  if (error != nullptr) {
    *error = failure;
  }
  return Step::Error;
}

bool SQLiteStatement::run(NSError* error) {
  // Rows are skipped; the loop ends at Done or at the first Error, which is the first step when a
  // bind had failed.
  for (;;) {
    switch (step(error)) {
      case Step::Row:
        continue;
      case Step::Done:
        return true;
      case Step::Error:
        return false;
    }
  }
}

void SQLiteStatement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  // The bind failure is cleared with the bindings, so a failure from the last round does not block
  // the next.
  bindResult_ = SQLITE_OK;
}

std::optional<std::string> SQLiteStatement::columnText(int column) const {
  // The type is checked first so a NULL column gives nullopt rather than an empty string.
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
    return std::nullopt;
  }
  const auto* text = sqlite3_column_text(statement_, column);
  // The length is read after the text, the order SQLite asks for, since reading the text can
  // convert the value and change its byte count.
  const int size = sqlite3_column_bytes(statement_, column);
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

// A NULL column reads as 0 here; columnIsNull tells the two apart.
std::int64_t SQLiteStatement::columnInt64(int column) const { return sqlite3_column_int64(statement_, column); }

bool SQLiteStatement::columnIsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
