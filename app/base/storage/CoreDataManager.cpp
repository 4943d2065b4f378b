/*
 * Turns server dictionaries into object-store records and finds them again. A keyed add reads the
 * key with recordKey, deletes the old record and makes a new one with replaceRecord, imports the
 * dictionary, copies ids into the child records the import made, and then saves. The account and
 * counter records are reused through singleRecord instead. Lookups go straight to the store by
 * entity and attribute, and removeAccountRecords empties every entity of the model.
 */
#include "app/base/storage/CoreDataManager.h"

#include <optional>
#include <string>

#include "app/base/model/ReadingRules.h"
#include "app/base/util/SafeStringForKey.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/store/ObjectStore.h"

namespace {

// The key of a keyed record as a plain text (an id sent as a number by its
// digits); nothing when the dictionary has no usable key (absent, null, a
// list or a dictionary).
std::optional<std::string> recordKey(const Value& dictionary, std::string_view keyName, std::string_view entity) {
  if (!dictionary.is_object()) {
    LOG_WARN("{} not stored: the record is not a dictionary", entity);
    return std::nullopt;
  }
  auto key = Reading::plain(dictionary, keyName);
  // Reading::plain turns the key into text. A key it cannot read, or one that isPresent rejects,
  // stops the add before anything in the store changes.
  if (!key || !SafeStringForKey::isPresent(*key)) {
    LOG_WARN("{} not stored: it has no {}", entity, keyName);
    return std::nullopt;
  }
  return key;
}

// Deletes the stored record with this key and makes a new one in its place.
std::shared_ptr<NSManagedObject> replaceRecord(std::string_view entity, std::string_view keyName, const std::string& key) {
  // Only the first match is deleted, so while each key has one record, the add still leaves
  // exactly one.
  if (auto old = ObjectStore::findFirstByAttribute_withValue(entity, keyName, key)) old->deleteEntity();
  auto record = ObjectStore::createEntity(entity);
  // A null record makes every caller return without importing or saving.
  if (!record) LOG_WARN("{} not stored: the object store is not set up", entity);
  return record;
}

std::shared_ptr<NSManagedObject> singleRecord(std::string_view entity) {
  // The first stored record is updated in place, so this path never adds a second one.
  if (auto record = ObjectStore::findFirst(entity)) return record;
  auto record = ObjectStore::createEntity(entity);
  if (!record) LOG_WARN("{} not stored: the object store is not set up", entity);
  return record;
}

void import(const std::shared_ptr<NSManagedObject>& record, const Value& values) {
  NSError error;
  // A failed import is only logged; the caller still goes on and saves whatever the record holds.
  if (!record->importValuesForKeysWithObject(values, &error)) {
    LOG_WARN("{} import failed: {}", record->entityName(), error.localizedDescription);
  }
}

// Copies the owner's id into a child record, when the import made one.
void setChildId(const std::shared_ptr<NSManagedObject>& owner, std::string_view relation, std::string_view idName,
                const std::optional<std::string>& id) {
  if (!owner) return;
  // Nothing happens when the import made no such child. Otherwise the child's idName attribute
  // gets the owner's value, even an absent one.
  if (auto child = owner->relatedObject(relation)) child->setValue_forKey(id, idName);
}

void saveAndWait() {
  NSError error;
  // Blocks until the write to disk ends. saveLater below returns at once and logs any failure from
  // its completion.
  if (!ObjectStore::saveToPersistentStoreAndWait(&error)) LOG_WARN("object store save failed: {}", error.description());
}

void saveLater() {
  ObjectStore::saveToPersistentStoreWithCompletion([](bool success, const NSError& error) {
    if (!success) LOG_WARN("object store save failed: {}", error.description());
  });
}

}  // namespace

std::shared_ptr<const NSManagedObjectModel> CoreDataManager::managedObjectModel(NSError* error) {
  const auto path = NSBundle::mainBundle()->pathForResource_ofType(kModelResource, "json");
  if (!path) {
    // The caller may pass no error pointer; the answer is then just null.
    if (error != nullptr) *error = NSError{"ZavoStore", 1, "model resource ZavoModel.json is missing"};
    return nullptr;
  }
  return NSManagedObjectModel::modelWithContentsOfFile(*path, error);
}

bool CoreDataManager::setupCoreDataStack(NSError* error) {
  auto model = managedObjectModel(error);
  // managedObjectModel has already filled in the error, so it passes through unchanged.
  if (!model) return false;
  return ObjectStore::setupCoreDataStackWithStoreNamed(kStoreName, std::move(model), error);
}

void CoreDataManager::cleanUp() { ObjectStore::cleanUp(); }

void CoreDataManager::addGroupEntity(const Value& work) {
  const auto key = recordKey(work, "group_id", "GroupEntity");
  if (!key) return;
  const auto group = replaceRecord("GroupEntity", "group_id", *key);
  if (!group) return;
  import(group, work);
  // Each child made by the import gets its owner's id: group_data gets the group's group_id, the
  // user_info's user_data gets its user_id, and each photo's photo_data gets its photo_id.
  setChildId(group, "group_data", "group_id", group->valueForKey("group_id"));
  if (const auto user = group->relatedObject("user_info")) {
    setChildId(user, "user_data", "user_id", user->valueForKey("user_id"));
  }
  for (const auto& photo : group->relatedObjects("photo_list")) {
    setChildId(photo, "photo_data", "photo_id", photo->valueForKey("photo_id"));
  }
  saveLater();
}

void CoreDataManager::addUserInfoEntity(const Value& person) {
  const auto key = recordKey(person, "user_id", "UserInfoEntity");
  if (!key) return;
  const auto user = replaceRecord("UserInfoEntity", "user_id", *key);
  if (!user) return;
  import(user, person);
  saveAndWait();
}

void CoreDataManager::addInterestEntity(const Value& interest) {
  const auto key = recordKey(interest, "interest_name", "InterestEntity");
  if (!key) return;
  const auto record = replaceRecord("InterestEntity", "interest_name", *key);
  if (!record) return;
  import(record, interest);
  saveLater();
}

void CoreDataManager::addInterestPeopleEntity(const Value& person) {
  const auto key = recordKey(person, "user_id", "InterestPeopleEntity");
  if (!key) return;
  const auto record = replaceRecord("InterestPeopleEntity", "user_id", *key);
  if (!record) return;
  // Only these three attributes are kept, not the whole dictionary. user_id is the key recordKey
  // checked, so it is always present.
  record->setValue_forKey(*key, "user_id");
  record->setValue_forKey(Reading::name(person, "user_name"), "user_name");
  record->setValue_forKey(Reading::plain(person, "user_avatar"), "user_avatar");
  saveAndWait();
}

void CoreDataManager::addAccountEntity(const Value& account) {
  // There is no key to check here, so a value that is not a dictionary is the only input turned
  // away.
  if (!account.is_object()) {
    LOG_WARN("AccountEntity not stored: the record is not a dictionary");
    return;
  }
  const auto record = singleRecord("AccountEntity");
  if (!record) return;
  import(record, account);
  const auto userId = record->valueForKey("user_id");
  // The account's user_id, read back after the import, is copied into whichever of these four
  // children exist.
  for (const char* relation : {"user_location", "user_data", "unread_count", "last_login_location"}) {
    setChildId(record, relation, "user_id", userId);
  }
  saveLater();
}

void CoreDataManager::addNewNotificationEntity(const Value& counters) {
  const auto record = singleRecord("NewNotificationEntity");
  if (!record) return;
  // The attribute is on the left and the reply key on the right: the reply's new_comment, for
  // example, lands in fresh_comment.
  static constexpr std::pair<const char*, const char*> kCounters[] = {
      {"fresh_followed", "new_followed"}, {"fresh_comment", "new_comment"}, {"fresh_at", "new_at"},
      {"fresh_notify", "new_notify"},     {"fresh_digg", "new_digg"},       {"fresh_message", "new_message"}};
  // A counter the reply lacks (or gives as no number or text) is kept as
  // absent, which every reader counts as 0, never as "(null)".
  for (const auto& [attribute, replyKey] : kCounters) {
    record->setValue_forKey(Reading::plain(counters, replyKey), attribute);
  }
}

std::shared_ptr<NSManagedObject> CoreDataManager::getGroupEntityWithGroupID(std::string_view groupId) {
  // Null when no record has this group_id; the getters below answer the same way.
  return ObjectStore::findFirstByAttribute_withValue("GroupEntity", "group_id", groupId);
}

std::shared_ptr<NSManagedObject> CoreDataManager::getUserInfoEntityWithUserId(std::string_view userId) {
  return ObjectStore::findFirstByAttribute_withValue("UserInfoEntity", "user_id", userId);
}

std::shared_ptr<NSManagedObject> CoreDataManager::getInterestEntityWithInterestName(std::string_view interestName) {
  return ObjectStore::findFirstByAttribute_withValue("InterestEntity", "interest_name", interestName);
}

std::shared_ptr<NSManagedObject> CoreDataManager::getInterestPeopleEntityWithUserId(std::string_view userId) {
  return ObjectStore::findFirstByAttribute_withValue("InterestPeopleEntity", "user_id", userId);
}

std::shared_ptr<NSManagedObject> CoreDataManager::getAccountEntity() { return ObjectStore::findFirst("AccountEntity"); }

void CoreDataManager::removeAccountRecords() {
  const auto context = ObjectStore::defaultContext();
  if (!context) return;
  bool removed = false;
  // Every entity in the model is emptied, not only the ones the add methods write.
  for (const NSEntityDescription& entity : context->model().entities()) {
    // A cascade may already have taken some; findAll answers what is left.
    for (const auto& record : ObjectStore::findAll(entity.name)) {
      if (record->isDeleted()) continue;
      record->deleteEntity();
      removed = true;
    }
  }
  // Nothing is saved when the store was already empty.
  if (removed) saveAndWait();
}

std::shared_ptr<NSManagedObject> CoreDataManager::getNewNotificationEntity() {
  return ObjectStore::findFirst("NewNotificationEntity");
}
