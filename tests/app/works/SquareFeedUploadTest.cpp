// The pending work in the square feed: the placeholder row of each work and
// its own upload state, and the retry of a failed upload (which work, which
// photos it sends, when it submits, and its failures). Works are published
// through the pending-work coordinator against the loopback server, as the
// compose screen hands them over.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/base/storage/DataBaseTool.h"
#include "app/base/storage/Path.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/UploadNotifications.h"
#include "app/publishing/UploadRequests.h"
#include "app/works/SquareImageCell.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "tests/app/works/SquareFeedTestSupport.h"
#include "tests/support/Patience.h"

namespace {

using Ids = std::vector<std::string>;

// Every test here starts with the square fixture, a JPEG photo policy, and empty reads of the
// user's own works scripted.
class SquareFeedUploadTest : public SquareFeedTest {
 protected:
  void SetUp() override {
    SquareFeedTest::SetUp();
    // Photos are encoded as JPEG at quality 0.9.
    PendingWork::shared()->setPolicy(
        {[](const std::shared_ptr<UIImage>& image) { return UIImageJPEGRepresentation(image, 0.9); }, 2.0, {}, {}});
    noOwnWorks();
  }

  // The pending list: one row per photo with its attachment id ("0" until
  // uploaded). With `asWork` the work's fields are stored too, as a run of
  // the app left them, so the coordinator finds it at its next start as a
  // work waiting for "重发".
  void pending(const std::vector<std::string>& attachIds, bool asWork = false) {
    // The image table must exist before any row is inserted.
    DataBaseTool::creatTable();
    const std::string folder = Path::imageDirectory() + "/tempImage";
    // The image folder is created first so the photo files can be written.
    ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath_withIntermediateDirectories(folder, true));
    for (std::size_t i = 0; i < attachIds.size(); ++i) {
      const std::string file = PendingWork::photoPath(i);
      // Each photo gets a small file at the coordinator's path for its index, so a retry finds
      // something to send.
      ASSERT_TRUE(AtomicFile::write(file, "\xFF\xD8\xFF"));
      auto photo = ImageObject::init();
      photo->img_url = file;
      photo->image_id = std::to_string(i);
      photo->attatch_id = attachIds[i];
      photo->content = "新作品";
      DataBaseTool::insertImage(*photo);
      // Rows start at "0"; an uploaded photo gets its id afterwards.
      if (attachIds[i] != "0") DataBaseTool::updateImage(*photo);
    }
    // Without `asWork`, only the image rows and files exist and no work file is written.
    if (!asWork) return;
    // photoCount is the number of rows, so {"41", "42"} stores 2.
    const Value fields = {{"content", "新作品"}, {"tags", "风景|"}, {"SQU", true}, {"photoCount", attachIds.size()}};
    ASSERT_TRUE(AtomicFile::write(PendingWork::workFilePath(), toJSON(fields)));
    // The shared coordinator is reset after the work file is written, so the work it picks up is
    // this one.
    PendingWork::resetForTesting();
  }

  // A work of `photos` grey photos handed over as the compose screen does,
  // stored and started.
  static void send(const std::string& content, std::size_t photos) {
    PendingWork::Work work;
    work.content = content;
    work.tags = "风景|";
    // A single 8 by 6 picture of mid-grey bytes (8 * 6 * 3 = 144 of them) is reused for every
    // photo.
    const auto picture = UIImage::imageWithPixels(8, 6, CGPixelFormat::RGB8, Bytes(8 * 6 * 3, 0x80));
    ASSERT_TRUE(PendingWork::shared()->send(work, std::vector<std::shared_ptr<UIImage>>(photos, picture)));
    // Running the loop until idle lets the send's queued main-loop work, such as the placeholder
    // row, happen before the test reads the feed.
    RunLoopTesting::runUntilIdle();
  }
  // The reply matches only the upload whose field named for photo `i`'s old_name holds that
  // photo's path. Each photo therefore gets its own answer, whatever order the uploads arrive in.
  void answerPhoto(std::size_t i, Reply reply) {
    server.replyWhen("SjSecUserCenter", "uploadImg",
                     UploadRequests::photoFieldName(static_cast<long long>(i), "old_name"), PendingWork::photoPath(i),
                     std::move(reply));
  }
  // For example, accepted(1, 101) answers with photo 1's path as old_name and attach_id "101"; a
  // later submit lists the ids in photo order, as in "100,101".
  static Reply accepted(std::size_t i, int id) {
    return success(Value::array({{{"old_name", PendingWork::photoPath(i)}, {"attach_id", std::to_string(id)}}}));
  }
  // The second idle run lets work started by the replies, such as status changes and row redraws,
  // finish as well.
  static void settle() {
    RunLoopTesting::runUntilIdle();
    waitForReplies();
    RunLoopTesting::runUntilIdle();
  }
  // Real time, without moving the clock: until `posts` requests are unanswered.
  static void waitUntilInFlight(std::size_t posts) {
    ASSERT_TRUE(RunLoopTesting::waitUntil([posts] { return HTTPRequestManager::postsInFlight() == posts; }, kPatienceSeconds));
    RunLoopTesting::runUntilIdle();
  }
  // One tick interval of clock time passes, and then everything the tick starts is settled; the
  // tests tick wherever they expect a submit.
  static void tick() {
    RunLoopTesting::advance(UploadRequests::kTickInterval);
    settle();
  }
  // Real time, the clock kept still, pumping the main loop alone: the
  // queues' idleness is not waited for while the server holds a photo.
  static void pumpUntil(const std::function<bool()>& done) {
    // Each pass runs the main loop once and sleeps 2 ms, and `done` is checked only after a pass.
    // So `pumpUntil` with an always-true predicate runs exactly one pass. The ASSERT returns from
    // this helper when the deadline passes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
    do {
      NSRunLoop::mainRunLoop().runOnce();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "still waiting";
    } while (!done());
  }

  // Row 0 of a section is expected to be the avatar cell; the result is null for any other kind.
  std::shared_ptr<UITableViewCellWithAvatarFollowButton> placeholderRow(const BaseSquareViewController& feed,
                                                                        long section = 0) {
    return std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(cell(feed, section, 0));
  }
  std::string stateShown(const BaseSquareViewController& feed, long section = 0) {
    const auto row = placeholderRow(feed, section);
    // "(no row)" lets a string expectation fail with a readable value instead of dereferencing
    // null.
    return row ? row->timeLabel()->text() : "(no row)";
  }
  bool retryShown(const BaseSquareViewController& feed, long section = 0) {
    const auto row = placeholderRow(feed, section);
    // A missing row counts as no retry shown.
    return row && !row->reUploadButton()->isHidden();
  }
  std::string textShown(const BaseSquareViewController& feed, long section) {
    // Row 3 of a section is the cell that holds the work's text.
    const auto row = std::dynamic_pointer_cast<UITableViewCellWithAdjustableHeightLabel>(cell(feed, section, 3));
    return row ? row->contentLabel()->text() : "(no row)";
  }
  // The toasts shown so far go, so the next ones read alone.
  static void letToastsFade() { RunLoopTesting::advance(Alert::kFadeDuration); }
  // A finger on the row's "重发", found by hit-testing.
  void tapRetry(const BaseSquareViewController& feed, long section = 0) {
    const auto row = placeholderRow(feed, section);
    ASSERT_TRUE(row);
    // The tap hit-tests, so a hidden or covered button fails here with the finger's error.
    ASSERT_TRUE(Finger::tap(row->reUploadButton())) << Finger::lastError();
  }
};

// Photo 0 is held and will be accepted, while photo 1 is held and will be refused. The test then
// follows the placeholder through sending, failure, a retry of the missing photo alone, success,
// and the pull-down that finally drops it.
TEST_F(SquareFeedUploadTest, ThePlaceholderFollowsTheUploadUntilTheNextPullDown) {
  server.reply("SjIndex", "index", success(feedPage(works(1, 10), 1)));
  const auto feed = showFeed();
  answerPhoto(0, accepted(0, 100).heldUntil("photo"));
  answerPhoto(1, refusal("图片太大").heldUntil("refusal"));

  send("新作品", 2);
  // The ten works of the page plus the placeholder make 11 entries.
  ASSERT_EQ(listed(*feed).size(), 11u);
  EXPECT_EQ(listed(*feed).front(), "pending");
  EXPECT_EQ(stateShown(*feed), "发送中...");
  EXPECT_FALSE(retryShown(*feed));
  EXPECT_EQ(placeholderRow(*feed)->nickNameLabel()->text(), kUserName);
  EXPECT_EQ(textShown(*feed, 0), "新作品");
  EXPECT_EQ(feed->uploadStatus(), UploadStatusUploading);

  // The photos are still held, so nothing waits for every reply here.
  ASSERT_TRUE(Refresh::pullDown(*feed->tableView()));
  RunLoopTesting::runUntilIdle();
  // The single index request is the first page that `showFeed` loaded.
  EXPECT_EQ(server.requests("SjIndex", "index").size(), 1u) << "no reload while the work uploads";

  server.release("refusal");
  // Once the refusal lands, only the held photo 0 is still in flight.
  waitUntilInFlight(1);
  EXPECT_EQ(stateShown(*feed), "发送失败!");
  EXPECT_TRUE(retryShown(*feed));
  ASSERT_TRUE(feed->reuploadParameter().has_value());
  EXPECT_EQ(feed->reuploadParameter()->value("content", ""), "新作品");

  // Photo 0 is accepted before the retry, so the retry has only photo 1 left to send.
  server.release("photo");
  settle();
  answerPhoto(1, accepted(1, 101));
  server.reply("SjSecUserCenter", "submitPost", success(Value::object()));
  letToastsFade();
  tapRetry(*feed);
  EXPECT_EQ(stateShown(*feed), "发送中...") << "the row shows the retry at once";
  EXPECT_FALSE(retryShown(*feed));
  settle();
  EXPECT_EQ(listed(*feed).size(), 11u) << "a retry adds no second placeholder";
  tick();
  // The submit lists both ids in photo order: the 100 from the first upload and the 101 from the
  // retry.
  EXPECT_EQ(lastFields("SjSecUserCenter", "submitPost").at("attach_ids"), "100,101");
  EXPECT_EQ(stateShown(*feed), "发送成功!");
  EXPECT_EQ(posted(BaseSquareViewController::kUploadFinishNotification).size(), 1u);

  // A fresh first page of three works replaces the whole list, including the published
  // placeholder, and clears the retry parameter.
  server.reply("SjIndex", "index", success(feedPage(works(1, 3), 1)));
  pullDown(*feed->tableView());
  EXPECT_EQ(listed(*feed), (Ids{"1", "2", "3"}));
  EXPECT_FALSE(feed->reuploadParameter().has_value());
}

// A feed made while its account's work still uploads (a sign-in, or a
// launch, while the work runs; or a segment whose view loaded before the
// upload began and was never shown) loads its first page like any other,
// the work's row on top, and follows the upload from there; only then does
// a pull-down under the running upload leave the list as it is.
struct FirstLoadCase {
  const char* name;
  // The feed's view loaded before the send, so the upload's start reached
  // a list that never loaded.
  bool loadedBeforeTheSend;
  // With 0 works the expected list is the placeholder alone.
  int worksOnThePage;
};

const FirstLoadCase kFirstLoads[] = {
    {"MadeWhileTheWorkUploads", false, 3},
    {"AnEmptyPage", false, 0},
    {"LoadedButNotShownWhenTheUploadBegan", true, 2},
};

// Lets gtest print each case by its name.
void PrintTo(const FirstLoadCase& c, std::ostream* out) { *out << c.name; }

class SquareFeedFirstLoadTest : public SquareFeedUploadTest, public ::testing::WithParamInterface<FirstLoadCase> {};

// Photo 0 is accepted at once and photo 1's refusal is held, so the upload is still running when
// the feed appears.
TEST_P(SquareFeedFirstLoadTest, LoadsItsFeedWithTheRunningWorkOnTopAndFollowsIt) {
  const FirstLoadCase& c = GetParam();
  server.reply("SjIndex", "index", success(feedPage(works(1, c.worksOnThePage), 1)));
  answerPhoto(0, accepted(0, 100));
  answerPhoto(1, refusal("图片太大").heldUntil("refusal"));
  std::shared_ptr<SquareFeedUnderTest> early;
  // The early feed loads its view but is never shown until `presentFeed` pushes it.
  if (c.loadedBeforeTheSend) {
    early = std::make_shared<SquareFeedUnderTest>();
    early->view();
  }
  send("新作品", 2);
  // Only the held photo 1 remains in flight, which proves photo 0 already came back.
  waitUntilInFlight(1);
  ASSERT_EQ(PendingWork::shared()->status(), UploadStatusUploading);

  // `presentFeed` with `pumpUntil` only pumps the main loop, because waiting for every reply would
  // wait on the held photo.
  const auto feed = presentFeed(early);
  // The wait is done when the feed has finished its load and the held photo is the only request in
  // flight.
  pumpUntil([&feed] { return feed->squFinish() && HTTPRequestManager::postsInFlight() == 1; });
  ASSERT_EQ(server.requests("SjIndex", "index").size(), 1u) << "the feed asks for its first page";
  Ids expected{"pending"};
  // For example, with 3 works the expected list is {"pending", "1", "2", "3"}.
  for (int i = 1; i <= c.worksOnThePage; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(listed(*feed), expected);
  EXPECT_EQ(stateShown(*feed), "发送中...");
  EXPECT_FALSE(retryShown(*feed));
  EXPECT_EQ(textShown(*feed, 0), "新作品");
  EXPECT_TRUE(feed->view()->isUserInteractionEnabled());

  // Now that it shows its feed, a pull-down under the upload reloads nothing.
  ASSERT_TRUE(Refresh::pullDown(*feed->tableView()));
  // An always-true predicate pumps the main loop exactly once, enough for a reload request to go
  // out if the pull-down started one.
  pumpUntil([] { return true; });
  EXPECT_EQ(server.requests("SjIndex", "index").size(), 1u);

  server.release("refusal");
  // Zero in flight means the refusal has come back and nothing else was asked.
  waitUntilInFlight(0);
  EXPECT_EQ(stateShown(*feed), "发送失败!");
  EXPECT_TRUE(retryShown(*feed));
  EXPECT_EQ(listed(*feed), expected) << "one row for the work";

  answerPhoto(1, accepted(1, 101));
  server.reply("SjSecUserCenter", "submitPost", success(Value::object()));
  letToastsFade();
  tapRetry(*feed);
  settle();
  tick();
  EXPECT_EQ(stateShown(*feed), "发送成功!");
  const auto submits = server.requests("SjSecUserCenter", "submitPost");
  ASSERT_EQ(submits.size(), 1u) << "published once";
  EXPECT_EQ(submits.front().field("attach_ids"), "100,101");
  EXPECT_EQ(listed(*feed), expected);
}

// Each instance is named after its case's `name`.
INSTANTIATE_TEST_SUITE_P(Feeds, SquareFeedFirstLoadTest, ::testing::ValuesIn(kFirstLoads),
                         [](const ::testing::TestParamInfo<FirstLoadCase>& info) { return std::string(info.param.name); });

// The photo files go with the pending work once it is published; the row
// still shows "发送成功!" with its cover until the next first page.
TEST_F(SquareFeedUploadTest, ThePublishedPlaceholderKeepsItsCoverAfterItsFilesAreGone) {
  server.reply("SjIndex", "index", success(feedPage(works(1, 3), 1)));
  const auto feed = showFeed();
  answerPhoto(0, accepted(0, 100));
  server.reply("SjSecUserCenter", "submitPost", success(Value::object()));
  send("新作品", 1);
  settle();
  const auto cover = [&] {
    // Row 1 of the placeholder's section is the image cell; the cover is null when the row or its
    // image view is missing.
    const auto row = std::dynamic_pointer_cast<SquareImageCell>(cell(*feed, 0, 1));
    return row && row->sdImageView() ? row->sdImageView()->image() : nullptr;
  };
  ASSERT_TRUE(cover());

  tick();
  ASSERT_EQ(stateShown(*feed), "发送成功!");
  // Publishing removed the photo folder, so the cover can no longer come from those files.
  ASSERT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::photoFolder()));
  EXPECT_TRUE(cover()) << "the cover stays while the row shows the published work";
  // Scrolling 2000 points down and back, with a layout each time, takes the row out of view and
  // back in.
  feed->tableView()->setContentOffset(CGPointMake(0, 2000));
  feed->tableView()->layoutIfNeeded();
  feed->tableView()->setContentOffset(CGPointMake(0, 0));
  feed->tableView()->layoutIfNeeded();
  EXPECT_TRUE(cover()) << "nor after the row was scrolled away and back";
}

TEST_F(SquareFeedUploadTest, TheSavedNameIsShownInsteadOfTheStoredOne) {
  // A name written to "savedName.txt" in the data folder is expected on the placeholder instead of
  // `kUserName`.
  ASSERT_TRUE(AtomicFile::write(Path::dataDirectory() + "/savedName.txt", "New"));
  server.reply("SjIndex", "index", success(feedPage(works(1, 2), 1)));
  const auto feed = showFeed();
  answerPhoto(0, accepted(0, 100).heldUntil("photo"));
  send("新作品", 1);
  EXPECT_EQ(placeholderRow(*feed)->nickNameLabel()->text(), "New");
  server.release("photo");
}

// A list shortened by a deletion since its load still shows a new work on
// top, and its 重发 when it fails.
TEST_F(SquareFeedUploadTest, ANewWorkIsOnTopAfterADeletionShortenedTheList) {
  server.reply("SjIndex", "index", success(feedPage(works(1, 3), 1)));
  const auto feed = showFeed();
  // Deleting work "2" shortens the list from "1", "2", "3" to "1", "3" before the upload starts.
  NSNotificationCenter::defaultCenter().postNotificationName(DeleteItem::kDeleteSucceededNotification, "2");
  answerPhoto(0, refusal("图片太大"));
  send("新作品", 1);
  settle();
  EXPECT_EQ(listed(*feed), (Ids{"pending", "1", "3"}));
  EXPECT_EQ(stateShown(*feed), "发送失败!");
  EXPECT_TRUE(retryShown(*feed, 0));
  letToastsFade();
  answerPhoto(0, accepted(0, 100));
  server.reply("SjSecUserCenter", "submitPost", success(Value::object()));
  tapRetry(*feed, 0);
  settle();
  tick();
  EXPECT_EQ(stateShown(*feed), "发送成功!");
  EXPECT_EQ(server.requests("SjSecUserCenter", "submitPost").size(), 1u);
}

// Published, then a second work fails: each placeholder keeps its own work's
// state and text, and "重发" retries the failed work alone.
TEST_F(SquareFeedUploadTest, EachPlaceholderShowsItsOwnWorkAndRetriesOnlyThatWork) {
  server.reply("SjIndex", "index", success(feedPage(works(1, 2), 1)));
  const auto feed = showFeed();
  answerPhoto(0, accepted(0, 100));
  server.reply("SjSecUserCenter", "submitPost", success(Value::object()));
  send("#风光# 第一个", 1);
  settle();
  tick();
  ASSERT_EQ(stateShown(*feed), "发送成功!");

  answerPhoto(0, refusal("图片太大"));
  answerPhoto(1, accepted(1, 201));
  send("#风光# 第二个", 2);
  settle();
  ASSERT_EQ(listed(*feed), (Ids{"pending", "pending", "1", "2"})) << "the new work on top of the published one";
  EXPECT_EQ(textShown(*feed, 0), "#风光# 第二个");
  EXPECT_EQ(stateShown(*feed, 0), "发送失败!");
  EXPECT_TRUE(retryShown(*feed, 0));
  EXPECT_EQ(textShown(*feed, 1), "#风光# 第一个");
  EXPECT_EQ(stateShown(*feed, 1), "发送成功!") << "a published work never shows another work's failure";
  EXPECT_FALSE(retryShown(*feed, 1));
  letToastsFade();
  const auto published = placeholderRow(*feed, 1);
  // Tapping the published row's retry button fails because it is hidden.
  EXPECT_FALSE(Finger::tap(published->reUploadButton())) << "nothing to retry on the published work";

  answerPhoto(0, accepted(0, 300));
  server.reply("SjSecUserCenter", "submitPost", success(Value::object()));
  // The count before the retry lets the check below count only the retry's uploads.
  const auto photosBefore = server.requests("SjSecUserCenter", "uploadImg").size();
  tapRetry(*feed, 0);
  EXPECT_EQ(stateShown(*feed, 0), "发送中...");
  EXPECT_EQ(stateShown(*feed, 1), "发送成功!");
  settle();
  tick();
  const auto photos = server.requests("SjSecUserCenter", "uploadImg");
  ASSERT_EQ(photos.size(), photosBefore + 1) << "only the failed photo of the second work";
  EXPECT_EQ(photos.back().field("content"), "#风光# 第二个");
  const auto submits = server.requests("SjSecUserCenter", "submitPost");
  ASSERT_EQ(submits.size(), 2u) << "the first work is not sent again";
  EXPECT_EQ(submits[0].field("content"), "#风光# 第一个");
  EXPECT_EQ(submits[1].field("content"), "#风光# 第二个");
  EXPECT_EQ(submits[1].field("attach_ids"), "300,201");
  EXPECT_EQ(stateShown(*feed, 0), "发送成功!");
  EXPECT_EQ(stateShown(*feed, 1), "发送成功!");
  EXPECT_EQ(listed(*feed), (Ids{"pending", "pending", "1", "2"}));
}

// Both stored photos already carry ids, 41 and 42, so the retry uploads nothing and only submits
// after the clock moves 2.0.
TEST_F(SquareFeedUploadTest, AWorkLeftFromTheLastRunShowsOnTopAsFailedAndRetrySubmitsItAtTheFirstTick) {
  pending({"41", "42"}, true);
  server.reply("SjIndex", "index", success(feedPage(works(1, 2), 1)));
  server.reply("SjSecUserCenter", "submitPost", success(Value::object()));
  const auto feed = showFeed();
  EXPECT_EQ(listed(*feed), (Ids{"pending", "1", "2"}));
  EXPECT_EQ(placeholderRow(*feed)->timeLabel()->text(), "发送失败!");
  ASSERT_FALSE(placeholderRow(*feed)->reUploadButton()->isHidden());

  ASSERT_TRUE(Finger::tap(placeholderRow(*feed)->reUploadButton()));
  // The status switches to uploading as soon as the tap lands.
  EXPECT_EQ(feed->uploadStatus(), UploadStatusUploading);
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(listed(*feed), (Ids{"pending", "1", "2"})) << "the retry's start adds no second placeholder";
  EXPECT_TRUE(server.requests("SjSecUserCenter", "uploadImg").empty());
  RunLoopTesting::advance(2.0);
  waitForReplies();
  const auto submitted = lastFields("SjSecUserCenter", "submitPost");
  EXPECT_EQ(submitted.at("attach_ids"), "41,42");
  EXPECT_EQ(submitted.at("tags"), "风景|");
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(feed->uploadStatus(), UploadStatusFinished);
  EXPECT_EQ(placeholderRow(*feed)->timeLabel()->text(), "发送成功!");
  EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFinished);
}

TEST_F(SquareFeedUploadTest, AFailedWorkStaysOnTopAcrossAPullDown) {
  // A single unsent photo, stored as a work, shows as failed before the pull-down.
  pending({"0"}, true);
  server.reply("SjIndex", "index", success(feedPage(works(1, 2), 1)));
  const auto feed = showFeed();
  server.reply("SjIndex", "index", success(feedPage(works(3, 2), 1)));
  pullDown(*feed->tableView());
  EXPECT_EQ(listed(*feed), (Ids{"pending", "3", "4"})) << "the work is not stranded by a reload";
  EXPECT_FALSE(placeholderRow(*feed)->reUploadButton()->isHidden());
}

TEST_F(SquareFeedUploadTest, RetrySendsOnlyUnsentPhotosUnderTheirPlaceAndWaitsForThemAll) {
  // Photos 0 and 2 have no ids yet, while photo 1 keeps 51. Each upload is answered by matching
  // the extension field of its own index, and the submit keeps 51 between the new 60 and 62.
  pending({"0", "51", "0"}, true);
  server.reply("SjIndex", "index", success(feedPage(works(1, 2), 1)));
  server.replyWhen("SjSecUserCenter", "uploadImg", "photos[0][file_extention]", ".jpg",
                   success(Value::array({{{"old_name", PendingWork::photoPath(0)}, {"attach_id", "60"}}})));
  server.replyWhen("SjSecUserCenter", "uploadImg", "photos[2][file_extention]", ".jpg",
                   success(Value::array({{{"old_name", PendingWork::photoPath(2)}, {"attach_id", "62"}}})));
  server.reply("SjSecUserCenter", "submitPost", success(Value::object()));
  const auto feed = showFeed();

  tapRetry(*feed);
  RunLoopTesting::runUntilIdle();
  ASSERT_TRUE(server.waitForRequests("SjSecUserCenter", "uploadImg", 2));
  waitForReplies();
  const auto photos = server.requests("SjSecUserCenter", "uploadImg");
  ASSERT_EQ(photos.size(), 2u);
  for (const auto& request : photos) {
    EXPECT_EQ(request.field("type"), "squ") << "the work's fields go with each photo";
    EXPECT_EQ(request.field("tags"), "风景|");
  }
  // The two uploads may arrive in either order, so each photo's field is looked for in both
  // requests.
  EXPECT_TRUE(photos[0].hasField("photos[0][file_code]") || photos[1].hasField("photos[0][file_code]"));
  EXPECT_TRUE(photos[0].hasField("photos[2][file_code]") || photos[1].hasField("photos[2][file_code]"));

  RunLoopTesting::advance(2.0);
  waitForReplies();
  EXPECT_EQ(lastFields("SjSecUserCenter", "submitPost").at("attach_ids"), "60,51,62");
}

TEST_F(SquareFeedUploadTest, ARefusedRetryPhotoFailsTheRetryOnceAndKeepsEveryRow) {
  // Every upload is refused by default, so both unsent photos, 0 and 2, fail.
  pending({"0", "71", "0"}, true);
  server.reply("SjIndex", "index", success(feedPage(works(1, 2), 1)));
  server.replyByDefault("SjSecUserCenter", "uploadImg", refusal("图片太大"));
  const auto feed = showFeed();

  tapRetry(*feed);
  RunLoopTesting::runUntilIdle();
  ASSERT_TRUE(server.waitForRequests("SjSecUserCenter", "uploadImg", 2));
  waitForReplies();
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(posted(ZavoUploadDidFailNotification).size(), 1u) << "one tap, one failure";
  ASSERT_FALSE(toastTexts(window).empty());
  EXPECT_EQ(toastTexts(window).back(), "图片太大");
  // Four more seconds of clock time show that no submit follows the failure later.
  RunLoopTesting::advance(4.0);
  waitForReplies();
  EXPECT_TRUE(server.requests("SjSecUserCenter", "submitPost").empty());
  EXPECT_EQ(feed->uploadStatus(), UploadStatusFailed);
  // All three rows remain: the two refused photos and the one with id 71.
  const auto rows = DataBaseTool::getAllImage().value_or(std::vector<std::shared_ptr<ImageObject>>{});
  EXPECT_EQ(rows.size(), 3u) << "the accepted photo keeps its row and id for the next retry";
}

TEST_F(SquareFeedUploadTest, ANewWorkThatReplacedAFailedOneTakesItsPlaceholder) {
  // Every upload is dropped, so the first work fails without any reply.
  server.replyByDefault("SjSecUserCenter", "uploadImg", LoopbackServer::Reply::dropped());
  server.reply("SjIndex", "index", success(feedPage(works(1, 2), 1)));
  const auto feed = showFeed();
  const auto picture = UIImage::imageWithPixels(4, 4, CGPixelFormat::RGB8, Bytes(4 * 4 * 3, 0x80));
  // Unlike the fixture's `send`, this one sets no tags, uses a 4 by 4 picture, and waits for
  // replies so the failure is shown before the next step.
  const auto send = [&](const std::string& content, std::size_t photos) {
    PendingWork::Work work;
    work.content = content;
    ASSERT_TRUE(PendingWork::shared()->send(work, std::vector<std::shared_ptr<UIImage>>(photos, picture)));
    RunLoopTesting::runUntilIdle();
    waitForReplies();
    RunLoopTesting::runUntilIdle();
  };
  send("#风光# 第一个", 3);
  ASSERT_EQ(placeholderRow(*feed)->timeLabel()->text(), "发送失败!");

  // The user chose to replace the failed work with a new one.
  send("#风光# 第二个", 1);
  EXPECT_EQ(listed(*feed), (Ids{"pending", "1", "2"})) << "one placeholder";
  const auto placeholder = SquareListItems::work(feed->groupListArray().front());
  ASSERT_TRUE(placeholder && placeholder->source);
  // The placeholder's photos come from the replacing work, so it holds 1 photo and not the old
  // work's 3.
  EXPECT_EQ(placeholder->source->imageArray.size(), 1u) << "the new work's photo, not the three of the old one";
  const auto text = std::dynamic_pointer_cast<UITableViewCellWithAdjustableHeightLabel>(cell(*feed, 0, 3));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->contentLabel()->text(), "#风光# 第二个");
}

}  // namespace
