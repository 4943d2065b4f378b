/*
 * Shared ground for the content-page tests: it builds sample works, opens them on a detail page,
 * scripts the comment and liker list replies, and drives the page's tabs. The WXApi and WeiboSDK
 * test states are reset on both sides of each test. Each tab helper brings the tabs on screen
 * before tapping and drains replies after, so a test can read the refreshed list right away.
 * waitUntil is for conditions that draining replies alone does not settle.
 */
#include "tests/app/works/ContentTestSupport.h"

#include <chrono>
#include <thread>

#include "app/frame/views/DigButton.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/WXApi.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "tests/support/Patience.h"

// The base class sets up first and the share states are reset after it. TearDown resets them
// before the base tears down.
void ContentTest::SetUp() {
  WorksTest::SetUp();
  WXApi::resetForTesting();
  WeiboSDK::resetForTesting();
}

void ContentTest::TearDown() {
  WXApi::resetForTesting();
  WeiboSDK::resetForTesting();
  WorksTest::TearDown();
}

// A work by author 5 with ids g1 and f1. Its counts are strings, as the page reads them.
std::shared_ptr<ContentObject> ContentTest::squareWork(int photos) const {
  auto work = ContentObject::init();
  auto author = UserObject::init();
  author->user_id = "5";
  author->userName = "作者";
  author->avatarURL = "/avatar/5.jpg";
  work->user = author;
  work->content = "老街的夜";
  work->time = "昨天";
  work->groupID = "g1";
  work->appRowID = "f1";
  work->commentCount = "3";
  work->likeCount = "2";
  work->webURL = "http://share.zavo.test/work/g1";
  // One photo URL per photo, numbered from 0, each on the scripted server's image host.
  for (int i = 0; i < photos; ++i) work->imageUrlArray.push_back(server.imageHost() + "/p/" + std::to_string(i) + ".jpg");
  return work;
}

// A square work with no photos, made an activity work by its activity id and title.
std::shared_ptr<ContentObject> ContentTest::activityWork() const {
  auto work = squareWork(0);
  work->activityID = "9";
  work->activity_Title = "城市夜色";
  return work;
}

std::shared_ptr<ContentViewController> ContentTest::open(const std::shared_ptr<ContentObject>& work, bool square) {
  const auto page = ContentViewController::initWithCustom(square);
  page->setContentObject(work);
  page->setTitle("正文");
  push(page);
  return page;
}

namespace {

// Rows from to from + count - 1, with ids firstId + i and names numbered i + 1. For example,
// people(2, 101, true, 10) gives ids 111 and 112, names numbered 11 and 12, and comment ids c11
// and c12. Only comment rows get comment_info.
Value people(int count, int firstId, bool comments, int from) {
  Value list = Value::array();
  for (int i = from; i < from + count; ++i) {
    const std::string id = std::to_string(firstId + i);
    Value entry = {{"user_id", id},
                   {"user_name", (comments ? "评论者" : "喜欢者") + std::to_string(i + 1)},
                   {"user_avatar", "/avatar/" + id + ".jpg"},
                   {"create_format_time", "刚刚"}};
    if (comments) entry["comment_info"] = {{"content", "评论" + std::to_string(i + 1)}, {"comment_id", "c" + std::to_string(i + 1)}};
    list.push_back(entry);
  }
  return list;
}

}  // namespace

void ContentTest::scriptComments(const std::string& mod, const std::string& act, int count, int totalPage,
                                 int totalCount, int from) {
  server.reply(mod, act,
               success({{"user_list", people(count, 101, true, from)}, {"total_page", totalPage}, {"total_count", totalCount}}));
}

void ContentTest::scriptLikers(const std::string& mod, const std::string& act, int count, int totalPage,
                               int totalCount, int from) {
  // The activity liker list is answered under data_list, and every other list under user_list.
  const char* key = mod == "SjActivity" ? "data_list" : "user_list";
  server.reply(mod, act,
               success({{key, people(count, 201, false, from)}, {"total_page", totalPage}, {"total_count", totalCount}}));
}

void ContentTest::showTabs(const std::shared_ptr<ContentViewController>& page) {
  // Below the photos the tabs may start off screen: a drag brings them up
  // (and, coming to rest, the bars back).
  const auto table = page->tableView();
  // The tabs are the header of section 1, and this is its top in the table's content.
  const CGFloat tabs = table->rectForHeaderInSection(1).origin.y;
  // If the header starts less than 120 points above the bottom of the view, the table is scrolled
  // so the header sits 100 points below the top.
  if (tabs - table->contentOffset().y > page->view()->bounds().size.height - 120) {
    ASSERT_TRUE(table->scrollTo(CGPointMake(0, tabs - 100)));
  }
  table->layoutIfNeeded();
}

void ContentTest::tapLikeTab(const std::shared_ptr<ContentViewController>& page) {
  showTabs(page);
  ASSERT_TRUE(Finger::tap(page->iLikeButton())) << Finger::lastError();
  waitForReplies();
}

void ContentTest::tapCommentTab(const std::shared_ptr<ContentViewController>& page) {
  showTabs(page);
  ASSERT_TRUE(Finger::tap(page->commentButton())) << Finger::lastError();
  waitForReplies();
}

std::string ContentTest::listRowText(const std::shared_ptr<ContentViewController>& page) {
  const auto table = page->tableView();
  const auto path = NSIndexPath::indexPathForRow_inSection(0, 1);
  // The first row of section 1 is scrolled to the middle without animation and laid out, so its
  // cell exists before it is read.
  table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
  table->layoutIfNeeded();
  const auto cell = table->cellForRowAtIndexPath(path);
  // A missing cell reads as "(no cell)", so a failed comparison shows why.
  return cell ? cell->textLabel()->text() : std::string("(no cell)");
}

// Runs the loop until idle, checks, then sleeps 10 ms, until kPatienceSeconds have passed. A last
// check after the deadline still counts a condition met during the final sleep.
bool ContentTest::waitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    RunLoopTesting::runUntilIdle();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}
