/*
 * Resolves the database path inside the data folder and opens each connection with a busy
 * time-out.
 */
#include "app/base/storage/DataBaseUtil.h"

#include "app/base/storage/Path.h"
#include "platform/foundation/NSPathUtilities.h"

std::string DataBaseUtil::getDBPath() { return NSStringByAppendingPathComponent(Path::dataDirectory(), kFileName); }

std::unique_ptr<SQLiteDatabase> DataBaseUtil::open(NSError* error) {
  SQLiteDatabase::Options options;
  options.busyTimeoutMilliseconds = kBusyTimeoutMilliseconds;
  // This keeps side files from appearing, so deleting the database by name leaves nothing behind.
  options.writeAheadLog = false;
  return SQLiteDatabase::open(getDBPath(), options, error);
}
