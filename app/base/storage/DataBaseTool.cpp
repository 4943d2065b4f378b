/*
 * Keeps images waiting for upload in the POSTIMAGE table of a SQLite file. Every operation takes
 * one process-wide lock, opens the file through DataBaseUtil, runs its statements, and logs any
 * failure instead of reporting it. An image is inserted with its name and content but no
 * attatch_id. updateImage later sets attatch_id on the rows with that name, deleteImage drops rows
 * by attatch_id, and getAllImage reads them all back in image_id order.
 */
#include "app/base/storage/DataBaseTool.h"

#include <functional>
#include <mutex>

#include "app/base/storage/DataBaseUtil.h"
#include "platform/foundation/Log.h"

namespace {

constexpr const char* kCreateSQL =
    "CREATE TABLE POSTIMAGE (image_id INTEGER PRIMARY KEY AUTOINCREMENT,image_name TEXT,attatch_id INTEGER,content "
    "TEXT)";
constexpr const char* kTableExistsSQL = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?";
constexpr const char* kTableName = "POSTIMAGE";
constexpr const char* kInsertSQL = "INSERT INTO POSTIMAGE(image_name,content) VALUES(?,?)";
constexpr const char* kSelectSQL = "SELECT image_id,image_name,attatch_id,content FROM POSTIMAGE ORDER BY image_id";
constexpr const char* kDeleteSQL = "DELETE FROM POSTIMAGE WHERE attatch_id =?";
constexpr const char* kUpdateSQL = "UPDATE POSTIMAGE SET attatch_id =? WHERE image_name =?";

std::mutex& databaseMutex() {
  static std::mutex mutex;
  return mutex;
}

void logFailure(const char* what, const NSError& error) {
  LOG_ERROR("pending-upload database: {} failed: {}", what, error.description());
}

// Opens a connection for one operation and runs `work` on it under the lock.
// Answers false when the file cannot be opened.
bool withDatabase(const char* what, const std::function<void(SQLiteDatabase&)>& work) {
  // The lock is held across both opening the file and the work, so no two of these operations run
  // on the file at once.
  const std::scoped_lock lock(databaseMutex());
  NSError error;
  const auto db = DataBaseUtil::open(&error);
  if (!db) {
    logFailure(what, error);
    return false;
  }
  work(*db);
  return true;
}

void bindOptional(SQLiteStatement& statement, int index, const std::optional<std::string>& text) {
  if (text) {
    statement.bind(index, *text);
  } else {
    statement.bindNull(index);
  }
}

// Nothing when the schema cannot be read.
std::optional<bool> tableExists(SQLiteDatabase& db, const char* what) {
  NSError error;
  auto statement = db.prepare(kTableExistsSQL, &error);
  if (!statement) {
    logFailure(what, error);
    return std::nullopt;
  }
  statement->bind(1, std::string_view(kTableName));
  // A row back means sqlite_master lists the table, and no row means it does not exist. An error
  // yields nothing, and every caller then does nothing.
  switch (statement->step(&error)) {
    case SQLiteStatement::Step::Row:
      return true;
    case SQLiteStatement::Step::Done:
      return false;
    case SQLiteStatement::Step::Error:
      break;
  }
  logFailure(what, error);
  return std::nullopt;
}

// Prepares, binds and runs a statement that returns no rows, logging a failure.
void run(SQLiteDatabase& db, const char* what, const char* sql,
         const std::function<void(SQLiteStatement&)>& bind = {}) {
  NSError error;
  auto statement = db.prepare(sql, &error);
  if (!statement) {
    logFailure(what, error);
    return;
  }
  if (bind) bind(*statement);
  if (!statement->run(&error)) logFailure(what, error);
}

std::string idText(const SQLiteStatement& statement, int column) {
  // NULL reads as "0": a row just inserted, with no attatch_id yet, answers attatch_id "0". Any
  // other value comes back as its decimal digits, so 42 becomes "42".
  return statement.columnIsNull(column) ? std::string("0") : std::to_string(statement.columnInt64(column));
}

}  // namespace

void DataBaseTool::creatTable() {
  withDatabase("creatTable", [](SQLiteDatabase& db) {
    const auto exists = tableExists(db, "creatTable");
    if (!exists) return;
    // The table is created only when it is missing; the second check logs success at debug level.
    if (!*exists) run(db, "creatTable", kCreateSQL);
    if (tableExists(db, "creatTable").value_or(false)) LOG_DEBUG("YES");
  });
}

void DataBaseTool::insertImage(const ImageObject& image) {
  withDatabase("insertImage", [&image](SQLiteDatabase& db) {
    const auto exists = tableExists(db, "insertImage");
    if (!exists) return;
    if (!*exists) {
      LOG_ERROR("pending-upload database: insertImage without a table, {} not stored", image.img_url.value_or(""));
      return;
    }
    run(db, "insertImage", kInsertSQL, [&image](SQLiteStatement& statement) {
      // An absent name or content is stored as NULL. image_id comes from the autoincrement, and
      // attatch_id stays NULL.
      bindOptional(statement, 1, image.img_url);
      bindOptional(statement, 2, image.content);
    });
  });
}

std::optional<std::vector<std::shared_ptr<ImageObject>>> DataBaseTool::getAllImage() {
  std::optional<std::vector<std::shared_ptr<ImageObject>>> images;
  withDatabase("getAllImage", [&images](SQLiteDatabase& db) {
    const auto exists = tableExists(db, "getAllImage");
    if (!exists) return;
    // The empty list is set before the table check. A missing table therefore answers an empty
    // list, while a failure to open or read answers nothing.
    images.emplace();
    if (!*exists) return;
    NSError error;
    auto statement = db.prepare(kSelectSQL, &error);
    if (!statement) {
      logFailure("getAllImage", error);
      images.reset();
      return;
    }
    for (;;) {
      const auto step = statement->step(&error);
      if (step == SQLiteStatement::Step::Done) break;
      if (step == SQLiteStatement::Step::Error) {
        logFailure("getAllImage", error);
        images.reset();
        return;
      }
      auto image = ImageObject::init();
      // Both ids come back as text through idText; the name and content come back as the columns
      // hold them.
      image->image_id = idText(*statement, 0);
      image->img_url = statement->columnText(1);
      image->attatch_id = idText(*statement, 2);
      image->content = statement->columnText(3);
      images->push_back(std::move(image));
    }
  });
  return images;
}

void DataBaseTool::deleteImage(const std::string& attatchId) {
  withDatabase("deleteImage", [&attatchId](SQLiteDatabase& db) {
    // Every row whose attatch_id matches is deleted, whatever its name.
    run(db, "deleteImage", kDeleteSQL, [&attatchId](SQLiteStatement& statement) { statement.bind(1, attatchId); });
  });
}

void DataBaseTool::updateImage(const ImageObject& image) {
  withDatabase("updateImage", [&image](SQLiteDatabase& db) {
    run(db, "updateImage", kUpdateSQL, [&image](SQLiteStatement& statement) {
      // Every row with this image_name gets the id. An absent img_url binds NULL, which no row's
      // name equals, so then no row changes.
      bindOptional(statement, 1, image.attatch_id);
      bindOptional(statement, 2, image.img_url);
    });
  });
}
