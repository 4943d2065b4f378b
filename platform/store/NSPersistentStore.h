#pragma once
// The SQLite file under the object store. Records are kept by entity name in
// three fixed tables (records, attributes, relations), so every statement is
// fixed SQL text with bound values, and a model that gains attributes or
// entities needs no migration:
//   records(id, entity)
//   attributes(record_id, name, value)       an absent value has no row
//   relations(owner_id, name, position, target_id)
// A save writes all its changes in one transaction.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/store/SQLiteDatabase.h"

class NSPersistentStore {
 public:
  struct Record {
    std::string entity;
    std::map<std::string, std::string> attributes;
    // Targets of each relation in stored order.
    std::map<std::string, std::vector<std::int64_t>> relations;
  };

  // Views into the changed records, which the caller keeps alive until the
  // write returns (a save copies nothing).
  struct RecordChange {
    std::int64_t id = 0;
    std::string_view entity;
    // Not yet in the file.
    bool inserted = false;
    // Changed attributes only; nullptr removes the value.
    std::vector<std::pair<std::string_view, const std::string*>> attributes;
    // Changed relations only, each with its whole new list of targets.
    std::vector<std::pair<std::string_view, std::span<const std::int64_t>>> relations;
  };

  struct Changes {
    std::vector<RecordChange> records;
    // Removed with their attributes, their relations and every link to them.
    std::vector<std::int64_t> deleted;
  };

  [[nodiscard]] static std::shared_ptr<NSPersistentStore> open(const std::string& path, NSError* error);

  const std::string& path() const { return db_->path(); }

  // Ids are handed out when a record is created, so relations between new
  // records need no remapping at save time.
  std::int64_t newRecordID() { return ++lastRecordID_; }

  // nullopt when there is no such record, or on an error (then `error` is set).
  [[nodiscard]] std::optional<Record> load(std::int64_t id, NSError* error);
  // Ids of an entity's records, ascending.
  [[nodiscard]] std::optional<std::vector<std::int64_t>> recordIDs(const std::string& entity, NSError* error);
  // Ids of an entity's records whose attribute holds exactly `value`, ascending.
  [[nodiscard]] std::optional<std::vector<std::int64_t>> recordIDs(const std::string& entity,
                                                                   const std::string& attribute,
                                                                   const std::string& value, NSError* error);

  // All or nothing: on failure the file is as it was.
  [[nodiscard]] bool write(const Changes& changes, NSError* error);

  explicit NSPersistentStore(std::unique_ptr<SQLiteDatabase> db, std::int64_t lastRecordID)
      : db_(std::move(db)), lastRecordID_(lastRecordID) {}

 private:
  // Prepared statements by their (literal) SQL text, each prepared once.
  using Prepared = std::map<std::string_view, SQLiteStatement>;
  // Reset and ready for new bindings; nullptr (with `error`) when it cannot be prepared.
  [[nodiscard]] SQLiteStatement* prepared(Prepared& statements, std::string_view sql, NSError* error);
  // A read statement kept for the life of the connection.
  [[nodiscard]] SQLiteStatement* cached(std::string_view sql, NSError* error);
  // A cached statement in use, reset when the use ends so that no read
  // stays open between calls (an open read would pin the journal).
  class Borrowed {
   public:
    explicit Borrowed(SQLiteStatement* statement) : statement_(statement) {}
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    ~Borrowed() {
      if (statement_) statement_->reset();
    }
    explicit operator bool() const { return statement_ != nullptr; }
    SQLiteStatement* operator->() const { return statement_; }
    SQLiteStatement& operator*() const { return *statement_; }

   private:
    SQLiteStatement* statement_;
  };
  [[nodiscard]] bool writeRecord(const RecordChange& change, Prepared& statements, NSError* error);
  [[nodiscard]] bool deleteRecord(std::int64_t id, Prepared& statements, NSError* error);
  [[nodiscard]] std::optional<std::vector<std::int64_t>> collectIDs(SQLiteStatement& query, NSError* error);

  std::unique_ptr<SQLiteDatabase> db_;
  std::int64_t lastRecordID_;
  // Declared after the connection: finalized before it closes.
  Prepared reads_;
};
