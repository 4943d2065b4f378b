/*
 * Holds one JSON-backed preferences dictionary per file and a process-wide shared store keyed to
 * the current standard path. A store is built by initWithPath, which loads the file once; every
 * later change updates values_ under mutex_ and is written through writeLocked before the setter
 * returns. dirty_ records a write that failed, so synchronize retries only then. Typed getters all
 * read through objectForKey and convert the copy it returns.
 */
#include "platform/foundation/NSUserDefaults.h"

#include <filesystem>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NoDestructor.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/foundation/ValueCoding.h"

namespace {

// Never destroyed: screens torn down while the process exits may still read
// their preferences.
std::mutex& standardMutex() {
  static NoDestructor<std::mutex> m;
  return *m;
}

// The shared store. standardUserDefaults replaces it whenever its path no longer matches
// standardPath().
std::shared_ptr<NSUserDefaults>& standardSlot() {
  static NoDestructor<std::shared_ptr<NSUserDefaults>> slot;
  return *slot;
}

// A free name beside the damaged file, so an earlier one is never overwritten.
std::string asidePathFor(const std::string& path) {
  const auto files = NSFileManager::defaultManager();
  for (int n = 1;; ++n) {
    std::string candidate = path + ".damaged-" + std::to_string(n);
    if (!files->fileExistsAtPath(candidate)) return candidate;
  }
}

}  // namespace

std::shared_ptr<NSUserDefaults> NSUserDefaults::standardUserDefaults() {
  const std::lock_guard lock(standardMutex());
  // Both the check and the replacement happen under standardMutex, so two threads asking at once
  // get the same store.
  auto& slot = standardSlot();
  // Read again when the data root has changed since: never another root's file.
  if (const std::string path = standardPath(); !slot || slot->path_ != path) slot = initWithPath(path);
  return slot;
}

void NSUserDefaults::resetStandardUserDefaults() {
  const std::lock_guard lock(standardMutex());
  standardSlot().reset();
}

std::shared_ptr<NSUserDefaults> NSUserDefaults::initWithPath(const std::string& path) {
  // The file is read before the store is returned, so no other thread can see it half loaded.
  auto store = std::make_shared<NSUserDefaults>(path);
  store->load();
  return store;
}

std::string NSUserDefaults::standardPath() {
  const std::string library = NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, true).front();
  return NSStringByAppendingPathComponent(library, "Preferences/preferences.json");
}

NSUserDefaults::NSUserDefaults(std::string path) : path_(std::move(path)) {}

void NSUserDefaults::load() {
  const auto files = NSFileManager::defaultManager();
  // A missing file is a normal first run: the store stays empty and nothing is moved aside.
  if (!files->fileExistsAtPath(path_)) return;
  NSError error;
  std::optional<Value> loaded;
  if (const auto text = files->stringWithContentsOfFile(path_, &error)) {
    // Nesting is capped at ValueCoding's tagged depth when parsing.
    if (const auto json = parseJSON(*text, &error, ValueCoding::kMaxTaggedDepth)) {
      if (json->is_object()) {
        loaded = ValueCoding::decode(*json, &error);
      } else {
        // Parsing succeeded here, so the error is set by hand to give the log line a reason.
        error = NSError{"NSUserDefaults", 1, "top level is not a dictionary"};
      }
    }
  }
  // Any other outcome (unreadable text, bad JSON, a non-object top level or a failed decode) falls
  // through to moving the file aside.
  if (loaded && loaded->is_object()) {
    const std::lock_guard lock(mutex_);
    values_ = std::move(*loaded);
    return;
  }
  const std::string aside = asidePathFor(path_);
  NSError moveError;
  // Whether or not the move works, values_ stays empty. A failed move leaves the damaged file in
  // place, to be read again next time.
  if (files->moveItemAtPath_toPath(path_, aside, &moveError)) {
    LOG_WARN("preferences file {} is damaged ({}); moved to {}, starting empty", path_, error.localizedDescription,
             aside);
  } else {
    LOG_ERROR("preferences file {} is damaged ({}) and could not be moved aside ({}); starting empty", path_,
              error.localizedDescription, moveError.localizedDescription);
  }
}

std::optional<Value> NSUserDefaults::objectForKey(std::string_view key) const {
  const std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so the caller holds no reference into values_ once the
  // lock is released.
  if (const Value* v = findKey(values_, key)) return *v;
  return std::nullopt;
}

void NSUserDefaults::setObject_forKey(const Value& value, std::string_view key) {
  // Storing null goes through removal, so a null for an absent key writes nothing.
  if (value.is_null()) {
    removeObjectForKey(key);
    return;
  }
  const std::lock_guard lock(mutex_);
  values_[std::string(key)] = value;
  // dirty_ is set before the write. writeLocked clears it only on success, so a failure leaves the
  // change for synchronize.
  dirty_ = true;
  writeLocked(nullptr);
}

void NSUserDefaults::removeObjectForKey(std::string_view key) {
  const std::lock_guard lock(mutex_);
  // An absent key changes nothing and triggers no write.
  if (values_.erase(std::string(key)) == 0) return;
  dirty_ = true;
  writeLocked(nullptr);
}

std::optional<std::string> NSUserDefaults::stringForKey(std::string_view key) const {
  const auto v = objectForKey(key);
  if (!v) return std::nullopt;
  if (v->is_string()) return v->get<std::string>();
  // Numbers and booleans are returned as their describe() text. Arrays, dictionaries and bytes
  // give nothing.
  if (v->is_number() || v->is_boolean()) return describe(*v);
  return std::nullopt;
}

std::optional<Bytes> NSUserDefaults::dataForKey(std::string_view key) const {
  const auto v = objectForKey(key);
  // Only a value isBytes recognises counts. A plain string under the key reads as absent.
  if (!v || !isBytes(*v)) return std::nullopt;
  return bytesOf(*v);
}

std::optional<Value> NSUserDefaults::arrayForKey(std::string_view key) const {
  auto v = objectForKey(key);
  if (!v || !v->is_array()) return std::nullopt;
  return v;
}

std::optional<Value> NSUserDefaults::dictionaryForKey(std::string_view key) const {
  auto v = objectForKey(key);
  if (!v || !v->is_object()) return std::nullopt;
  return v;
}

bool NSUserDefaults::boolForKey(std::string_view key) const {
  const auto v = objectForKey(key);
  // An absent key reads as false. Otherwise boolValue decides.
  return v && boolValue(*v);
}

long long NSUserDefaults::integerForKey(std::string_view key) const {
  const auto v = objectForKey(key);
  return v ? integerValue(*v) : 0;
}

double NSUserDefaults::doubleForKey(std::string_view key) const {
  const auto v = objectForKey(key);
  return v ? doubleValue(*v) : 0.0;
}

void NSUserDefaults::setBool_forKey(bool value, std::string_view key) { setObject_forKey(Value(value), key); }

void NSUserDefaults::setInteger_forKey(long long value, std::string_view key) { setObject_forKey(Value(value), key); }

void NSUserDefaults::setDouble_forKey(double value, std::string_view key) { setObject_forKey(Value(value), key); }

Value NSUserDefaults::dictionaryRepresentation() const {
  const std::lock_guard lock(mutex_);
  return values_;
}

bool NSUserDefaults::synchronize(NSError* error) {
  const std::lock_guard lock(mutex_);
  // A clean store answers true without touching the disk.
  return !dirty_ || writeLocked(error);
}

// Encodes values_, makes the parent folders, then replaces the file atomically with mode 0600. An
// encoding or write failure is logged and copied into `error` when one is given, and dirty_ is
// left set.
bool NSUserDefaults::writeLocked(NSError* error) {
  NSError failure;
  const auto coded = ValueCoding::encode(values_, &failure);
  std::error_code ec;
  PrivateFiles::createFolders(std::filesystem::path(path_).parent_path(), ec);
  if (coded && AtomicFile::write(path_, toJSON(*coded), 0600, &failure)) {
    dirty_ = false;
    return true;
  }
  LOG_ERROR("cannot write preferences: {}", failure.localizedDescription);
  if (error != nullptr) *error = failure;
  return false;
}
