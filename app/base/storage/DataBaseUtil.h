#pragma once
// The pending-upload database file, "postImage.sqlite" in the data folder.
// Callers remove the file by name (before a new publish, after an upload),
// so it runs without a write-ahead log: nothing is left beside it.

#include <memory>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/store/SQLiteDatabase.h"

class DataBaseUtil {
 public:
  static constexpr const char* kFileName = "postImage.sqlite";
  // How long a statement waits for another connection's lock.
  static constexpr int kBusyTimeoutMilliseconds = 5000;

  DataBaseUtil() = delete;

  // The file's path (the data folder is made when missing).
  static std::string getDBPath();
  // A new connection to the file, made when missing; nullptr with `error` set
  // when it cannot be opened.
  [[nodiscard]] static std::unique_ptr<SQLiteDatabase> open(NSError* error);
};
