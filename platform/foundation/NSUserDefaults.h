#pragma once
// The platform's per-application preferences: text, bytes, number, boolean,
// array and dictionary values under text keys, kept in one file,
// <data root>/Library/Preferences/preferences.json (mode 0600).
//
// Every change is written at once, atomically (temporary file, fsync,
// rename), so a crash loses nothing and never leaves half a file; synchronize
// writes again only when an earlier write failed. A file that cannot be read
// back is moved aside as "<file>.damaged-N" with a log line, and the store
// starts empty. Bytes stay bytes across a reload. Safe from any thread.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

class NSUserDefaults {
 public:
  // The app's store, read from the file under the data root in force at
  // first use, and again whenever that root has changed.
  static std::shared_ptr<NSUserDefaults> standardUserDefaults();
  // Drops the shared store so the next standardUserDefaults() reads the file
  // again (a relaunch in tests).
  static void resetStandardUserDefaults();
  // A store kept in the file at `path`.
  static std::shared_ptr<NSUserDefaults> initWithPath(const std::string& path);
  static std::string standardPath();

  // A copy of the value, or nothing when the key is absent.
  std::optional<Value> objectForKey(std::string_view key) const;
  // A null value removes the key (the platform stores no null).
  void setObject_forKey(const Value& value, std::string_view key);
  void removeObjectForKey(std::string_view key);

  // Text as stored, a number as its description; nothing for other kinds.
  std::optional<std::string> stringForKey(std::string_view key) const;
  std::optional<Bytes> dataForKey(std::string_view key) const;
  std::optional<Value> arrayForKey(std::string_view key) const;
  std::optional<Value> dictionaryForKey(std::string_view key) const;
  // Readings of numbers and texts by the platform's rules; absent reads 0 / NO.
  bool boolForKey(std::string_view key) const;
  long long integerForKey(std::string_view key) const;
  double doubleForKey(std::string_view key) const;
  void setBool_forKey(bool value, std::string_view key);
  void setInteger_forKey(long long value, std::string_view key);
  void setDouble_forKey(double value, std::string_view key);

  // Every entry, as a dictionary.
  Value dictionaryRepresentation() const;
  // Writes any change a failed write left behind; false when it fails again.
  bool synchronize(NSError* error = nullptr);

  explicit NSUserDefaults(std::string path);

 private:
  void load();
  // Called with the mutex held.
  bool writeLocked(NSError* error);

  const std::string path_;
  mutable std::mutex mutex_;
  Value values_ = Value::object();
  bool dirty_ = false;
};
