#include "tests/app/frame/FrameTestSupport.h"

#include "app/base/storage/CoreDataManager.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/frame/AppLayoutClasses.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/net/Reachability.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/MobClick.h"
#include "platform/services/ServiceCalls.h"
#include "platform/services/UMFeedback.h"
#include "platform/services/UMessage.h"
#include "platform/services/WXApi.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/base/server/SampleServerProcess.h"

namespace {

void resetServices() {
  ServiceCalls::clear();
  MobClick::resetForTesting();
  UMFeedback::resetForTesting();
  UMessage::resetForTesting();
  WXApi::resetForTesting();
  WeiboSDK::resetForTesting();
  CrashReporter::resetForTesting();
  ProgressHUD::resetForTesting();
  UISegmentedControl::appearance().reset();
}

}  // namespace

void FrameTest::SetUp() {
  AppTest::SetUp();
  // The server's settings are copied and only the data root is replaced before they take effect.
  Settings settings = server.settings();
  settings.dataRoot = dataRoot_->path();
  Settings::set(settings);
  NSUserDefaults::resetStandardUserDefaults();
  resetServices();
  registerAppLayoutClasses();
  Reachability::sharedManager()->setStatusForTesting(ReachabilityStatus::ReachableViaWiFi);
  // A failed assertion here ends SetUp, and the test body does not run.
  ASSERT_TRUE(CoreDataManager::setupCoreDataStack());
  // Draining before recording begins keeps notifications from earlier tests out of posted().
  NSNotificationCenter::defaultCenter().takeRecorded();
  NSNotificationCenter::defaultCenter().setRecording(true);
}

void FrameTest::TearDown() {
  // Posting stops before the wait, so no new notifications arrive while replies finish.
  ZavoNotificationCenter::stopPostNotification();
  waitForReplies();
  // An idle kept-alive connection would hold up the server's end.
  if (connections_ == LoopbackServer::Connections::KeptAlive) HTTPRequestManager::shutdownNetworking();
  NSNotificationCenter::defaultCenter().setRecording(false);
  NSNotificationCenter::defaultCenter().takeRecorded();
  // The store is cleaned up only after outstanding replies have been handled.
  CoreDataManager::cleanUp();
  resetServices();
  AppTest::TearDown();
}

void FrameTest::signIn(const std::string& token, const std::string& userId) {
  // The token and the user id are stored encrypted, under the keys "access_token" and "user_id".
  EncryptedPreferences::setEncryptedValue_forKey(token, "access_token");
  EncryptedPreferences::setEncryptedValue_forKey(userId, "user_id");
}

void FrameTest::answerTabPagesEmpty() {
  // Each list in the shape the server sends it, holding nothing; the profile
  // is a person with nothing but an id (without one it is no answer).
  const struct {
    const char* mod;
    const char* act;
    Value data;
  } pages[] = {
      {"SjIndex", "index", {{"feedList", Value::array()}, {"total_page", 0}}},
      {"SjActivity", "index", {{"act_list", Value::array()}, {"total_count", 0}, {"total_page", 0}}},
      {"SjUserCenter", "message_list", {{"message_list", Value::array()}, {"total_page", 0}}},
      {"SjUserCenter", "user_profile", {{"user_id", "99"}}},
  };
  for (const auto& page : pages) {
    // Each reply is wrapped in the status-1 envelope with an empty info field and is used whenever
    // nothing else is scripted for that mod and act.
    server.replyByDefault(page.mod, page.act, LoopbackServer::Reply::json({{"status", 1}, {"info", ""}, {"data", page.data}}));
  }
}

void FrameTest::serveSignedIn(SampleServerProcess& sampleServer, std::string* token, const std::string& account,
                              const std::string& password, const std::vector<std::string>& serverArguments) {
  std::string error;
  // The server must be running before serveApp and the sign-in.
  ASSERT_TRUE(sampleServer.start(&error, serverArguments)) << error;
  sampleServer.serveApp(dataRoot_->path());
  ASSERT_NO_FATAL_FAILURE(signInWithSession(sampleServer, token, account, password));
}

void FrameTest::signInWithSession(const SampleServerProcess& sampleServer, std::string* token,
                                  const std::string& account, const std::string& password) {
  const auto session = sampleServer.signIn(account, password);
  ASSERT_TRUE(session) << account << " could not sign in";
  // A null token pointer means the caller does not want the token.
  if (token) *token = session->token;
  signIn(session->token, session->userId);
}

std::vector<NSNotification> FrameTest::posted(const std::string& name) {
  // takeRecorded empties the centre's record, so the notifications are kept in recorded_; repeated
  // calls therefore still see everything since SetUp.
  for (auto& note : NSNotificationCenter::defaultCenter().takeRecorded()) recorded_.push_back(std::move(note));
  std::vector<NSNotification> matching;
  for (const auto& note : recorded_) {
    if (note.name == name) matching.push_back(note);
  }
  return matching;
}

std::shared_ptr<UIViewController> FrameTest::topScreen(const std::shared_ptr<UIWindow>& window) {
  // A null window, or a root controller that is not a navigation controller, gives null.
  auto nav = window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
  return nav ? nav->topViewController() : nullptr;
}
