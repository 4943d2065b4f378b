/*
 * Implements the SQLite-backed record store. open creates the three tables and their indexes in
 * one transaction, then reads the highest id so that new ids continue after it. Reads use
 * statements cached in reads_ for the life of the connection, each wrapped in Borrowed so it is
 * reset when the call ends. write fills a fresh statement map inside one transaction, applies
 * every changed record and then every deletion, and clears the map before committing. Both maps
 * are keyed by the SQL text as a string_view, so the texts passed in must outlive the map, as the
 * literals used here do.
 */
#include "platform/store/NSPersistentStore.h"

#include "platform/foundation/Log.h"
#include "platform/store/SQLiteTransaction.h"

namespace {
// Every statement uses IF NOT EXISTS, so running the list against an existing file changes
// nothing. The indexes serve the queries below: records by entity, attribute lookups by name and
// value, and link removal by target.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS records (id INTEGER PRIMARY KEY, entity TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS records_by_entity ON records (entity, id)",
    "CREATE TABLE IF NOT EXISTS attributes (record_id INTEGER NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL, "
    "PRIMARY KEY (record_id, name)) WITHOUT ROWID",
    "CREATE INDEX IF NOT EXISTS attributes_by_value ON attributes (name, value)",
    "CREATE TABLE IF NOT EXISTS relations (owner_id INTEGER NOT NULL, name TEXT NOT NULL, position INTEGER NOT NULL, "
    "target_id INTEGER NOT NULL, PRIMARY KEY (owner_id, name, position)) WITHOUT ROWID",
    "CREATE INDEX IF NOT EXISTS relations_by_target ON relations (target_id)",
};
}  // namespace

std::shared_ptr<NSPersistentStore> NSPersistentStore::open(const std::string& path, NSError* error) {
  auto db = SQLiteDatabase::open(path, error);
  if (!db) {
    return nullptr;
  }
  {
    // The transaction lives only inside this block. Every early return skips the commit.
    auto transaction = SQLiteTransaction::begin(*db, error);
    if (!transaction) {
      return nullptr;
    }
    for (const char* statement : kSchema) {
      if (!db->execute(statement, error)) {
        return nullptr;
      }
    }
    if (!transaction->commit(error)) {
      return nullptr;
    }
  }
  // COALESCE turns the NULL that MAX gives on an empty table into 0, so the first id handed out by
  // newRecordID is 1.
  auto last = db->prepare("SELECT COALESCE(MAX(id), 0) FROM records", error);
  if (!last || last->step(error) != SQLiteStatement::Step::Row) {
    return nullptr;
  }
  const std::int64_t lastID = last->columnInt64(0);
  return std::make_shared<NSPersistentStore>(std::move(db), lastID);
}

std::optional<NSPersistentStore::Record> NSPersistentStore::load(std::int64_t id, NSError* error) {
  // Borrowed resets the cached statement when it goes out of scope, on every early return below as
  // well.
  const Borrowed head(cached("SELECT entity FROM records WHERE id = ?", error));
  if (!head) {
    return std::nullopt;
  }
  head->bind(1, id);
  const auto found = head->step(error);
  // Both Done (no such record) and Error give nullopt. Only an error fills `error`, which is how
  // the header lets callers tell the two apart.
  if (found != SQLiteStatement::Step::Row) {
    return std::nullopt;
  }
  Record record;
  // A NULL column is read as empty text.
  record.entity = head->columnText(0).value_or("");

  const Borrowed attributes(cached("SELECT name, value FROM attributes WHERE record_id = ?", error));
  if (!attributes) {
    return std::nullopt;
  }
  attributes->bind(1, id);
  for (;;) {
    const auto step = attributes->step(error);
    if (step == SQLiteStatement::Step::Error) {
      return std::nullopt;
    }
    if (step == SQLiteStatement::Step::Done) {
      break;
    }
    // The primary key (record_id, name) allows at most one row per name, so each assignment fills
    // a fresh map entry.
    record.attributes[attributes->columnText(0).value_or("")] = attributes->columnText(1).value_or("");
  }

  // Ordering by name and then position rebuilds each relation's list in stored order, because
  // push_back appends the rows as they arrive.
  const Borrowed relations(
      cached("SELECT name, target_id FROM relations WHERE owner_id = ? ORDER BY name, position", error));
  if (!relations) {
    return std::nullopt;
  }
  relations->bind(1, id);
  for (;;) {
    const auto step = relations->step(error);
    if (step == SQLiteStatement::Step::Error) {
      return std::nullopt;
    }
    if (step == SQLiteStatement::Step::Done) {
      break;
    }
    record.relations[relations->columnText(0).value_or("")].push_back(relations->columnInt64(1));
  }
  return record;
}

// Collects the first column of every row. If a step fails, the ids gathered so far are discarded.
std::optional<std::vector<std::int64_t>> NSPersistentStore::collectIDs(SQLiteStatement& query, NSError* error) {
  std::vector<std::int64_t> ids;
  for (;;) {
    switch (query.step(error)) {
      case SQLiteStatement::Step::Row:
        ids.push_back(query.columnInt64(0));
        break;
      case SQLiteStatement::Step::Done:
        return ids;
      case SQLiteStatement::Step::Error:
        return std::nullopt;
    }
  }
}

std::optional<std::vector<std::int64_t>> NSPersistentStore::recordIDs(const std::string& entity, NSError* error) {
  const Borrowed query(cached("SELECT id FROM records WHERE entity = ? ORDER BY id", error));
  if (!query) {
    return std::nullopt;
  }
  // The ORDER BY in the cached text is what makes the ids ascending.
  query->bind(1, entity);
  return collectIDs(*query, error);
}

std::optional<std::vector<std::int64_t>> NSPersistentStore::recordIDs(const std::string& entity,
                                                                      const std::string& attribute,
                                                                      const std::string& value, NSError* error) {
  const Borrowed query(cached(
      // CROSS JOIN keeps the value index as the outer loop: left to itself
      // the planner walks every record of the entity and probes each one,
      // which makes every find cost by the size of the store.
      "SELECT a.record_id FROM attributes a CROSS JOIN records r ON r.id = a.record_id "
      "WHERE a.name = ? AND a.value = ? AND r.entity = ? ORDER BY a.record_id",
      error));
  if (!query) {
    return std::nullopt;
  }
  // Binding indexes follow the placeholders in the SQL: attribute name, value, then entity. This
  // is not the order of this method's parameters.
  query->bind(1, attribute).bind(2, value).bind(3, entity);
  return collectIDs(*query, error);
}

// All reads share reads_, which lives as long as the store and is finalized before the connection
// closes.
SQLiteStatement* NSPersistentStore::cached(std::string_view sql, NSError* error) { return prepared(reads_, sql, error); }

SQLiteStatement* NSPersistentStore::prepared(Prepared& statements, std::string_view sql, NSError* error) {
  // On a miss, the key stored is the caller's view, so the text must stay alive as long as the map
  // does.
  auto found = statements.find(sql);
  if (found == statements.end()) {
    auto statement = db_->prepare(sql, error);
    if (!statement) {
      return nullptr;
    }
    // std::map does not move its nodes, so the returned pointer stays valid as long as the entry
    // exists.
    found = statements.emplace(sql, std::move(*statement)).first;
  }
  // Reset on every hand-out, so a statement left mid-step by its last use starts over.
  found->second.reset();
  return &found->second;
}

bool NSPersistentStore::writeRecord(const RecordChange& change, Prepared& statements, NSError* error) {
  // Only a new record gets a row in records. For existing records, just the listed attributes and
  // relations are touched.
  if (change.inserted) {
    auto* insert = prepared(statements, "INSERT INTO records (id, entity) VALUES (?, ?)", error);
    if (!insert || !insert->bind(1, change.id).bind(2, change.entity).run(error)) {
      return false;
    }
  }
  for (const auto& [name, value] : change.attributes) {
    // A value means insert or replace; nullptr means delete the row. This keeps the rule that an
    // absent value has no row.
    auto* statement =
        value ? prepared(statements, "INSERT OR REPLACE INTO attributes (record_id, name, value) VALUES (?, ?, ?)", error)
              : prepared(statements, "DELETE FROM attributes WHERE record_id = ? AND name = ?", error);
    if (!statement) {
      return false;
    }
    statement->bind(1, change.id).bind(2, name);
    // Only the insert has a third placeholder.
    if (value) {
      statement->bind(3, std::string_view(*value));
    }
    if (!statement->run(error)) {
      return false;
    }
  }
  for (const auto& [name, targets] : change.relations) {
    // Each changed relation is replaced whole: its old rows are deleted, then the new list is
    // written at positions 0, 1, 2 and so on. An empty span leaves the relation with no rows.
    auto* clear = prepared(statements, "DELETE FROM relations WHERE owner_id = ? AND name = ?", error);
    if (!clear || !clear->bind(1, change.id).bind(2, name).run(error)) {
      return false;
    }
    std::int64_t position = 0;
    for (const std::int64_t target : targets) {
      auto* link =
          prepared(statements, "INSERT INTO relations (owner_id, name, position, target_id) VALUES (?, ?, ?, ?)", error);
      if (!link || !link->bind(1, change.id).bind(2, name).bind(3, position++).bind(4, target).run(error)) {
        return false;
      }
    }
  }
  return true;
}

bool NSPersistentStore::deleteRecord(std::int64_t id, Prepared& statements, NSError* error) {
  // Removes the record, its attributes, its own links, and every link from other records that
  // point to it. No delete rule is consulted here.
  constexpr const char* kStatements[] = {
      "DELETE FROM records WHERE id = ?",
      "DELETE FROM attributes WHERE record_id = ?",
      "DELETE FROM relations WHERE owner_id = ?",
      "DELETE FROM relations WHERE target_id = ?",
  };
  for (const char* sql : kStatements) {
    auto* statement = prepared(statements, sql, error);
    if (!statement || !statement->bind(1, id).run(error)) {
      return false;
    }
  }
  return true;
}

bool NSPersistentStore::write(const Changes& changes, NSError* error) {
  auto transaction = SQLiteTransaction::begin(*db_, error);
  if (!transaction) {
    return false;
  }
  // Finalized before the transaction ends, whatever the outcome.
  Prepared statements;
  // Changes are written before deletions, so a record that is both changed and deleted in one save
  // ends up deleted.
  for (const auto& change : changes.records) {
    if (!writeRecord(change, statements, error)) {
      return false;
    }
  }
  for (const std::int64_t id : changes.deleted) {
    if (!deleteRecord(id, statements, error)) {
      return false;
    }
  }
  // On early returns, the map is destroyed before `transaction` because it was declared after it.
  // Here it must be cleared explicitly, since commit runs while both are still alive.
  statements.clear();
  return transaction->commit(error);
}
