// Publishing a work from the compose screen: the pending photo files and
// rows, the start notification and one uploadImg request per photo, the
// submit after the 2-second tick once all photos are in, the failures of a
// refused photo, a lost network and a refused submit with what each toast
// says, and what each way a pending work ends leaves of its photo files.

#include <gtest/gtest.h>

#include "app/base/storage/DataBaseTool.h"
#include "app/base/storage/Path.h"
#include "app/base/util/Alert.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/publishing/InnerTopicCollectionViewCell.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/TopicCollectionView.h"
#include "app/publishing/UploadNotifications.h"
#include "app/publishing/UploadRequests.h"
#include "app/publishing/picker/ShowBigViewController.h"
#include "app/frame/views/DigButton.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UINavigationController.h"
#include "tests/app/publishing/ComposeTestSupport.h"
#include "tests/support/Patience.h"

namespace {

using Reply = LoopbackServer::Reply;

// Photo i of a pending work is stored as a JPEG at this path. uploadImg requests carry the path in
// their old_name field, which is how answerPhoto tells photos apart.
std::string photoPath(std::size_t i) { return Path::imageDirectory() + "/tempImage/photos[" + std::to_string(i) + "].jpg"; }

// Copies a request's fields into a JSON object, so tests can use value() with a default and
// contains().
Value formOf(const LoopbackServer::Request& request) {
  Value form = Value::object();
  for (const auto& [key, value] : request.fields) form[key] = value;
  return form;
}

// Attachment ids of the stored image rows, in the order getAllImage returns them. A row with no id
// shows as "?"; the tests see "0" for photos that were never accepted.
std::vector<std::string> attachIds() {
  std::vector<std::string> ids;
  for (const auto& row : DataBaseTool::getAllImage().value_or(std::vector<std::shared_ptr<ImageObject>>{})) {
    ids.push_back(row->attatch_id.value_or("?"));
  }
  return ids;
}

class WorkUploadTest : public ComposeTest {
 protected:
  // Photo i is answered with attachment id 100 + i (or refused, or held).
  void answerPhoto(std::size_t i, Reply reply) {
    // Registers a reply only for the uploadImg request whose old_name field equals photoPath(i).
    // This holds even though all the photos of a work go out together.
    server.replyWhen("SjSecUserCenter", "uploadImg", UploadRequests::photoFieldName(static_cast<long long>(i), "old_name"),
                     photoPath(i), std::move(reply));
  }
  // An acceptance that echoes the photo's path with attachment id 100 + i; photo 2, for example,
  // gets "102".
  static Reply accepted(std::size_t i) {
    return Reply::json({{"status", 1},
                        {"data", Value::array({{{"old_name", photoPath(i)}, {"attach_id", std::to_string(100 + i)}}})}});
  }
  // A square work of `photos` photos with the tags "#人像#" and "#风景#" chosen on the board.
  void composeWork(std::size_t photos, bool square = true) {
    // Opens the compose screen, for the square or for activity "88". It then picks the photos,
    // opens the tag board with the "#" tool, turns on its first two tags and types the text. The
    // work's content becomes "#人像# #风景# 看海", as the failure test shows.
    present(PublishViewController::initForPublishSquOrNot_actID(square, square ? std::nullopt
                                                                                : std::optional<std::string>("88")));
    pick(photos);
    tapTool("#");
    for (const NSInteger item : {0, 1}) {
      const auto cell = std::dynamic_pointer_cast<InnerTopicCollectionViewCell>(
          compose->topicView()->topicCollectionView()->cellForItemAtIndexPath(
              NSIndexPath::indexPathForItem_inSection(item, 0)));
      ASSERT_TRUE(cell);
      ASSERT_TRUE(Finger::tap(cell->topicButton())) << Finger::lastError();
    }
    type("看海");
  }
  // Sends, advances half a second so that the photo uploads start, then waits for every reply to
  // arrive.
  void sendAndSettle() {
    tapSend();
    RunLoopTesting::advance(0.5);
    waitForReplies();
  }
};

TEST_F(WorkUploadTest, AThreePhotoWorkIsStoredUploadedPhotoByPhotoAndSubmittedOnTheNextTick) {
  // All three photos are answered and the submit is accepted, so nothing in this test fails.
  for (std::size_t i = 0; i < 3; ++i) answerPhoto(i, accepted(i));
  server.reply("SjSecUserCenter", "submitPost", Value{{"status", 1}});
  composeWork(3);
  // Taken before sending, because the screen closes as soon as it sends.
  const auto cover = compose->imageArray().front();
  sendAndSettle();

  EXPECT_FALSE(root->presentedViewController()) << "the screen closes at once";
  EXPECT_EQ(posted("gotosquar").size(), 1u);
  const auto started = posted(ZavoUploadDidStartNotification);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].sender, cover) << "the start carries the cover";

  // One uploadImg request per photo, each also carrying the whole work's text fields.
  const auto photos = server.requests("SjSecUserCenter", "uploadImg");
  ASSERT_EQ(photos.size(), 3u);
  for (std::size_t i = 0; i < photos.size(); ++i) {
    SCOPED_TRACE(i);
    // The photos go out together, so they may arrive in any order: find the
    // request that carries photo i.
    const std::string code = UploadRequests::photoFieldName(static_cast<long long>(i), "file_code");
    Value form = Value::object();
    for (const auto& photo : photos) {
      if (formOf(photo).contains(code)) form = formOf(photo);
    }
    const auto stored = NSFileManager::defaultManager()->contentsAtPath(photoPath(i));
    ASSERT_TRUE(stored) << "the JPEG file of photo " << i;
    EXPECT_EQ(form.value(UploadRequests::photoFieldName(static_cast<long long>(i), "file_code"), ""),
              Base64::encode(*stored));
    EXPECT_EQ(form.value(UploadRequests::photoFieldName(static_cast<long long>(i), "file_extention"), ""), ".jpg");
    EXPECT_EQ(form.value("access_token", ""), "token-abc");
    EXPECT_EQ(form.value("content", ""), compose->textView()->text());
    EXPECT_EQ(form.value("title", "?"), "");
    // Tags go out without their "#", each followed by "|".
    EXPECT_EQ(form.value("tags", ""), "人像|风景|");
  }
  // Each accepted photo's row gets its id in photo order, even before the submit.
  EXPECT_EQ(attachIds(), (std::vector<std::string>{"100", "101", "102"}));
  // The submit waits for the next tick even though every photo is already in.
  EXPECT_TRUE(server.requests("SjSecUserCenter", "submitPost").empty()) << "nothing before the tick";

  RunLoopTesting::advance(UploadRequests::kTickInterval);
  waitForReplies();
  const auto submits = server.requests("SjSecUserCenter", "submitPost");
  ASSERT_EQ(submits.size(), 1u);
  const Value submit = formOf(submits[0]);
  // One tick later the submit carries the ids joined by commas, in photo order, with type "squ"
  // and no actID.
  EXPECT_EQ(submit.value("attach_ids", ""), "100,101,102");
  EXPECT_EQ(submit.value("tags", ""), "人像|风景|");
  EXPECT_EQ(submit.value("type", ""), "squ");
  EXPECT_FALSE(submit.contains("actID"));
  const auto finished = posted(ZavoUploadDidFinishNotification);
  ASSERT_EQ(finished.size(), 1u);
  // The finish notification carries the exact form that was submitted.
  EXPECT_EQ(finished[0].object, submit);
  EXPECT_TRUE(posted(ZavoUploadDidFailNotification).empty());

  // Two more ticks bring no second submit, so the tick ends with the successful submit.
  RunLoopTesting::advance(UploadRequests::kTickInterval * 2);
  waitForReplies();
  EXPECT_EQ(server.requests("SjSecUserCenter", "submitPost").size(), 1u) << "the tick stopped";
}

TEST_F(WorkUploadTest, AnActivityWorkIsPostedIntoItsActivity) {
  // An activity work goes to SjActivity/postAct instead of submitPost, with type "activity" and
  // the activity's id.
  answerPhoto(0, accepted(0));
  server.reply("SjActivity", "postAct", Value{{"status", 1}});
  composeWork(1, false);
  sendAndSettle();
  RunLoopTesting::advance(UploadRequests::kTickInterval);
  waitForReplies();
  const auto posts = server.requests("SjActivity", "postAct");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(formOf(posts[0]).value("type", ""), "activity");
  EXPECT_EQ(formOf(posts[0]).value("actID", ""), "88");
  EXPECT_EQ(posted(ZavoUploadDidFinishNotification).size(), 1u);
}

TEST_F(WorkUploadTest, ARefusedPhotoFailsTheWorkAndKeepsTheRowsAlreadyAccepted) {
  answerPhoto(0, accepted(0));
  // Photo 1's refusal is held until "second" is released and photo 2's acceptance until "third",
  // so the test decides the order: photo 0, then the refusal, then the late acceptance.
  answerPhoto(1, Reply::json({{"status", 0}, {"error_info", "图片太大"}}).heldUntil("second"));
  answerPhoto(2, accepted(2).heldUntil("third"));
  composeWork(3);
  tapSend();
  ASSERT_TRUE(server.waitForRequests("SjSecUserCenter", "uploadImg", 3));
  // Photo 0's reply has arrived and two uploads are still open. Releasing "second" leaves one
  // open, so the failure happens while photo 2 is still on its way.
  RunLoopTesting::waitUntil([] { return HTTPRequestManager::postsInFlight() == 2; }, kPatienceSeconds);
  RunLoopTesting::runUntilIdle();
  server.release("second");
  RunLoopTesting::waitUntil([] { return HTTPRequestManager::postsInFlight() == 1; }, kPatienceSeconds);
  RunLoopTesting::runUntilIdle();

  EXPECT_EQ(toasts(), std::vector<std::string>{"图片太大"});
  const auto failed = posted(ZavoUploadDidFailNotification);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].object, (Value{{"access_token", "token-abc"}, {"content", "#人像# #风景# 看海"}, {"title", ""},
                                     {"tags", "人像|风景|"}, {"type", "squ"}}))
      << "the failure keeps the tags for the retry";
  // A photo with no accepted attachment shows "0"; the accepted first photo keeps "100".
  EXPECT_EQ(attachIds(), (std::vector<std::string>{"100", "0", "0"})) << "the accepted first photo's row stays";

  server.release("third");
  waitForReplies();
  // A photo accepted after the work failed still has its id stored in the row.
  EXPECT_EQ(attachIds(), (std::vector<std::string>{"100", "0", "102"})) << "a later acceptance is still recorded";
  RunLoopTesting::advance(UploadRequests::kTickInterval * 3);
  waitForReplies();
  // Three ticks later nothing was submitted: once a work has failed, the tick does not send it.
  EXPECT_TRUE(server.requests("SjSecUserCenter", "submitPost").empty()) << "a failed work is never submitted";
}

TEST_F(WorkUploadTest, WithoutNetworkTheWorkFailsOnceAndTheRowsStay) {
  // Every photo's connection drops. Two photos fail, but the user sees one toast and one fail
  // notification.
  server.replyByDefault("SjSecUserCenter", "uploadImg", Reply::dropped());
  composeWork(2);
  sendAndSettle();
  EXPECT_EQ(toasts(), (std::vector<std::string>{"网络连接失败!"})) << "one send, one failure";
  EXPECT_EQ(posted(ZavoUploadDidFailNotification).size(), 1u);
  EXPECT_EQ(attachIds(), (std::vector<std::string>{"0", "0"}));
  RunLoopTesting::advance(UploadRequests::kTickInterval * 3);
  waitForReplies();
  EXPECT_TRUE(server.requests("SjSecUserCenter", "submitPost").empty());
}

// The submit form, with attach_ids "100", goes out in the fail notification. The photo row stays
// as it was.
TEST_F(WorkUploadTest, ARefusedSubmitFailsWithItsFormAndKeepsTheRows) {
  answerPhoto(0, accepted(0));
  server.reply("SjSecUserCenter", "submitPost", Value{{"status", 0}, {"error_info", "内容违规"}});
  composeWork(1);
  sendAndSettle();
  RunLoopTesting::advance(UploadRequests::kTickInterval);
  waitForReplies();
  EXPECT_EQ(toasts(), std::vector<std::string>{"内容违规"});
  const auto failed = posted(ZavoUploadDidFailNotification);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].object.value("attach_ids", ""), "100") << "the submit form, ready for the retry";
  EXPECT_EQ(attachIds(), std::vector<std::string>{"100"});
}

// The server answered: whatever it did not say, it was not the network.
TEST_F(WorkUploadTest, ASubmitRefusedWithoutATextSaysTheWorkFailedNotTheNetwork) {
  // A refusal whose error_info is null gives the generic work-failed toast, not the network one.
  answerPhoto(0, accepted(0));
  server.reply("SjSecUserCenter", "submitPost", Value{{"status", 0}, {"error_info", nullptr}});
  composeWork(1);
  sendAndSettle();
  RunLoopTesting::advance(UploadRequests::kTickInterval);
  waitForReplies();
  EXPECT_EQ(toasts(), std::vector<std::string>{"作品发送失败"});
  EXPECT_EQ(posted(ZavoUploadDidFailNotification).size(), 1u);
  EXPECT_EQ(attachIds(), std::vector<std::string>{"100"});
}

TEST_F(WorkUploadTest, APendingPhotoWhoseFileIsGoneFailsTheRetryInsteadOfTickingForever) {
  // First fails the work for want of a network, then deletes photo 1's file. The retry, started by
  // the work's id, must fail with kUnreadablePhotoToast instead of waiting for a photo that can
  // never upload.
  server.replyByDefault("SjSecUserCenter", "uploadImg", Reply::dropped());
  composeWork(2);
  sendAndSettle();
  ASSERT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
  ASSERT_TRUE(NSFileManager::defaultManager()->removeItemAtPath(photoPath(1)));
  // The readable photo goes through this time, so the missing one is the
  // retry's only failure (a dropped reply could otherwise beat it to the toast).
  answerPhoto(0, accepted(0));
  ASSERT_TRUE(PendingWork::shared()->retry(PendingWork::shared()->snapshot()->workId));
  RunLoopTesting::advance(0.5);
  waitForReplies();
  EXPECT_EQ(toasts().back(), PendingWork::kUnreadablePhotoToast);
  // Two fail notifications, one for the first send and one for the retry. Three uploadImg
  // requests: two from the first send and photo 0 again on the retry.
  EXPECT_EQ(posted(ZavoUploadDidFailNotification).size(), 2u);
  EXPECT_EQ(server.requests("SjSecUserCenter", "uploadImg").size(), 3u) << "the readable photo still goes";
  RunLoopTesting::advance(UploadRequests::kTickInterval * 2);
  waitForReplies();
  EXPECT_TRUE(server.requests("SjSecUserCenter", "submitPost").empty());
}

// Three one-photo picks, 8, 16 and 24 pixels wide, make each photo recognisable after decoding.
// Tapping the first thumbnail opens the preview screen.
TEST_F(WorkUploadTest, ThePhotoDeletedInThePreviewIsTheOneLeftOut) {
  for (std::size_t i = 0; i < 2; ++i) answerPhoto(i, accepted(i));
  server.reply("SjSecUserCenter", "submitPost", Value{{"status", 1}});
  present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
  // Three photos told apart by their size.
  for (const std::size_t side : {8, 16, 24}) pick(1, side);
  type("#海边# 三张");
  const auto cell = compose->imageCollectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(Finger::tap(cell)) << Finger::lastError();
  RunLoopTesting::advance(1);
  const auto preview = std::dynamic_pointer_cast<ShowBigViewController>(compose->navigationController()->topViewController());
  ASSERT_TRUE(preview);
  // Exactly one page over, let go still: the 16-pixel photo is on screen.
  const auto pages = preview->scrollerview();
  // Dragging exactly one page width to zero offset shows the second photo. rightbtn then deletes
  // it after the confirmation, and btnOK goes back to compose.
  ASSERT_TRUE(pages->drag(CGPointMake(pages->bounds().size.width, pages->contentOffset().y), CGPointZero));
  ASSERT_TRUE(Finger::tap(preview->rightbtn())) << Finger::lastError();
  ASSERT_TRUE(Finger::tap("确定")) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tap(preview->btnOK())) << Finger::lastError();
  RunLoopTesting::advance(1);
  sendAndSettle();

  // Loops over photo indices, not request order, so the widths come out in photo order however the
  // uploads arrived.
  std::vector<double> sent;
  for (std::size_t i = 0; i < 3; ++i) {
    for (const auto& request : server.requests("SjSecUserCenter", "uploadImg")) {
      const std::string code = UploadRequests::photoFieldName(static_cast<long long>(i), "file_code");
      if (!request.hasField(code)) continue;
      const auto jpeg = Base64::decode(request.field(code));
      ASSERT_TRUE(jpeg);
      const auto image = UIImage::imageWithData(*jpeg);
      ASSERT_TRUE(image);
      sent.push_back(image->size().width);
    }
  }
  // Photo 0 is the 8-pixel one and photo 1 the 24-pixel one; the 16-pixel photo shown when delete
  // was tapped is the one left out.
  EXPECT_EQ(sent, (std::vector<double>{8, 24})) << "the work goes out without the photo deleted on screen";
}

// What the user reads when the server does not take a photo: its own words,
// else a photo-upload failure; the network is blamed only when it failed.
struct RefusedPhoto {
  // The case name, used both as the instance's name and by PrintTo.
  const char* name;
  // The reply to the photo (made when the test runs: it names the photo's path).
  Reply (*reply)();
  const char* toast;
};

// Which reply gives which toast. A refusal with error_info shows that text. No attachment id and
// no text, whatever the status, gives kPhotoRefusedToast. A dropped connection gives the network
// toast. HTTP 413 with a refusal body shows the body's text, but HTTP 500 with the same kind of
// body gives the network toast.
const RefusedPhoto kRefusedPhotos[] = {
    {"RefusedWithAReason", [] { return Reply::json({{"status", 0}, {"error_info", "图片太大"}}); }, "图片太大"},
    {"RefusedWithoutAReason", [] { return Reply::json({{"status", 0}}); }, PendingWork::kPhotoRefusedToast},
    {"AcceptedWithoutAnAttachmentId",
     [] { return Reply::json({{"status", 1}, {"data", Value::array({{{"old_name", photoPath(0)}}})}}); },
     PendingWork::kPhotoRefusedToast},
    {"AcceptedWithoutData", [] { return Reply::json({{"status", 1}}); }, PendingWork::kPhotoRefusedToast},
    {"NoAttachmentIdButAReason",
     [] { return Reply::json({{"status", 1}, {"error_info", "图片格式不支持"}, {"data", Value::array()}}); },
     "图片格式不支持"},
    {"ConnectionDropped", [] { return Reply::dropped(); }, "网络连接失败!"},
    // A photo past what the server takes at all: HTTP 413 with its refusal.
    {"TooLargeForTheServer",
     [] { return Reply::json({{"status", 0}, {"error_info", "提交的内容过大（不能超过8192KB）"}}).withStatus(413); },
     "提交的内容过大（不能超过8192KB）"},
    {"ServerErrorWithARefusal",
     [] { return Reply::json({{"status", 0}, {"error_info", "图片太大"}}).withStatus(500); }, "网络连接失败!"},
};

// Keeps WorkUploadTest's server and compose helpers and adds a RefusedPhoto parameter.
class RefusedPhotoTest : public WorkUploadTest, public ::testing::WithParamInterface<RefusedPhoto> {};

TEST_P(RefusedPhotoTest, TheToastSaysWhatWentWrong) {
  const RefusedPhoto& c = GetParam();
  // Photo 0's only reply is this case's. In every case the work fails with one toast, one fail
  // notification and no submit.
  answerPhoto(0, c.reply());
  composeWork(1);
  sendAndSettle();
  EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
  EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
  EXPECT_EQ(posted(ZavoUploadDidFailNotification).size(), 1u);
  RunLoopTesting::advance(UploadRequests::kTickInterval * 2);
  waitForReplies();
  EXPECT_TRUE(server.requests("SjSecUserCenter", "submitPost").empty());
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Replies, RefusedPhotoTest, ::testing::ValuesIn(kRefusedPhotos),
                         [](const ::testing::TestParamInfo<RefusedPhoto>& info) { return std::string(info.param.name); });

// How a pending work ends and what it leaves in "tempImage": nothing once it
// is published, or once its account signs out (it waits in the account's
// parked folder); when a new work is sent over a failed one, the user keeps
// it (and the new one on screen) or replaces it.
enum class WorkEnd { Published, KeptWhenANewWorkIsSent, ReplacedByANewWork, SignedOut };

// One way a pending work ends, with the photo files and pending text it should leave behind.
struct PendingWorkEnd {
  const char* name;
  WorkEnd end;
  // Photo files left in "tempImage", by number.
  std::vector<std::size_t> photoFiles;
  // The pending work's text, if one is left.
  std::optional<std::string> pending;
};

// Published and SignedOut leave no files and no pending work. Keeping leaves the failed
// three-photo work, files 0 to 2. Replacing leaves the new one-photo work, file 0.
const PendingWorkEnd kWorkEnds[] = {
    {"Published", WorkEnd::Published, {}, std::nullopt},
    {"KeptWhenANewWorkIsSent", WorkEnd::KeptWhenANewWorkIsSent, {0, 1, 2}, "#人像# #风景# 看海"},
    {"ReplacedByANewWork", WorkEnd::ReplacedByANewWork, {0}, "#新# 第二个"},
    {"SignedOut", WorkEnd::SignedOut, {}, std::nullopt},
};

class PendingWorkEndTest : public WorkUploadTest, public ::testing::WithParamInterface<PendingWorkEnd> {
 protected:
  // A three-photo work that fails for want of a network.
  void failAWork() {
    // Every photo's connection drops, so the three-photo work fails and stays pending.
    server.replyByDefault("SjSecUserCenter", "uploadImg", Reply::dropped());
    composeWork(3);
    sendAndSettle();
    ASSERT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
    // The failure's toast fades before the next step.
    RunLoopTesting::advance(Alert::kFadeDuration);
  }
  // A one-photo work sent while the failed one waits; answers the question with `button`.
  void sendANewWork(const std::string& button) {
    // The question must appear on send, before any of the new work's photos go. Until it is
    // answered, the screen stays up and no upload request is made.
    present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
    pick(1);
    type("#新# 第二个");
    const auto photosBefore = server.requests("SjSecUserCenter", "uploadImg").size();
    tapSend();
    const auto question = ModalAlert::topAlert();
    ASSERT_TRUE(question) << "a new work never silently drops the failed one";
    EXPECT_EQ(question->title(), PublishViewController::kReplaceQuestionTitle);
    EXPECT_EQ(question->message(), PublishViewController::kReplaceQuestionMessage);
    EXPECT_EQ(question->buttonTitles(), (std::vector<std::string>{"保留", "替换"}));
    EXPECT_TRUE(root->presentedViewController()) << "nothing happens before the answer";
    EXPECT_EQ(server.requests("SjSecUserCenter", "uploadImg").size(), photosBefore);
    ASSERT_TRUE(Finger::tap(button)) << Finger::lastError();
    RunLoopTesting::advance(0.5);
    waitForReplies();
  }
  // Photo files in "tempImage", by number; anything else there fails the test.
  static std::vector<std::size_t> photoFilesLeft() {
    // Checks photo indices up to kMostPhotos. The folder's file count must equal the number of
    // photo files found, so any other file there fails the test.
    const auto names = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(PendingWork::photoFolder());
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < PublishViewController::kMostPhotos; ++i) {
      if (NSFileManager::defaultManager()->fileExistsAtPath(photoPath(i))) left.push_back(i);
    }
    EXPECT_EQ(names.value_or(std::vector<std::string>{}).size(), left.size()) << "only photo files";
    return left;
  }
};

TEST_P(PendingWorkEndTest, LeavesOnlyThePhotoFilesOfTheWorkStillPending) {
  const PendingWorkEnd& c = GetParam();
  // Each branch drives one ending, then all share the checks below.
  switch (c.end) {
    case WorkEnd::Published:
      // Both photos and the submit are accepted, so the work ends published after one tick.
      for (std::size_t i = 0; i < 2; ++i) answerPhoto(i, accepted(i));
      server.reply("SjSecUserCenter", "submitPost", Value{{"status", 1}});
      composeWork(2);
      sendAndSettle();
      RunLoopTesting::advance(UploadRequests::kTickInterval);
      waitForReplies();
      ASSERT_EQ(posted(ZavoUploadDidFinishNotification).size(), 1u);
      break;
    case WorkEnd::KeptWhenANewWorkIsSent:
      failAWork();
      sendANewWork("保留");
      EXPECT_TRUE(root->presentedViewController()) << "the new work stays on screen";
      EXPECT_EQ(compose->textView()->text(), "#新# 第二个");
      EXPECT_EQ(compose->imageArray().size(), 1u);
      EXPECT_TRUE(compose->sendItem()->isEnabled());
      EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFailed) << "still waiting for 重发";
      break;
    case WorkEnd::ReplacedByANewWork:
      failAWork();
      sendANewWork("替换");
      EXPECT_FALSE(root->presentedViewController()) << "the new work is sent and the screen closes";
      EXPECT_GT(server.requests("SjSecUserCenter", "uploadImg").size(), 3u);
      break;
    case WorkEnd::SignedOut: {
      failAWork();
      const auto navigation = root->navigationController();
      ASSERT_TRUE(navigation);
      // Signs out from the settings screen. The failed work must move into account "7"'s parked
      // folder, which leaves tempImage empty.
      navigation->pushViewController_animated(SettingTableViewController::initWithStyle(UITableViewStyle::Grouped),
                                              false);
      // Once the failure's toast has faded.
      RunLoopTesting::advance(5);
      ASSERT_TRUE(Finger::tap("退出当前账号")) << Finger::lastError();
      RunLoopTesting::advance(1);
      EXPECT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::parkedFolderOf("7") + "/tempImage"))
          << "the failed work is kept for its account";
      break;
    }
  }
  // The files left and the pending work agree: its text matches the case, and its photo count
  // equals the number of files.
  EXPECT_EQ(photoFilesLeft(), c.photoFiles);
  const auto pending = PendingWork::shared()->work();
  EXPECT_EQ(pending ? std::optional<std::string>(pending->content) : std::nullopt, c.pending);
  if (pending) {
    EXPECT_EQ(pending->photoCount, c.photoFiles.size());
  }
}

// gtest uses these to print a parameter by its name.
void PrintTo(const PendingWorkEnd& c, std::ostream* out) { *out << c.name; }
void PrintTo(const RefusedPhoto& c, std::ostream* out) { *out << c.name; }

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Ends, PendingWorkEndTest, ::testing::ValuesIn(kWorkEnds),
                         [](const ::testing::TestParamInfo<PendingWorkEnd>& info) {
                           return std::string(info.param.name);
                         });

// The waiting work's submit was lost and the read after it failed too: its
// ending is unknown, so before the question the server is read again. When
// that read fails as well, "发送" says so and sends nothing, the new work
// staying on the screen with "发送" taking taps; once a read answers (the
// server made nothing), the question comes.
TEST_F(WorkUploadTest, BeforeAWorkWhoseEndingIsUnknownIsReplacedTheServerIsReadFirst) {
  // The submit reply is never answered, and both reads after it fail with HTTP 500. That leaves
  // the work failed and marked endingUnknown.
  answerPhoto(0, accepted(0));
  // The read after the lost reply, and the one before the first question.
  afterTheSubmit(Reply::unanswered(), {Reply::status(500), Reply::status(500)});
  composeWork(1);
  sendAndSettle();
  RunLoopTesting::advance(UploadRequests::kTickInterval);
  waitForReplies();
  ASSERT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
  ASSERT_TRUE(PendingWork::shared()->work()->endingUnknown);
  RunLoopTesting::advance(Alert::kFadeDuration);

  present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
  pick(1);
  type("#新# 第二个");
  // The read before the question fails: there is a network toast and no question, and the new work
  // stays editable with nothing sent.
  tapSend();
  waitForReplies();
  RunLoopTesting::runUntilIdle();
  EXPECT_FALSE(ModalAlert::topAlert()) << "no question while nothing can be told";
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络连接失败!"});
  EXPECT_TRUE(root->presentedViewController()) << "the new work stays on screen";
  EXPECT_EQ(compose->textView()->text(), "#新# 第二个");
  EXPECT_TRUE(compose->sendItem()->isEnabled());
  // Only the first work's submit reached the server; the failed read sent nothing new.
  EXPECT_EQ(server.requests("SjSecUserCenter", "submitPost").size(), 1u);
  EXPECT_TRUE(PendingWork::shared()->work()->endingUnknown);
  EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFailed);

  // Waits for the toast to fade, then sends again. This time the read answers, endingUnknown
  // clears and the question appears, still before any of the new work's photos go.
  RunLoopTesting::advance(Alert::kFadeDuration);
  tapSend();
  waitForReplies();
  RunLoopTesting::runUntilIdle();
  const auto question = ModalAlert::topAlert();
  ASSERT_TRUE(question) << "the server made nothing: the user decides";
  EXPECT_EQ(question->title(), PublishViewController::kReplaceQuestionTitle);
  EXPECT_FALSE(PendingWork::shared()->work()->endingUnknown);
  EXPECT_EQ(server.requests("SjSecUserCenter", "uploadImg").size(), 1u) << "nothing of the new work went";
}

TEST(WorkCompressionTest, APhotoTooBigAtFullQualityIsEncodedAgainUntilItFits) {
  // A 900 by 900 RGB image of pseudo-random bytes, which JPEG compresses badly, so quality 1.0
  // comes out too large.
  constexpr std::size_t kSide = 900;
  Bytes noise(kSide * kSide * 3);
  std::uint32_t seed = 12345;
  for (auto& byte : noise) {
    // A linear congruential step with a fixed seed, so every run makes the same noise; each byte
    // is the state's top eight bits.
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(seed >> 24);
  }
  const auto image = UIImage::imageWithPixels(kSide, kSide, CGPixelFormat::RGB8, std::move(noise));
  ASSERT_TRUE(image);
  const Bytes jpeg = PublishViewController::imageCompressGreaterThan1M(image);
  // The result must be non-empty and no larger than this bound.
  EXPECT_LE(jpeg.size(), 1049599u);
  EXPECT_GT(jpeg.size(), 0u);

  // A small photo must come back as its plain quality-1.0 JPEG, encoded only once.
  const auto small = ComposeTest::photo(16, 40);
  EXPECT_EQ(PublishViewController::imageCompressGreaterThan1M(small), UIImageJPEGRepresentation(small, 1.0))
      << "a small photo stays at quality 1.0";
}

}  // namespace
