#pragma once
// The app's records in the object store: works seen in the square, people,
// interests, the signed-in account and the latest unread counters. All
// attributes are texts; every operation runs on the main thread and reports
// nothing (failures are logged).
//
// Keyed records (GroupEntity by group_id, UserInfoEntity and
// InterestPeopleEntity by user_id, InterestEntity by interest_name) are
// replaced on every add, their related records going with them; a dictionary
// without a key in plain text (absent, null, a list or a dictionary) is not
// added, as it would add a new record on every call. AccountEntity and
// NewNotificationEntity hold one record, updated in place. No attribute holds
// "(null)", "<null>" or the dump of a collection: such values are absent.

#include <memory>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/store/NSManagedObject.h"
#include "platform/store/NSManagedObjectModel.h"

class CoreDataManager {
 public:
  // The twelve entities, from the model file among the resources.
  static std::shared_ptr<const NSManagedObjectModel> managedObjectModel(NSError* error = nullptr);
  // Sets up the default store at launch (file "Zavo.sqlite" in the
  // application-support folder) and closes it at exit.
  [[nodiscard]] static bool setupCoreDataStack(NSError* error = nullptr);
  static void cleanUp();

  static void addGroupEntity(const Value& work);
  static void addUserInfoEntity(const Value& person);
  static void addInterestEntity(const Value& interest);
  static void addInterestPeopleEntity(const Value& person);
  static void addAccountEntity(const Value& account);
  // The data of the new-notification reply; kept in the context, not saved.
  static void addNewNotificationEntity(const Value& counters);

  static std::shared_ptr<NSManagedObject> getGroupEntityWithGroupID(std::string_view groupId);
  static std::shared_ptr<NSManagedObject> getUserInfoEntityWithUserId(std::string_view userId);
  static std::shared_ptr<NSManagedObject> getInterestEntityWithInterestName(std::string_view interestName);
  static std::shared_ptr<NSManagedObject> getInterestPeopleEntityWithUserId(std::string_view userId);
  static std::shared_ptr<NSManagedObject> getAccountEntity();
  static std::shared_ptr<NSManagedObject> getNewNotificationEntity();
  // Deletes every record and saves. Everything the store holds was fetched
  // for the account signed in: its own account and counters, but also the
  // works and people it saw (with its follow and like states) and its
  // interests; the next account starts with an empty store.
  static void removeAccountRecords();

  static constexpr const char* kModelResource = "ZavoModel";
  static constexpr const char* kStoreName = "Zavo.sqlite";
};
