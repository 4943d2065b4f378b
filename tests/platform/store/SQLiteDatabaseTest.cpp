#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/store/SQLiteDatabase.h"
#include "platform/store/SQLiteTransaction.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace {

using storetest::TempFolder;

class SQLiteDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NSError error;
    // The file lives in this test's own TempFolder, so every test starts from an empty database.
    db_ = SQLiteDatabase::open(folder_.file("wrapper.sqlite"), &error);
    ASSERT_TRUE(db_) << error.description();
    ASSERT_TRUE(db_->execute("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)", &error)) << error.description();
  }

  // Returns "?" when prepare fails or no row comes back, and "null" for a NULL column, so a failed
  // query never equals an expected value such as "wal".
  std::string pragma(const char* sql) {
    auto statement = db_->prepare(sql, nullptr);
    if (!statement || statement->step(nullptr) != SQLiteStatement::Step::Row) {
      return "?";
    }
    return statement->columnText(0).value_or("null");
  }

  // -1 marks a failed query, which no real count can equal.
  long rowCount() {
    auto count = db_->prepare("SELECT COUNT(*) FROM t", nullptr);
    return count && count->step(nullptr) == SQLiteStatement::Step::Row ? static_cast<long>(count->columnInt64(0)) : -1;
  }

  // folder_ is declared before db_, so db_ is destroyed first and the connection closes before the
  // folder is removed.
  TempFolder folder_;
  std::unique_ptr<SQLiteDatabase> db_;
};

TEST_F(SQLiteDatabaseTest, TheFileAndItsJournalAreTheUsersAlone) {
  // With umask 022 a newly created file would get 0644, so the 0600 checked below must come from
  // open itself. The old umask is restored right after open so other tests are unaffected.
  const mode_t saved = ::umask(022);
  NSError error;
  auto db = SQLiteDatabase::open(folder_.file("private.sqlite"), &error);
  ::umask(saved);
  ASSERT_TRUE(db) << error.description();
  ASSERT_TRUE(db->execute("CREATE TABLE p (k INTEGER PRIMARY KEY)", &error)) << error.description();
  // "" is the database file itself; "-wal" is the write-ahead log, which the CREATE below has just
  // written in WAL mode.
  for (const char* suffix : {"", "-wal"}) {
    struct stat st {};
    ASSERT_EQ(::stat((folder_.file("private.sqlite") + suffix).c_str(), &st), 0) << suffix;
    // Masking with 0777 drops the file-type bits and compares only the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
  }
}

TEST_F(SQLiteDatabaseTest, OpensInWALModeWithABusyTimeout) {
  EXPECT_EQ(pragma("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(pragma("PRAGMA busy_timeout"), "5000");

  SQLiteDatabase::Options options;
  options.writeAheadLog = false;
  options.busyTimeoutMilliseconds = 250;
  NSError error;
  db_ = SQLiteDatabase::open(folder_.file("rollback-journal.sqlite"), options, &error);
  ASSERT_TRUE(db_) << error.description();
  EXPECT_EQ(pragma("PRAGMA journal_mode"), "delete");
  EXPECT_EQ(pragma("PRAGMA busy_timeout"), "250");
}

TEST_F(SQLiteDatabaseTest, BoundTextComesBackByteForByte) {
  using namespace std::string_literals;
  // Quotes, SQL-shaped text, the empty string, multibyte UTF-8, an embedded NUL, wildcard
  // characters and double quotes. The s suffix keeps the bytes after the \0, where a plain literal
  // would stop at it.
  const std::string values[] = {
      "it's", "x'; DROP TABLE t; --", "", "摄影 📷", "a\0b"s, "%_*?", "\"quoted\"",
  };
  std::int64_t key = 0;
  for (const auto& value : values) {
    auto insert = db_->prepare("INSERT INTO t (k, v) VALUES (?, ?)", nullptr);
    ASSERT_TRUE(insert);
    ASSERT_TRUE(insert->bind(1, ++key).bind(2, value).run(nullptr));

    // An equality lookup on the bound value must find exactly the row just inserted. For example,
    // "a\0b" must not be cut to "a", and "%_*?" must not act as a pattern.
    auto select = db_->prepare("SELECT k FROM t WHERE v = ?", nullptr);
    ASSERT_TRUE(select);
    select->bind(1, value);
    ASSERT_EQ(select->step(nullptr), SQLiteStatement::Step::Row) << value;
    EXPECT_EQ(select->columnInt64(0), key) << value;
    EXPECT_EQ(select->step(nullptr), SQLiteStatement::Step::Done) << "only one row holds " << value;

    auto read = db_->prepare("SELECT v FROM t WHERE k = ?", nullptr);
    ASSERT_TRUE(read);
    read->bind(1, key);
    ASSERT_EQ(read->step(nullptr), SQLiteStatement::Step::Row);
    EXPECT_EQ(read->columnText(0), value);
  }
  // Seven rows remain, so the DROP-shaped value was stored as plain text and never ran.
  EXPECT_EQ(rowCount(), static_cast<long>(std::size(values)));
}

TEST_F(SQLiteDatabaseTest, NullColumnReadsAsNoText) {
  auto insert = db_->prepare("INSERT INTO t (k, v) VALUES (?, ?)", nullptr);
  // bindNull stores SQL NULL, unlike the empty string in the previous test, which is stored as
  // empty text.
  ASSERT_TRUE(insert && insert->bind(1, std::int64_t{1}).bindNull(2).run(nullptr));
  auto read = db_->prepare("SELECT v FROM t", nullptr);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->step(nullptr), SQLiteStatement::Step::Row);
  EXPECT_TRUE(read->columnIsNull(0));
  // A NULL column reads as nullopt, never as an empty string.
  EXPECT_EQ(read->columnText(0), std::nullopt);
}

TEST_F(SQLiteDatabaseTest, TransactionRollsBackUnlessCommitted) {
  // Returns false if either prepare or run fails.
  const auto insert = [&](std::int64_t key) {
    auto statement = db_->prepare("INSERT INTO t (k, v) VALUES (?, 'x')", nullptr);
    return statement && statement->bind(1, key).run(nullptr);
  };
  {
    // The scope closes without a commit, so destroying the transaction must undo insert(1).
    auto transaction = SQLiteTransaction::begin(*db_, nullptr);
    ASSERT_TRUE(transaction);
    ASSERT_TRUE(insert(1));
  }
  EXPECT_EQ(rowCount(), 0);
  // After the rollback the connection is back in autocommit mode.
  EXPECT_FALSE(db_->inTransaction());
  {
    auto transaction = SQLiteTransaction::begin(*db_, nullptr);
    ASSERT_TRUE(transaction);
    ASSERT_TRUE(insert(2));
    NSError error;
    // Once committed, destroying the transaction at the end of the scope leaves key 2 in place.
    ASSERT_TRUE(transaction->commit(&error)) << error.description();
  }
  EXPECT_EQ(rowCount(), 1);
}

// Every case must return false and fill the error with the SQLite domain, the exact code and a
// non-empty message.
TEST_F(SQLiteDatabaseTest, ReportsEachFailureWithSQLiteCode) {
  struct Case {
    const char* what;
    std::function<bool(NSError*)> attempt;
    long code;
  };
  const Case cases[] = {
      {"syntax error", [&](NSError* e) { return db_->prepare("SELEC nothing", e).has_value(); }, SQLITE_ERROR},
      {"bind past the last parameter",
       [&](NSError* e) {
         auto s = db_->prepare("INSERT INTO t (k) VALUES (?)", e);
         // The statement has one parameter, so binding index 2 is out of range. That bind error
         // must still surface through run(e), the only call in the chain given e.
         return s && s->bind(1, std::int64_t{7}).bind(2, "extra").run(e);
       },
       SQLITE_RANGE},
      {"duplicate key",
       [&](NSError* e) {
         auto s = db_->prepare("INSERT INTO t (k) VALUES (1)", e);
         // Both statements are prepared before either runs, so the second run collides with the
         // key the first one inserted. The expected code is the extended primary-key code, not
         // plain SQLITE_CONSTRAINT.
         auto again = db_->prepare("INSERT INTO t (k) VALUES (1)", e);
         return s && again && s->run(e) && again->run(e);
       },
       SQLITE_CONSTRAINT_PRIMARYKEY},
      {"open below a plain file",
       [&](NSError* e) {
         // "plain" is a regular file, so a path beneath it cannot be created.
         std::ofstream(folder_.file("plain")) << "x";
         return SQLiteDatabase::open(folder_.file("plain") + "/db.sqlite", e) != nullptr;
       },
       SQLITE_CANTOPEN},
  };
  for (const auto& c : cases) {
    NSError error;
    EXPECT_FALSE(c.attempt(&error)) << c.what;
    EXPECT_EQ(error.domain, NSSQLiteErrorDomain) << c.what;
    EXPECT_EQ(error.code, c.code) << c.what << ": " << error.description();
    EXPECT_FALSE(error.localizedDescription.empty()) << c.what;
  }
  // Only the duplicate-key case inserted a row (key 1); key 7 was never written.
  EXPECT_EQ(rowCount(), 1) << "the failed bind inserted nothing";
}

}  // namespace
