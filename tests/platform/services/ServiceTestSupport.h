/*
 * ServiceTest is the base fixture: SetUp makes the current thread the main one, switches to the
 * manual clock, resets the shared application and every service, and makes a scratch folder;
 * TearDown drains the run loop first, then undoes those steps.
 */
#pragma once
// Shared set-up of the service tests: the manual clock, a fresh application,
// every service stand-in reset, an empty record and a scratch folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/services/ABAddressBook.h"
#include "platform/services/ALAssetsLibrary.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/MobClick.h"
#include "platform/services/ServiceCalls.h"
#include "platform/services/UMFeedback.h"
#include "platform/services/UMessage.h"
#include "platform/services/WXApi.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/PhotoLibraryFolder.h"
#include "platform/ui/UIApplication.h"

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setMainThreadToCurrent();
    Clock::useManualClock();
    UIApplication::sharedApplication().resetForTesting();
    resetServices();
    // The process id and test name keep each folder apart from other runs and tests; anything left
    // under the same name is removed first.
    folder = std::filesystem::temp_directory_path() /
             ("zavo-services-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }

  void TearDown() override {
    // Work the test queued runs before the services and application are reset.
    RunLoopTesting::runUntilIdle();
    resetServices();
    UIApplication::sharedApplication().resetForTesting();
    RunLoopTesting::reset();
    Clock::useSystemClock();
    std::filesystem::remove_all(folder);
  }

  // Clears the call record, resets each service and points the photo folder at an empty path with
  // its cached scans dropped.
  static void resetServices() {
    ServiceCalls::clear();
    WXApi::resetForTesting();
    WeiboSDK::resetForTesting();
    UMessage::resetForTesting();
    MobClick::resetForTesting();
    UMFeedback::resetForTesting();
    CrashReporter::resetForTesting();
    ABAddressBook::resetForTesting();
    ALAssetsLibrary::resetForTesting();
    PhotoLibraryFolder::setPath("");
    PhotoLibraryFolder::forgetScans();
  }

  std::filesystem::path folder;
};
