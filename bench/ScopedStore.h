#pragma once
// The app's object store in a fresh data folder, for as long as it lives.

#include <memory>
#include <stdexcept>

#include "app/base/storage/CoreDataManager.h"
#include "platform/foundation/RunLoop.h"
#include "tests/platform/foundation/TempFolder.h"

struct ScopedStore {
  std::unique_ptr<ScopedDataRoot> root;
  ScopedStore() {
    setMainThreadToCurrent();
    root = std::make_unique<ScopedDataRoot>();
    if (!CoreDataManager::setupCoreDataStack()) throw std::runtime_error("object store set-up failed");
  }
  ~ScopedStore() {
    CoreDataManager::cleanUp();
    RunLoopTesting::reset();
  }
  ScopedStore(const ScopedStore&) = delete;
  ScopedStore& operator=(const ScopedStore&) = delete;
};
