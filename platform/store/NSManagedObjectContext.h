#pragma once
// The main-thread context over the store's file: the one place records are
// created, found, changed and deleted. Unsaved changes are visible to every
// find at once; a save writes them all in one transaction or, when that
// fails, none of them, and then keeps them pending for the next save.
//
// Records the context holds no unsaved change for are kept only while someone
// holds them (a later find loads them again), and what the context notes
// about a record goes when the record does, so a long-running app does not
// keep every record it ever saw in memory.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/store/NSManagedObject.h"
#include "platform/store/NSManagedObjectModel.h"
#include "platform/store/NSPersistentStore.h"

class NSManagedObjectContext : public std::enable_shared_from_this<NSManagedObjectContext> {
 public:
  using SaveCompletion = std::function<void(bool success, const NSError& error)>;

  static std::shared_ptr<NSManagedObjectContext> contextWithStore(std::shared_ptr<NSPersistentStore> store,
                                                                  std::shared_ptr<const NSManagedObjectModel> model);

  const NSManagedObjectModel& model() const { return *model_; }
  const std::string& storePath() const { return store_->path(); }

  // nullptr (with a log line) for an entity the model does not have.
  std::shared_ptr<NSManagedObject> insertNewObjectForEntityForName(std::string_view entity);
  // Finds look at unsaved changes as well as the file. "First" follows no
  // promised order (it is the earliest created of the matches).
  std::shared_ptr<NSManagedObject> findFirst(std::string_view entity);
  std::shared_ptr<NSManagedObject> findFirstByAttribute_withValue(std::string_view entity, std::string_view attribute,
                                                                  std::string_view value);
  std::vector<std::shared_ptr<NSManagedObject>> findAll(std::string_view entity);
  // The record with this id, loaded when needed; nullptr when there is none.
  std::shared_ptr<NSManagedObject> objectWithID(std::int64_t id);

  void deleteObject(const std::shared_ptr<NSManagedObject>& object);

  bool hasChanges() const;
  // Writes every change and waits. On failure the file is as it was, the
  // changes stay pending and `error` says why.
  [[nodiscard]] bool saveToPersistentStoreAndWait(NSError* error = nullptr);
  // Returns at once; the save runs on a later turn of the main run loop and
  // then calls the completion there. Saves asked for before it runs are
  // written together.
  void saveToPersistentStoreWithCompletion(SaveCompletion completion = nullptr);
  // Runs a save asked for without waiting that has not run yet (clean-up).
  void flushPendingSaves();

  NSManagedObjectContext(std::shared_ptr<NSPersistentStore> store, std::shared_ptr<const NSManagedObjectModel> model)
      : store_(std::move(store)), model_(std::move(model)) {}

 private:
  friend class NSManagedObject;

  struct Slot {
    std::weak_ptr<NSManagedObject> object;
    // Held while the record has unsaved changes (inserted, changed, deleted).
    std::shared_ptr<NSManagedObject> pending;
    // What the indexes below hold for this record, to take it out again.
    std::string entity;
    std::vector<std::int64_t> linkTargets;
    std::vector<std::pair<std::string, std::string>> indexedValues;
  };
  // (entity, attribute, value).
  using ValueKey = std::tuple<std::string, std::string, std::string>;

  // From a record's destructor, on whatever thread let it go.
  void objectReleased(std::int64_t id);
  // Forgets the released records nobody took up again. Called where no
  // index is being walked.
  void sweepReleased();
  void noteChanged(NSManagedObject& object);
  void registerObject(const std::shared_ptr<NSManagedObject>& object);
  // Brings the indexes up to date with the record's relations and values.
  void reindex(Slot& slot, const NSManagedObject& object);
  void unindexLinks(Slot& slot, std::int64_t id);
  void unindexValues(Slot& slot, std::int64_t id);
  // Drops a record from the registry and the indexes.
  void forget(std::int64_t id);
  // Live records of an entity (not deleted), by id.
  std::vector<std::shared_ptr<NSManagedObject>> liveObjects(std::string_view entity);
  bool isLive(std::int64_t id) const;
  // The earliest of the in-memory matches and the stored ids that are not in
  // memory (those in memory were already judged by their current values).
  std::shared_ptr<NSManagedObject> firstOf(std::vector<std::shared_ptr<NSManagedObject>> inMemory,
                                           const std::vector<std::int64_t>& stored);
  void removeLinksTo(std::int64_t id);

  std::shared_ptr<NSPersistentStore> store_;
  std::shared_ptr<const NSManagedObjectModel> model_;
  std::unordered_map<std::int64_t, Slot> registry_;
  // Indexes over the registry, so that finds, deletes and saves cost by the
  // records they touch, not by everything in memory. They may name records
  // no longer in memory; every use checks the record itself.
  std::map<std::string, std::set<std::int64_t>, std::less<>> idsByEntity_;
  // Target id -> ids of the records in memory whose relations hold it.
  std::unordered_map<std::int64_t, std::set<std::int64_t>> linkedFrom_;
  // Entity -> its attributes that have been searched by value (and so are
  // indexed from then on).
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> indexedAttributes_;
  std::map<ValueKey, std::set<std::int64_t>> idsByValue_;
  // Records with unsaved changes.
  std::set<std::int64_t> pendingIDs_;
  // Deleted in memory, not yet in the file.
  std::set<std::int64_t> pendingDeletes_;
  std::vector<SaveCompletion> pendingCompletions_;
  std::mutex releasedMutex_;
  std::vector<std::int64_t> released_;
  bool flushScheduled_ = false;
};
