// The pending-work coordinator against the loopback server, scripted photo
// by photo, under the manual clock: what reaches the server, what the user
// sees (toasts, failure broadcasts) and what stays in the pending store, for
// each way a publication can go.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "app/base/server/ServerCall.h"
#include "app/base/storage/DataBaseTool.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/SettingTableViewController.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/UploadNotifications.h"
#include "app/publishing/UploadRequests.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/publishing/ComposeTestSupport.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace PendingWorkTests {

namespace {

using Reply = LoopbackServer::Reply;
using Ids = std::vector<std::string>;

constexpr const char* kPhoto = "uploadImg";
constexpr const char* kModule = "SjSecUserCenter";
// The text of the works sent.
constexpr const char* kContent = "#人像# 看海";

std::vector<std::string> attachIds() {
  std::vector<std::string> ids;
  for (const auto& row : DataBaseTool::getAllImage().value_or(std::vector<std::shared_ptr<ImageObject>>{})) {
    ids.push_back(row->attatch_id.value_or("?"));
  }
  return ids;
}

class PendingWorkTest : public ComposeTest {
 public:
  using ComposeTest::afterTheSubmit;
  using ComposeTest::posted;
  using ComposeTest::root;
  using ComposeTest::server;

  static Reply accepted(std::size_t i, int id) {
    return Reply::json({{"status", 1},
                        {"data", Value::array({{{"old_name", PendingWork::photoPath(i)},
                                                {"attach_id", std::to_string(id)}}})}});
  }
  static Reply refused(const std::string& info) { return Reply::json({{"status", 0}, {"error_info", info}}); }
  // A work entry as a list of works gives it: by user `owner` (the signed-in
  // user is "7"), named by the entry's uid or, when `ownerInUserInfoOnly`,
  // only by its userInfo; with `content` and `photos` photos.
  static Value workEntry(const std::string& id, const std::string& owner, std::size_t photos,
                         const std::string& content = kContent, bool ownerInUserInfoOnly = false) {
    Value images = Value::array();
    for (std::size_t i = 0; i < photos; ++i) images.push_back({{"img_url", "/p" + std::to_string(i) + ".jpg"}});
    Value entry = {{"feed_id", "f" + id}, {"source", {{"id", id}, {"content", content}, {"dataList", images}}}};
    if (ownerInUserInfoOnly) {
      entry["userInfo"] = {{"user_id", owner}, {"user_name", "someone"}};
    } else {
      entry["uid"] = owner;
    }
    return entry;
  }
  // The entry filed in activity `activity` ("" the square), as lists name it.
  static Value filedIn(Value entry, const std::string& activity) {
    entry["source"]["act_id"] = activity;
    entry["app_row_table"] = activity.empty() ? "squgrouppic" : "activitygrouppic";
    return entry;
  }
  // A page of a list of works `pages` pages long.
  static Reply worksPage(const Value& list, int pages = 1) {
    return Reply::json(
        {{"status", 1}, {"data", {{"feedList", list}, {"total_page", pages}, {"total_count", list.size()}}}});
  }
  // A page of the signed-in user's works, each of `send`'s text and one photo.
  static Reply ownWorks(const std::vector<std::string>& ids) {
    Value list = Value::array();
    for (const auto& id : ids) list.push_back(workEntry(id, "7", 1));
    return worksPage(list);
  }

  void answerPhoto(std::size_t i, Reply reply) {
    server.replyWhen(kModule, kPhoto, UploadRequests::photoFieldName(static_cast<long long>(i), "old_name"),
                     PendingWork::photoPath(i), std::move(reply));
  }
  // Every uploadImg request so far, by photo index.
  std::vector<std::size_t> photoRequests(std::size_t photos) const {
    std::vector<std::size_t> counts(photos, 0);
    for (const auto& request : server.requests(kModule, kPhoto)) {
      for (std::size_t i = 0; i < photos; ++i) {
        if (request.hasField(UploadRequests::photoFieldName(static_cast<long long>(i), "file_code"))) ++counts[i];
      }
    }
    return counts;
  }
  std::vector<LoopbackServer::Request> submits() const {
    auto all = server.requests(kModule, "submitPost");
    for (auto& post : server.requests("SjActivity", "postAct")) all.push_back(post);
    return all;
  }

  bool send(std::size_t photos, bool square = true, const std::string& content = kContent) {
    PendingWork::Work work;
    work.content = content;
    work.tags = "人像|";
    work.SQU = square;
    if (!square) work.actID = "88";
    if (!window) window = showKeyWindow();
    std::vector<std::shared_ptr<UIImage>> images;
    for (std::size_t i = 0; i < photos; ++i) images.push_back(photo(8, static_cast<std::uint8_t>(40 * (i + 1))));
    const bool started = PendingWork::shared()->send(work, images);
    // Stored and sent; replies are awaited by settle() where none is held.
    RunLoopTesting::runUntilIdle();
    return started;
  }
  void settle() {
    RunLoopTesting::runUntilIdle();
    waitForReplies();
    collectToasts();
  }
  // Waits (real time) until exactly `count` photo requests are unanswered.
  void waitForHeld(std::size_t requests, std::size_t inFlight) {
    ASSERT_TRUE(server.waitForRequests(kModule, kPhoto, requests));
    // Real time, without moving the manual clock (that would fire the tick
    // and the requests' time-outs).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
    while (HTTPRequestManager::postsInFlight() != inFlight) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "photo requests still out";
      NSRunLoop::mainRunLoop().runOnce();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    RunLoopTesting::runUntilIdle();
    collectToasts();
  }
  // Toasts fade after a few seconds of the clock: gather each as it shows.
  void collectToasts() {
    if (!window) return;
    for (const auto& box : window->subviews()) {
      if (box->subviews().size() != 1 || seenBoxes_.contains(box)) continue;
      if (const auto label = std::dynamic_pointer_cast<UILabel>(box->subviews().front())) {
        seenBoxes_.insert(box);
        seenToasts_.push_back(label->text());
      }
    }
  }
  const std::vector<std::string>& seenToasts() {
    collectToasts();
    return seenToasts_;
  }
  void tick() {
    collectToasts();
    RunLoopTesting::advance(2.0);
    waitForReplies();
    collectToasts();
  }
  static bool retryThePendingWork() {
    const auto pending = PendingWork::shared()->snapshot();
    return pending && PendingWork::shared()->retry(pending->workId);
  }
  void retry() {
    retryThePendingWork();
    RunLoopTesting::runUntilIdle();
  }
  // Sends; its replies come and the clock ticks once. Whether it started.
  bool sendAndTick(std::size_t photos, bool square = true, const std::string& content = kContent) {
    if (!send(photos, square, content)) return false;
    settle();
    tick();
    return true;
  }
  // The attempt has failed: "重发", and the clock ticks once.
  void retryTheFailure() {
    EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
    retry();
    tick();
  }

 protected:
  void SetUp() override {
    ComposeTest::SetUp();
    for (const char* name : {ZavoUploadDidStartNotification, ZavoUploadDidProgressingNotification,
                             ZavoUploadDidFinishNotification, ZavoUploadDidFailNotification}) {
      NSNotificationCenter::defaultCenter().addObserver(listener_, name, [this](const NSNotification& note) {
        const std::lock_guard lock(orderMutex_);
        order_.push_back(note.name);
      });
    }
    PendingWork::shared()->setPolicy(
        {[](const std::shared_ptr<UIImage>& image) { return UIImageJPEGRepresentation(image, 1.0); }, 2.0, {}, {}});
  }
  void TearDown() override {
    NSNotificationCenter::defaultCenter().removeObserver(listener_.get());
    ComposeTest::TearDown();
  }

  // The upload broadcasts in the order they were posted.
  std::vector<std::string> notificationOrder() {
    const std::lock_guard lock(orderMutex_);
    return order_;
  }

 private:
  // Kept, so that a box gone from the window never lends its address to a later one.
  std::set<std::shared_ptr<UIView>> seenBoxes_;
  std::vector<std::string> seenToasts_;
  std::shared_ptr<int> listener_ = std::make_shared<int>(0);
  std::mutex orderMutex_;
  std::vector<std::string> order_;
};

struct UploadCase {
  const char* name;
  std::size_t photos;
  std::function<void(PendingWorkTest&)> play;
  // uploadImg requests per photo.
  std::vector<std::size_t> photoRequests;
  // attach_ids of each submit, in order.
  Ids submitted;
  std::size_t failures;
  std::vector<std::string> toasts;
  UploadStatus status;
  // The pending rows' attachment ids at the end (none once published).
  Ids rows;
};

const UploadCase kCases[] = {
    {"AllAccepted", 3,
     [](PendingWorkTest& t) {
       for (std::size_t i = 0; i < 3; ++i) t.answerPhoto(i, PendingWorkTest::accepted(i, 100 + static_cast<int>(i)));
       t.server.reply(kModule, "submitPost", Value{{"status", 1}});
       ASSERT_TRUE(t.sendAndTick(3));
       t.tick();
     },
     {1, 1, 1}, {"100,101,102"}, 0, {}, UploadStatusFinished, {}},

    {"RefusedPhotoWhileAnotherIsSlowThenRetry", 3,
     [](PendingWorkTest& t) {
       t.answerPhoto(0, PendingWorkTest::accepted(0, 100));
       t.answerPhoto(1, PendingWorkTest::refused("图片太大"));
       t.answerPhoto(1, PendingWorkTest::accepted(1, 201));
       t.answerPhoto(2, PendingWorkTest::accepted(2, 102).heldUntil("slow"));
       t.server.reply(kModule, "submitPost", Value{{"status", 1}});
       ASSERT_TRUE(t.send(3));
       t.waitForHeld(3, 1);
       EXPECT_EQ(attachIds(), (Ids{"100", "0", "0"})) << "the refusal keeps the accepted row";
       t.retry();
       t.waitForHeld(4, 1);
       EXPECT_EQ(PendingWork::shared()->status(), UploadStatusUploading);
       RunLoopTesting::advance(2.0);
       EXPECT_TRUE(t.submits().empty()) << "the retry waits for the photo still in flight";
       t.server.release("slow");
       t.settle();
       t.tick();
     },
     {1, 2, 1}, {"100,201,102"}, 1, {"图片太大"}, UploadStatusFinished, {}},

    {"EveryPhotoFailsInTransport", 2,
     [](PendingWorkTest& t) {
       t.server.replyByDefault(kModule, kPhoto, Reply::dropped());
       ASSERT_TRUE(t.sendAndTick(2));
       t.tick();
     },
     {1, 1}, {}, 1, {"网络连接失败!"}, UploadStatusFailed, {"0", "0"}},

    {"AcceptedWithoutAttachmentId", 2,
     [](PendingWorkTest& t) {
       t.answerPhoto(0, PendingWorkTest::accepted(0, 100));
       t.answerPhoto(1, Reply::json({{"status", 1}, {"data", Value::array({{{"old_name", PendingWork::photoPath(1)}}})}}));
       ASSERT_TRUE(t.sendAndTick(2));
     },
     {1, 1}, {}, 1, {PendingWork::kPhotoRefusedToast}, UploadStatusFailed, {"100", "0"}},

    {"AcceptedForAPhotoNoRowKnows", 1,
     [](PendingWorkTest& t) {
       t.answerPhoto(0, Reply::json({{"status", 1},
                                     {"error_info", "未知图片"},
                                     {"data", Value::array({{{"old_name", "/elsewhere.jpg"}, {"attach_id", "7"}}})}}));
       ASSERT_TRUE(t.sendAndTick(1));
     },
     {1}, {}, 1, {"未知图片"}, UploadStatusFailed, {"0"}},

    {"SubmitRefusedThenRetried", 1,
     [](PendingWorkTest& t) {
       t.answerPhoto(0, PendingWorkTest::accepted(0, 100));
       t.server.reply(kModule, "submitPost", Value{{"status", 0}, {"error_info", "内容违规"}});
       t.server.reply(kModule, "submitPost", Value{{"status", 1}});
       ASSERT_TRUE(t.sendAndTick(1));
       t.retryTheFailure();
     },
     {1}, {"100", "100"}, 1, {"内容违规"}, UploadStatusFinished, {}},

    {"ProgressAfterAFailure", 2,
     [](PendingWorkTest& t) {
       t.answerPhoto(0, PendingWorkTest::refused("图片太大"));
       // Big enough for the client to report the body's progress.
       t.answerPhoto(1, PendingWorkTest::accepted(1, 101).heldUntil("late"));
       ASSERT_TRUE(t.send(2));
       t.waitForHeld(2, 1);
       t.server.release("late");
       t.settle();
       t.tick();
     },
     {1, 1}, {}, 1, {"图片太大"}, UploadStatusFailed, {"0", "101"}},

    {"RetryTappedTwice", 2,
     [](PendingWorkTest& t) {
       t.answerPhoto(0, PendingWorkTest::accepted(0, 100));
       t.answerPhoto(1, PendingWorkTest::refused("图片太大"));
       t.answerPhoto(1, PendingWorkTest::accepted(1, 201).heldUntil("retry"));
       t.server.reply(kModule, "submitPost", Value{{"status", 1}});
       ASSERT_TRUE(t.send(2));
       t.settle();
       EXPECT_TRUE(PendingWorkTest::retryThePendingWork());
       EXPECT_FALSE(PendingWorkTest::retryThePendingWork()) << "a second tap, or a tap on another feed, is ignored";
       t.waitForHeld(3, 1);
       t.server.release("retry");
       t.settle();
       t.tick();
     },
     {1, 2}, {"100,201"}, 1, {"图片太大"}, UploadStatusFinished, {}},

    {"SecondSendWhileARequestIsInFlight", 2,
     [](PendingWorkTest& t) {
       t.answerPhoto(0, PendingWorkTest::refused("图片太大"));
       t.answerPhoto(1, PendingWorkTest::accepted(1, 101).heldUntil("held"));
       ASSERT_TRUE(t.send(2));
       t.waitForHeld(2, 1);
       EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
       EXPECT_FALSE(t.send(3)) << "refused while the failed work still has a request out";
       t.server.release("held");
       t.settle();
       EXPECT_EQ(PendingWork::shared()->work()->photoCount, 2u) << "the first work is untouched";
     },
     {1, 1}, {}, 1, {"图片太大", PendingWork::kBusyToast}, UploadStatusFailed, {"0", "101"}},

    {"CacheClearedMidUpload", 2,
     [](PendingWorkTest& t) {
       t.answerPhoto(0, PendingWorkTest::accepted(0, 100).heldUntil("held"));
       t.answerPhoto(1, PendingWorkTest::accepted(1, 101).heldUntil("held"));
       t.server.reply(kModule, "submitPost", Value{{"status", 1}});
       ASSERT_TRUE(t.send(2));
       t.waitForHeld(2, 2);
       // The settings on screen, "清理缓存" tapped, until it says it is done.
       const auto settings = SettingTableViewController::initWithStyle(UITableViewStyle::Grouped);
       t.root->navigationController()->pushViewController_animated(settings, false);
       RunLoopTesting::advance(1);
       ASSERT_TRUE(Finger::tap("清理缓存")) << Finger::lastError();
       ASSERT_TRUE(RunLoopTesting::waitUntil(
           [] { return ProgressHUD::status().starts_with("清理缓存完成"); }, kPatienceSeconds));
       EXPECT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::photoPath(1)));
       t.root->navigationController()->popViewControllerAnimated(false);
       t.server.release("held");
       t.settle();
       t.tick();
     },
     {1, 1}, {"100,101"}, 0, {}, UploadStatusFinished, {}},

    // A submit whose reply is lost: the works the server holds tell, read
    // before anything is said.
    {"SubmitReplyLostAfterTheServerMadeIt", 1,
     [](PendingWorkTest& t) {
       t.answerPhoto(0, PendingWorkTest::accepted(0, 100));
       t.afterTheSubmit(Reply::unanswered(), {PendingWorkTest::ownWorks({"500"})});
       ASSERT_TRUE(t.sendAndTick(1));
     },
     {1}, {"100"}, 0, {}, UploadStatusFinished, {}},

    {"SubmitReplyLostBeforeTheServerMadeItThenRetry", 1,
     [](PendingWorkTest& t) {
       t.answerPhoto(0, PendingWorkTest::accepted(0, 100));
       t.afterTheSubmit(Reply::unanswered(), {PendingWorkTest::ownWorks({})});
       t.server.reply(kModule, "submitPost", Value{{"status", 1}});
       ASSERT_TRUE(t.sendAndTick(1));
       t.retryTheFailure();
     },
     {1}, {"100", "100"}, 1, {"网络连接失败!"}, UploadStatusFinished, {}},

    // Its own text again: the work of that text the server held before is not this one.
    {"SubmitReplyLostWithAnEarlierWorkOfTheSameTextThenRetry", 1,
     [](PendingWorkTest& t) {
       t.server.reply("SjIndex", "index", PendingWorkTest::ownWorks({"400"}));
       t.answerPhoto(0, PendingWorkTest::accepted(0, 100));
       t.afterTheSubmit(Reply::unanswered(), {PendingWorkTest::ownWorks({"400"})});
       t.server.reply(kModule, "submitPost", Value{{"status", 1}});
       ASSERT_TRUE(t.sendAndTick(1));
       t.retryTheFailure();
     },
     {1}, {"100", "100"}, 1, {"网络连接失败!"}, UploadStatusFinished, {}},

    // The read fails too: failed, its ending unknown; "重发" reads first and
    // finds the work the lost submit made, sending nothing again.
    {"SubmitReplyLostAndTheReadFailsThenRetryFindsIt", 1,
     [](PendingWorkTest& t) {
       t.answerPhoto(0, PendingWorkTest::accepted(0, 100));
       t.afterTheSubmit(Reply::unanswered(), {Reply::status(500), PendingWorkTest::ownWorks({"500"})});
       ASSERT_TRUE(t.sendAndTick(1));
       EXPECT_TRUE(PendingWork::shared()->work()->endingUnknown);
       t.retryTheFailure();
     },
     {1}, {"100"}, 1, {"网络连接失败!"}, UploadStatusFinished, {}},

    {"ActivityWork", 1,
     [](PendingWorkTest& t) {
       t.answerPhoto(0, PendingWorkTest::accepted(0, 100));
       t.server.reply("SjActivity", "postAct", Value{{"status", 1}});
       ASSERT_TRUE(t.sendAndTick(1, false));
       const auto posts = t.server.requests("SjActivity", "postAct");
       ASSERT_EQ(posts.size(), 1u);
       EXPECT_EQ(posts[0].field("type"), "activity");
       EXPECT_EQ(posts[0].field("actID"), "88");
     },
     {1}, {"100"}, 0, {}, UploadStatusFinished, {}},
};

// Cases print by name in test reports.
void PrintTo(const UploadCase& c, std::ostream* out) { *out << c.name; }

class PendingWorkCase : public PendingWorkTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(PendingWorkCase, PublishesOnceAndLosesNothing) {
  const UploadCase& c = GetParam();
  c.play(*this);
  if (HasFatalFailure()) return;
  settle();
  EXPECT_EQ(photoRequests(c.photos), c.photoRequests);
  Ids submitted;
  for (const auto& post : submits()) {
    submitted.push_back(post.field("attach_ids"));
    EXPECT_EQ(post.field("tags"), "人像|") << "every submit carries the tags";
  }
  EXPECT_EQ(submitted, c.submitted);
  const auto fails = posted(ZavoUploadDidFailNotification);
  EXPECT_EQ(fails.size(), c.failures);
  for (const auto& fail : fails) EXPECT_EQ(fail.object.value("tags", ""), "人像|") << "a failure keeps the tags";
  EXPECT_EQ(seenToasts(), c.toasts);
  EXPECT_EQ(PendingWork::shared()->status(), c.status);
  if (c.status == UploadStatusFinished) {
    EXPECT_EQ(posted(ZavoUploadDidFinishNotification).size(), 1u);
    for (const char* suffix : {"", "-journal"}) {
      EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::databasePath() + suffix));
    }
    EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::workFilePath()));
  }
  EXPECT_EQ(attachIds(), c.rows);
  // Nothing says the work uploads again once it failed, unless a retry started it.
  bool failedSeen = false;
  for (const auto& name : notificationOrder()) {
    if (name == ZavoUploadDidFailNotification) failedSeen = true;
    if (name == ZavoUploadDidStartNotification) failedSeen = false;
    if (failedSeen) {
      EXPECT_NE(name, ZavoUploadDidProgressingNotification);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Uploads, PendingWorkCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UploadCase>& info) { return std::string(info.param.name); });

// A submit whose reply is lost, and the read after it holds one work the
// read before it did not: the sender's with the work's text (blanks at either
// end aside) and photo count is the one the lost submit made; another
// user's, or the sender's with another number of photos or another text, is
// not, and the work fails ("网络连接失败!") until "重发" submits it again, once.
struct LostSubmitRead {
  std::string name;
  bool square;
  // The one work the read after the lost reply holds.
  Value entry;
  bool isTheWork;
  // The work's text as sent.
  std::string sent = kContent;
};

void PrintTo(const LostSubmitRead& c, std::ostream* out) { *out << c.name; }

std::vector<LostSubmitRead> lostSubmitReads() {
  std::vector<LostSubmitRead> cases;
  for (const bool square : {true, false}) {
    const std::string place = square ? "ToTheSquare" : "IntoAnActivity";
    const auto add = [&](const std::string& name, Value entry, bool isTheWork, std::string sent = kContent) {
      cases.push_back({name + place, square, std::move(entry), isTheWork, std::move(sent)});
    };
    const std::string text = kContent;
    add("TheSendersWork", PendingWorkTest::workEntry("500", "7", 1), true);
    add("TheSendersWorkNamedInItsUserInfo", PendingWorkTest::workEntry("500", "7", 1, text, true), true);
    add("TheSendersWorkWithBlanksAroundItsText", PendingWorkTest::workEntry("500", "7", 1, "  " + text + "\n"), true);
    add("TheSendersWorkStoredWithoutTheBlanksSent", PendingWorkTest::workEntry("500", "7", 1), true, " " + text + "\n\n");
    add("AnotherUsersWork", PendingWorkTest::workEntry("500", "8", 1), false);
    add("AnotherUsersWorkNamedInItsUserInfo", PendingWorkTest::workEntry("500", "8", 1, text, true), false);
    add("TheSendersWorkWithAnotherPhotoCount", PendingWorkTest::workEntry("500", "7", 2), false);
    add("TheSendersWorkWithAnotherText", PendingWorkTest::workEntry("500", "7", 1, "#人像# 看山"), false);
    // Where it is filed, when the entry says so: the square (no activity, or
    // activity "0"), or the work's activity "88".
    const auto own = [] { return PendingWorkTest::workEntry("500", "7", 1); };
    add("TheSendersWorkFiledWhereItGoes", PendingWorkTest::filedIn(own(), square ? "" : "88"), true);
    add("TheSendersWorkFiledElsewhere", PendingWorkTest::filedIn(own(), square ? "88" : ""), false);
    if (square) {
      Value noActivity = own();
      noActivity["source"]["act_id"] = "0";
      add("TheSendersWorkNamingActivityZero", noActivity, true);
    } else {
      add("TheSendersWorkFiledInAnotherActivity", PendingWorkTest::filedIn(own(), "89"), false);
    }
  }
  return cases;
}

class LostSubmitReadTest : public PendingWorkTest, public ::testing::WithParamInterface<LostSubmitRead> {};

TEST_P(LostSubmitReadTest, OnlyTheSendersWorkWithItsTextAndPhotoCountIsTakenForIt) {
  const LostSubmitRead& c = GetParam();
  answerPhoto(0, accepted(0, 100));
  afterTheSubmit(Reply::unanswered(), {worksPage(Value::array({c.entry}))}, c.square);
  server.reply(c.square ? kModule : "SjActivity", c.square ? "submitPost" : "postAct", Value{{"status", 1}});
  ASSERT_TRUE(sendAndTick(1, c.square, c.sent));
  settle();
  if (c.isTheWork) {
    EXPECT_EQ(seenToasts(), std::vector<std::string>{});
    EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFinished);
  } else {
    EXPECT_EQ(seenToasts(), std::vector<std::string>{"网络连接失败!"});
    ASSERT_EQ(PendingWork::shared()->status(), UploadStatusFailed) << "not taken for the work";
    retryTheFailure();
    settle();
    EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFinished);
  }
  Ids submitted;
  for (const auto& post : submits()) submitted.push_back(post.field("attach_ids"));
  EXPECT_EQ(submitted, c.isTheWork ? Ids{"100"} : (Ids{"100", "100"})) << "submitted again only when not found";
  EXPECT_EQ(posted(ZavoUploadDidFinishNotification).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Reads, LostSubmitReadTest, ::testing::ValuesIn(lostSubmitReads()),
                         [](const ::testing::TestParamInfo<LostSubmitRead>& info) { return info.param.name; });

// A submit whose reply is lost, its works read back page by page: a work is
// the lost submit's only when it lies above the works the read before the
// first submit saw (newer than all of them) and is none of them. The read
// goes on until it meets one of those; when it does not within the pages a
// read may take, or the list ends without one while the first read did not
// see the whole list, the ending stays unknown and no read will tell: the
// work waits, "重发" submits nothing and reads nothing again, and only the
// user's choice (resendNotKnowing, which the square asks for) sends it again,
// noting the works there now first.
enum class Told { Made, NotMade, Unknown };

struct LostSubmitPages {
  const char* name;
  // The read before the first submit.
  std::function<Reply()> before;
  // The pages the read after the lost reply gets, in order.
  std::function<std::vector<Reply>()> after;
  Told told;
};

void PrintTo(const LostSubmitPages& c, std::ostream* out) { *out << c.name; }

// `count` works of another user, named by `prefix` and their place.
Value othersWorks(const std::string& prefix, std::size_t count) {
  Value list = Value::array();
  for (std::size_t i = 1; i <= count; ++i) {
    list.push_back(PendingWorkTest::workEntry(prefix + std::to_string(i), "8", 1, "#风景# 别人的"));
  }
  return list;
}

// `first` with `rest` after it.
Value followedBy(Value first, const Value& rest) {
  for (const auto& entry : rest) first.push_back(entry);
  return first;
}

// The work the lost submit made.
Value theWork() { return Value::array({PendingWorkTest::workEntry("500", "7", 1)}); }

const LostSubmitPages kPages[] = {
    {"TheWorkOnThePageAfterThirtyOthers", [] { return PendingWorkTest::worksPage(othersWorks("b", 30), 2); },
     [] {
       return std::vector<Reply>{PendingWorkTest::worksPage(othersWorks("n", 30), 3),
                                 PendingWorkTest::worksPage(followedBy(theWork(), othersWorks("b", 29)), 3)};
     },
     Told::Made},
    {"NothingAboveTheWorksSeenBeforeThirtyOthers", [] { return PendingWorkTest::worksPage(othersWorks("b", 30), 2); },
     [] {
       return std::vector<Reply>{PendingWorkTest::worksPage(othersWorks("n", 30), 3),
                                 PendingWorkTest::worksPage(othersWorks("b", 30), 3)};
     },
     Told::NotMade},
    // The sender's work "300" with the same text and photo count lay beyond
    // the first read's page; works seen then were deleted since.
    {"AnEarlierIdenticalWorkBelowTheWorksSeenBefore",
     [] { return PendingWorkTest::worksPage(othersWorks("b", 30), 2); },
     [] {
       Value page = othersWorks("b", 27);
       page.push_back(PendingWorkTest::workEntry("300", "7", 1));
       return std::vector<Reply>{PendingWorkTest::worksPage(page, 2)};
     },
     Told::NotMade},
    {"TheWorksSeenBeforeBeyondThePagesAReadTakes", [] { return PendingWorkTest::worksPage(othersWorks("b", 30), 2); },
     [] {
       std::vector<Reply> pages;
       for (int page = 1; page <= UploadRequests::kWorksReadPages; ++page) {
         const Value others = othersWorks("n" + std::to_string(page) + "-", 30);
         pages.push_back(PendingWorkTest::worksPage(page == 2 ? followedBy(theWork(), others) : others, 40));
       }
       return pages;
     },
     Told::Unknown},
    // Every work the first read saw is gone, and it did not see the whole
    // list: "500" may be an older work of the same text and photo count.
    {"EveryWorkSeenBeforeIsGone", [] { return PendingWorkTest::worksPage(othersWorks("b", 30), 2); },
     [] { return std::vector<Reply>{PendingWorkTest::worksPage(followedBy(theWork(), othersWorks("x", 2)), 1)}; },
     Told::Unknown},
    {"EveryWorkSeenBeforeIsGoneFromTheWholeList", [] { return PendingWorkTest::worksPage(othersWorks("b", 3), 1); },
     [] { return std::vector<Reply>{PendingWorkTest::worksPage(followedBy(theWork(), othersWorks("x", 2)), 1)}; },
     Told::Made},
};

class LostSubmitPagesTest : public PendingWorkTest, public ::testing::WithParamInterface<LostSubmitPages> {};

TEST_P(LostSubmitPagesTest, AWorkIsTheLostSubmitsOnlyAboveTheWorksSeenBefore) {
  const LostSubmitPages& c = GetParam();
  answerPhoto(0, accepted(0, 100));
  server.reply("SjIndex", "index", c.before());
  const std::vector<Reply> after = c.after();
  afterTheSubmit(Reply::unanswered(), after);
  server.reply(kModule, "submitPost", Value{{"status", 1}});
  ASSERT_TRUE(sendAndTick(1));
  settle();
  EXPECT_EQ(server.requests("SjIndex", "index").size(), 1 + after.size()) << "page after page, each once";
  for (std::size_t i = 1; i < server.requests("SjIndex", "index").size(); ++i) {
    EXPECT_EQ(server.requests("SjIndex", "index")[i].field("page"), std::to_string(i));
  }
  switch (c.told) {
    case Told::Made:
      EXPECT_EQ(seenToasts(), std::vector<std::string>{});
      EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFinished);
      break;
    case Told::NotMade:
      EXPECT_EQ(seenToasts(), std::vector<std::string>{"网络连接失败!"});
      ASSERT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
      EXPECT_FALSE(PendingWork::shared()->work()->endingUnknown);
      retryTheFailure();
      settle();
      EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFinished);
      break;
    case Told::Unknown: {
      EXPECT_EQ(seenToasts(), std::vector<std::string>{"网络连接失败!"});
      ASSERT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
      EXPECT_TRUE(PendingWork::shared()->work()->endingUnknown);
      EXPECT_TRUE(PendingWork::shared()->endingCannotBeTold());
      const std::size_t reads = server.requests("SjIndex", "index").size();
      EXPECT_FALSE(retryThePendingWork()) << "\"重发\" alone may make a second copy";
      EXPECT_FALSE(PendingWork::shared()->readBackFirst([](PendingWork::ReadBack) {
        ADD_FAILURE() << "no read is made again";
      }));
      tick();
      EXPECT_EQ(server.requests("SjIndex", "index").size(), reads) << "nothing read again";
      EXPECT_EQ(submits().size(), 1u);
      EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
      // The user's choice: the works there now (the list answers empty) are
      // noted, and the work is submitted again.
      ASSERT_TRUE(PendingWork::shared()->resendNotKnowing(PendingWork::shared()->snapshot()->workId));
      RunLoopTesting::runUntilIdle();
      tick();
      settle();
      EXPECT_EQ(server.requests("SjIndex", "index").size(), reads + 1) << "page 1, before the submit";
      EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFinished);
      EXPECT_EQ(seenToasts(), std::vector<std::string>{"网络连接失败!"});
      break;
    }
  }
  EXPECT_EQ(submits().size(), c.told == Told::Made ? 1u : 2u)
      << "submitted again only when not made, or when the user chose to";
}

INSTANTIATE_TEST_SUITE_P(Pages, LostSubmitPagesTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<LostSubmitPages>& info) { return info.param.name; });

// A record an earlier version wrote after a lost submit whose ending is
// unknown names only the works of the same text and photo count it saw
// before ("earlierWorks"), not where the works seen before end: a work of
// that text and count the server shows now may be an older one, so the
// ending stays unknown, nothing is read for it at start, and "重发" submits
// nothing: only the user's choice sends it again.
TEST_F(PendingWorkTest, AnEarlierVersionsRecordOfAnUnknownEndingIsNeverSettledByGuess) {
  answerPhoto(0, accepted(0, 100));
  afterTheSubmit(Reply::unanswered(), {Reply::status(500)});
  ASSERT_TRUE(sendAndTick(1));
  settle();
  ASSERT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
  ASSERT_TRUE(PendingWork::shared()->work()->endingUnknown);
  const auto text = NSFileManager::defaultManager()->stringWithContentsOfFile(PendingWork::workFilePath());
  const auto read = text ? parseJSON(*text) : std::nullopt;
  ASSERT_TRUE(read && read->is_object());
  const Value& record = *read;
  Value earlierVersion = Value::object();
  for (const char* key :
       {"content", "tags", "SQU", "photoCount", "sources", "stored", "owner", "submitEndingUnknown"}) {
    if (record.contains(key)) earlierVersion[key] = record[key];
  }
  earlierVersion["earlierWorks"] = Value::array();
  ASSERT_TRUE(AtomicFile::write(PendingWork::workFilePath(), toJSON(earlierVersion)));
  server.replyByDefault("SjIndex", "index", ownWorks({"500"}));

  const std::size_t reads = server.requests("SjIndex", "index").size();

  PendingWork::resetForTesting();
  PendingWork::shared();
  settle();
  EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFailed) << "not taken for published at start";
  ASSERT_TRUE(PendingWork::shared()->work());
  EXPECT_TRUE(PendingWork::shared()->work()->endingUnknown);
  EXPECT_TRUE(PendingWork::shared()->endingCannotBeTold());
  EXPECT_EQ(server.requests("SjIndex", "index").size(), reads) << "nothing a read finds can tell it";
  EXPECT_FALSE(retryThePendingWork()) << "nor settled by \"重发\"";
  tick();
  EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
  EXPECT_TRUE(PendingWork::shared()->work()->endingUnknown);
  EXPECT_EQ(seenToasts(), std::vector<std::string>{"网络连接失败!"});
  EXPECT_EQ(submits().size(), 1u) << "nothing submitted again";
}

// "重发" of a work whose lost submit's read failed reads first; when that read
// answers but cannot tell (every work seen before is gone from a list that was
// not whole), nothing is submitted, and no later "重发" reads again or submits.
TEST_F(PendingWorkTest, ARetryWhoseReadCannotTellSubmitsNothing) {
  answerPhoto(0, accepted(0, 100));
  server.reply("SjIndex", "index", worksPage(othersWorks("b", 30), 2));
  afterTheSubmit(Reply::unanswered(),
                 {Reply::status(500), worksPage(followedBy(theWork(), othersWorks("x", 2)), 1)});
  ASSERT_TRUE(sendAndTick(1));
  settle();
  ASSERT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
  EXPECT_FALSE(PendingWork::shared()->endingCannotBeTold()) << "the read failed: it may tell next time";
  retryTheFailure();
  settle();
  EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
  EXPECT_EQ(seenToasts(), (std::vector<std::string>{"网络连接失败!", PendingWork::kEndingNotKnownToast}));
  EXPECT_TRUE(PendingWork::shared()->endingCannotBeTold());
  const std::size_t reads = server.requests("SjIndex", "index").size();
  EXPECT_FALSE(retryThePendingWork());
  tick();
  EXPECT_EQ(server.requests("SjIndex", "index").size(), reads) << "nothing read again";
  EXPECT_EQ(submits().size(), 1u) << "nothing submitted again";
}

// A list a screen asked for before the submit's reply was lost may have
// reached the server before the submit did: answered once the work waits
// with its ending unknown, the whole list without the work says nothing of
// it. The ending stays unknown, and "重发" reads again and finds the work
// the lost submit made, sending nothing twice.
TEST_F(PendingWorkTest, AListReadOutBeforeTheLostSubmitTellsNothingOfIt) {
  // The square's newest works, whole and empty, held while the work goes up.
  server.replyWhen(
      "SjIndex", "index", [](const LoopbackServer::Request& request) { return request.field("flagStyle") == "1"; },
      worksPage(Value::array()).heldUntil("square"));
  std::optional<HoldingReplies> holding(std::in_place);
  Value form = {{"flagStyle", "1"}, {"page", "1"}};
  SignedInAccount::addToken(form);
  bool answered = false;
  ServerCall::post("SjIndex", "index", form, IndicatorUse::Untouched,
                   [&answered](const ReplyEnvelope&) { answered = true; }, nullptr);
  ASSERT_TRUE(server.waitForRequests("SjIndex", "index", 1));

  answerPhoto(0, accepted(0, 100));
  afterTheSubmit(Reply::unanswered(), {Reply::status(500), ownWorks({"500"})});
  ASSERT_TRUE(sendAndTick(1));
  settle();
  ASSERT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
  ASSERT_TRUE(PendingWork::shared()->work()->endingUnknown);

  server.release("square");
  holding.reset();
  ASSERT_TRUE(RunLoopTesting::waitUntil([&answered] { return answered; }, kPatienceSeconds));
  settle();
  EXPECT_TRUE(PendingWork::shared()->work()->endingUnknown) << "the square's list was out before the submit was lost";
  retryTheFailure();
  settle();
  EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFinished);
  EXPECT_EQ(submits().size(), 1u) << "nothing submitted again";
}

}  // namespace

}  // namespace PendingWorkTests
