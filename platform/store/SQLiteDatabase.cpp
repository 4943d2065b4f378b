/*
 * Wraps one sqlite3 connection. open sets extended result codes, a busy timeout, file permissions
 * and, optionally, WAL mode. prepare turns SQL text into SQLiteStatement objects bound to this
 * handle. Failures become NSError values in NSSQLiteErrorDomain carrying SQLite's code; they are
 * logged and written to the caller's optional error.
 */
#include "platform/store/SQLiteDatabase.h"

#include <sqlite3.h>

#include <utility>

#include "platform/foundation/Log.h"
#include "platform/foundation/PrivateFiles.h"

namespace {
// With a handle, the connection's own message and extended code are used. Without one, only the
// generic text for the result code is available.
NSError errorOf(sqlite3* db, int result) {
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
  return NSError{NSSQLiteErrorDomain, db != nullptr ? sqlite3_extended_errcode(db) : result, message};
}

void report(NSError* error, NSError value) {
  if (error != nullptr) {
    *error = std::move(value);
  }
}
}  // namespace

SQLiteDatabase::SQLiteDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SQLiteDatabase::~SQLiteDatabase() {
  // close_v2 defers the close until every statement is finalized, so an
  // outstanding statement cannot leave the handle dangling.
  sqlite3_close_v2(db_);
}

std::unique_ptr<SQLiteDatabase> SQLiteDatabase::open(const std::string& path, const Options& options, NSError* error) {
  sqlite3* handle = nullptr;
  // NOMUTEX opens the connection without SQLite's per-connection lock, so it must be used from one
  // thread at a time.
  const int flags =
      (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
  const int result = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  if (result != SQLITE_OK) {
    NSError failure = errorOf(handle, result);
    failure.localizedDescription += " (" + path + ")";
    LOG_ERROR("cannot open database {}: {} (SQLite error {})", path, failure.localizedDescription, failure.code);
    // sqlite3_open_v2 can return a handle even when it fails, so the handle is closed here;
    // closing a null handle does nothing.
    sqlite3_close_v2(handle);
    report(error, std::move(failure));
    return nullptr;
  }
  // Extended codes give the specific reason for an error, and errorOf passes that reason on.
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, options.busyTimeoutMilliseconds);
  // Its journal files take the database file's permissions.
  if (!options.readOnly && path != ":memory:" && !path.empty()) PrivateFiles::restrictFile(path);

  // Wrapped right away, so every early return below closes the handle through the destructor.
  std::unique_ptr<SQLiteDatabase> db(new SQLiteDatabase(handle, path));
  if (!options.readOnly && options.writeAheadLog) {
    auto mode = db->prepare("PRAGMA journal_mode=WAL", error);
    if (!mode) {
      return nullptr;
    }
    if (mode->step(error) != SQLiteStatement::Step::Row) {
      LOG_ERROR("cannot switch {} to WAL", path);
      return nullptr;
    }
    if (mode->columnText(0).value_or("") != "wal") {
      LOG_WARN("database {} runs in journal mode {}", path, mode->columnText(0).value_or("?"));
    }
  }
  return db;
}

bool SQLiteDatabase::execute(std::string_view sql, NSError* error) {
  auto statement = prepare(sql, error);
  return statement && statement->run(error);
}

std::optional<SQLiteStatement> SQLiteDatabase::prepare(std::string_view sql, NSError* error) {
  sqlite3_stmt* statement = nullptr;
  // The explicit length lets `sql` be a view with no terminator. Only the first statement is
  // compiled, because the tail pointer is discarded.
  const int result = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  if (result != SQLITE_OK) {
    const NSError failure = errorOf(db_, result);
    LOG_ERROR("cannot prepare \"{}\": {} (SQLite error {})", sql, failure.localizedDescription, failure.code);
    report(error, failure);
    return std::nullopt;
  }
  return SQLiteStatement(db_, statement);
}

// Autocommit is off exactly while a transaction is open.
bool SQLiteDatabase::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

NSError SQLiteDatabase::lastError() const { return errorOf(db_, sqlite3_errcode(db_)); }
