#pragma once
// The convenience layer the app uses over the object store: one default
// store, set up at launch and cleaned up at exit, with one main-thread default
// context, and the create, find and save operations on that context.
// Everything here runs on the main thread.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/store/NSManagedObject.h"
#include "platform/store/NSManagedObjectContext.h"
#include "platform/store/NSManagedObjectModel.h"

class ObjectStore {
 public:
  // Opens (or creates) the store file `storeName` in the application-support
  // folder, creating the folder when needed. The name is a plain file name.
  // A store already set up is cleaned up first.
  [[nodiscard]] static bool setupCoreDataStackWithStoreNamed(const std::string& storeName,
                                                             std::shared_ptr<const NSManagedObjectModel> model,
                                                             NSError* error = nullptr);
  // The same with an explicit file path (its folder must exist).
  [[nodiscard]] static bool setupCoreDataStackWithStoreAtPath(const std::string& path,
                                                              std::shared_ptr<const NSManagedObjectModel> model,
                                                              NSError* error = nullptr);
  // Writes a save asked for without waiting that has not run yet, then closes
  // the store. Unsaved changes are dropped, as the platform drops them.
  static void cleanUp();

  // nullptr before set-up and after clean-up.
  static std::shared_ptr<NSManagedObjectContext> defaultContext();

  // The default context's operations; before set-up they find nothing and a
  // save fails with ObjectStoreNotSetUpError.
  static std::shared_ptr<NSManagedObject> createEntity(std::string_view entity);
  static std::shared_ptr<NSManagedObject> findFirst(std::string_view entity);
  static std::shared_ptr<NSManagedObject> findFirstByAttribute_withValue(std::string_view entity,
                                                                         std::string_view attribute,
                                                                         std::string_view value);
  static std::vector<std::shared_ptr<NSManagedObject>> findAll(std::string_view entity);
  [[nodiscard]] static bool saveToPersistentStoreAndWait(NSError* error = nullptr);
  static void saveToPersistentStoreWithCompletion(NSManagedObjectContext::SaveCompletion completion = nullptr);
};
