/*
 * Keeps the single default context in a function-local static and routes the app's set-up, create,
 * find and save calls to it. Set-up by name checks the name and makes the support folder, then
 * hands off to set-up by path. That step cleans up any previous context, opens the store, and
 * builds a new context over the store and the model. Each forwarding call copes with a missing
 * context by returning nothing, or by failing the save with ObjectStoreNotSetUpError.
 */
#include "platform/store/ObjectStore.h"

#include <filesystem>
#include <system_error>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/store/NSPersistentStore.h"
#include "platform/store/ObjectStoreError.h"

namespace {
// Returned by reference, so set-up and clean-up replace or reset the shared slot itself.
std::shared_ptr<NSManagedObjectContext>& defaultContextSlot() {
  static std::shared_ptr<NSManagedObjectContext> context;
  return context;
}

std::filesystem::path applicationSupportFolder() {
  const auto folders = NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true);
  // Only the first folder found is used. When none is found, the empty path makes set-up fail.
  return folders.empty() ? std::filesystem::path() : std::filesystem::path(folders.front());
}

bool failStore(NSError* error, long code, std::string message) {
  LOG_ERROR("object store: {}", message);
  if (error != nullptr) {
    *error = NSError{ObjectStoreErrorDomain, code, std::move(message)};
  }
  return false;
}
}  // namespace

bool ObjectStore::setupCoreDataStackWithStoreNamed(const std::string& storeName,
                                                   std::shared_ptr<const NSManagedObjectModel> model, NSError* error) {
  // A name, not a path: it must not lead out of the support folder.
  if (storeName.empty() || storeName == "." || storeName == ".." || storeName.find('/') != std::string::npos) {
    return failStore(error, ObjectStoreOpenError, "\"" + storeName + "\" is not a store file name");
  }
  const std::filesystem::path folder = applicationSupportFolder();
  if (folder.empty()) {
    return failStore(error, ObjectStoreOpenError, "no application-support folder");
  }
  std::error_code made;
  // Any reason for failure is written into `made` and quoted in the message.
  if (!PrivateFiles::createFolders(folder, made)) {
    return failStore(error, ObjectStoreOpenError, "cannot make " + folder.string() + ": " + made.message());
  }
  // The path `/` operator joins the folder and the name with the platform separator.
  return setupCoreDataStackWithStoreAtPath((folder / storeName).string(), std::move(model), error);
}

bool ObjectStore::setupCoreDataStackWithStoreAtPath(const std::string& path,
                                                    std::shared_ptr<const NSManagedObjectModel> model, NSError* error) {
  // A second set-up closes the first store before opening the new one. If the new open then fails,
  // no store is left set up.
  if (defaultContextSlot()) {
    LOG_WARN("object store set up again; closing {}", defaultContextSlot()->storePath());
    cleanUp();
  }
  // Checked after clean-up, so a null model still closes an existing store.
  if (!model) {
    return failStore(error, ObjectStoreModelInvalidError, "no object model given for " + path);
  }
  auto store = NSPersistentStore::open(path, error);
  if (!store) {
    return false;
  }
  // The store and model are moved into the new context, and ObjectStore keeps nothing else but
  // this slot.
  defaultContextSlot() = NSManagedObjectContext::contextWithStore(std::move(store), std::move(model));
  LOG_INFO("object store at {}", path);
  return true;
}

void ObjectStore::cleanUp() {
  auto& slot = defaultContextSlot();
  if (!slot) {
    return;
  }
  // A save already asked for is written first, so it still reaches the file. Whatever is still
  // changed after that is dropped.
  slot->flushPendingSaves();
  if (slot->hasChanges()) {
    LOG_INFO("object store closed with unsaved changes, which are dropped");
  }
  // Drops only the slot's reference. Contexts that callers got earlier from defaultContext stay
  // alive in their holders.
  slot.reset();
}

std::shared_ptr<NSManagedObjectContext> ObjectStore::defaultContext() { return defaultContextSlot(); }

std::shared_ptr<NSManagedObject> ObjectStore::createEntity(std::string_view entity) {
  // Each forwarder takes its own reference to the context and returns nullptr or an empty list
  // when no store is set up.
  const auto context = defaultContext();
  return context ? context->insertNewObjectForEntityForName(entity) : nullptr;
}

std::shared_ptr<NSManagedObject> ObjectStore::findFirst(std::string_view entity) {
  const auto context = defaultContext();
  return context ? context->findFirst(entity) : nullptr;
}

std::shared_ptr<NSManagedObject> ObjectStore::findFirstByAttribute_withValue(std::string_view entity,
                                                                             std::string_view attribute,
                                                                             std::string_view value) {
  const auto context = defaultContext();
  return context ? context->findFirstByAttribute_withValue(entity, attribute, value) : nullptr;
}

std::vector<std::shared_ptr<NSManagedObject>> ObjectStore::findAll(std::string_view entity) {
  const auto context = defaultContext();
  return context ? context->findAll(entity) : std::vector<std::shared_ptr<NSManagedObject>>{};
}

bool ObjectStore::saveToPersistentStoreAndWait(NSError* error) {
  const auto context = defaultContext();
  if (!context) {
    return failStore(error, ObjectStoreNotSetUpError, "save with no store set up");
  }
  return context->saveToPersistentStoreAndWait(error);
}

void ObjectStore::saveToPersistentStoreWithCompletion(NSManagedObjectContext::SaveCompletion completion) {
  const auto context = defaultContext();
  if (context) {
    context->saveToPersistentStoreWithCompletion(std::move(completion));
    return;
  }
  // The error is built and logged right away, but the callback receives it only on a later turn of
  // the main loop.
  NSError error;
  failStore(&error, ObjectStoreNotSetUpError, "save with no store set up");
  // A null completion means nobody is waiting, though the failure is still logged.
  if (completion) {
    // Still answered later on the main loop, as a real save would be.
    dispatch_async(dispatch_get_main_queue(),
                   [completion = std::move(completion), error] { completion(false, error); });
  }
}
