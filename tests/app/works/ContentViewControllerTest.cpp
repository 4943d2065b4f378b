// The work detail page: what it loads when it opens, its two tabs and their
// paging, the rows and their heights, photo rows, tapping a comment, the
// page leaving on any deletion and the bars that follow scrolling.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/PublicMethod.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarAdjustableHeightLabel.h"
#include "app/frame/views/ZavoActivityLabel.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/AppShell.h"
#include "app/frame/views/ListReadState.h"
#include "app/works/ContentViewController.h"
#include "app/works/HeaderViewWith4DigButton.h"
#include "app/works/ImageTableViewCell.h"
#include "platform/image/ImageCache.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/TimeCases.h"
#include "tests/app/works/ContentTestSupport.h"
#include "tests/support/Patience.h"

namespace {

// Uses the shared fixture unchanged: scripted list pages, opening helpers and tab taps.
class ContentViewControllerTest : public ContentTest {};

TEST_F(ContentViewControllerTest, OpeningLoadsTheFirstCommentsAtThePagesSizeAndDropsWhatTheCallerListed) {
  // Two comments on one page with a total of 2.
  scriptComments("SjSqu", "comment_squ_list", 2, 1, 2);
  auto work = squareWork(1);
  // The caller's own comment and liker entries are dropped on opening. Only the two scripted
  // comments remain, and the liker list is empty.
  work->commentArray.push_back(CommentObject::init());
  work->likeArray.push_back(CommentObject::init());
  const auto page = open(work, true);

  // Page 1 at the size every next page is asked at.
  EXPECT_EQ(lastFields("SjSqu", "comment_squ_list"),
            (std::map<std::string, std::string>{{"access_token", kToken}, {"group_id", "g1"}, {"limit", "10"}, {"page", "1"}}));
  EXPECT_EQ(page->contentObject()->commentArray.size(), 2u);
  EXPECT_TRUE(page->contentObject()->likeArray.empty());
  EXPECT_EQ(page->contentObject()->commentCount, "2");
  const auto table = page->tableView();
  // With one photo, section 0 has 3 rows. The photo tests below show photo rows begin at row 2.
  // Section 1 has one row per comment.
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);
  EXPECT_EQ(table->numberOfRowsInSection(1), 2);
  // The total arrives after the list's reload; the tab shows it all the same.
  EXPECT_EQ(page->headerView()->commentCount(), "2");
  EXPECT_EQ(page->commentButton()->titleForState(UIControlStateNormal), " 评论 2");
  // The like count on the header comes from the work itself (2 likes), not from any list read.
  EXPECT_EQ(page->headerView()->iLikeCount(), "2");
  // On opening the comment tab is selected: the reply bar shows and the like button is hidden.
  EXPECT_FALSE(page->replyView()->isHidden());
  EXPECT_TRUE(page->likeButton()->isHidden());
  EXPECT_EQ(page->tempUser()->user->user_id, kUserId);
}

TEST_F(ContentViewControllerTest, APageOpenedWithAGroupIdOnlyLoadsThatWork) {
  scriptComments("SjActivity", "comment_act_list", 0, 1, 0);
  // Opened with only a group id and `isCustom` false, the page reads the activity comment list for
  // that id.
  const auto page = ContentViewController::initWithGroupID_isCustom("77", false);
  page->setTitle("正文");
  push(page);
  EXPECT_EQ(sent("SjActivity", "comment_act_list", "group_id"), std::vector<std::string>{"77"});
  // An empty activity list still gives section 0 two rows.
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2) << "header row and the empty row";
}

TEST_F(ContentViewControllerTest, EachTabAsksItsListOfTheWorksKind) {
  const struct {
    bool square;
    const char* mod;
    const char* commentAct;
    const char* likeAct;
  } cases[] = {
      {true, "SjSqu", "comment_squ_list", "digg_squ_list"},
      {false, "SjActivity", "comment_act_list", "actGroupDiggList"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mod);
    server.reset();
    scriptComments(c.mod, c.commentAct, 1, 1, 1);
    const auto page = open(c.square ? squareWork(0) : activityWork(), c.square);
    scriptLikers(c.mod, c.likeAct, 3, 1, 3);
    // Switching to the like tab reads page 1 of the likers at the same limit of 10.
    tapLikeTab(page);
    EXPECT_FALSE(page->isComment());
    EXPECT_EQ(lastFields(c.mod, c.likeAct), (std::map<std::string, std::string>{
                                                 {"access_token", kToken}, {"group_id", "g1"}, {"limit", "10"}, {"page", "1"}}));
    EXPECT_EQ(page->contentObject()->likeArray.size(), 3u);
    // All three likers share one row, unlike comments, which take one row each.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 1) << "one liker strip";
    EXPECT_TRUE(page->replyView()->isHidden());
    EXPECT_FALSE(page->likeButton()->isHidden());

    scriptComments(c.mod, c.commentAct, 4, 1, 4);
    tapCommentTab(page);
    EXPECT_TRUE(page->isComment());
    // Returning to the comment tab reads page 1 again, so page "1" appears twice in the log.
    EXPECT_EQ(sent(c.mod, c.commentAct, "page"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 4);
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

// A tap on the tab that is already selected still reads page 1 again. The list is replaced with
// the new page's two entries.
TEST_F(ContentViewControllerTest, TappingTheSelectedCommentTabOfASquareWorkReloadsTheFirstPage) {
  scriptComments("SjSqu", "comment_squ_list", 1, 1, 1);
  const auto page = open(squareWork(0), true);
  scriptComments("SjSqu", "comment_squ_list", 2, 1, 2);
  tapCommentTab(page);
  EXPECT_EQ(server.requests("SjSqu", "comment_squ_list").size(), 2u);
  EXPECT_EQ(page->contentObject()->commentArray.size(), 2u);
}

TEST_F(ContentViewControllerTest, EmptyListsShowTheirInvitationRows) {
  scriptComments("SjSqu", "comment_squ_list", 0, 0, 0);
  const auto page = open(squareWork(0), true);
  const auto table = page->tableView();
  const auto firstListRow = NSIndexPath::indexPathForRow_inSection(0, 1);
  // The empty comment list shows a 100-point invitation row that takes no touches. The empty liker
  // list's row is 205 points high.
  EXPECT_EQ(table->rectForRowAtIndexPath(firstListRow).size.height, 100);
  EXPECT_EQ(listRowText(page), "谈谈感觉^_^");
  EXPECT_FALSE(table->cellForRowAtIndexPath(firstListRow)->isUserInteractionEnabled());

  scriptLikers("SjSqu", "digg_squ_list", 0, 0, 0);
  tapLikeTab(page);
  EXPECT_EQ(table->rectForRowAtIndexPath(firstListRow).size.height, 205);
  EXPECT_EQ(listRowText(page), "欣赏就点喜欢^_^");
}

// A list whose read the server refuses as the work gone says so with its
// text: asking again brings nothing. Any other refusal asks for it again.
TEST_F(ContentViewControllerTest, AListOfAWorkThatIsGoneSaysWhatTheServerSaid) {
  const struct {
    const char* refusal;
    std::string line;
  } cases[] = {{"作品不存在", "作品不存在"},
               {"作品已被删除", "作品已被删除"},
               {"系统繁忙", ListReadState::kFailedTapTab},
               {"用户不存在", ListReadState::kFailedTapTab}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    // The same refusal is given to both lists. Each tab must show the same line for it.
    server.reply("SjSqu", "comment_squ_list", refusal(c.refusal));
    const auto page = open(squareWork(0), true);
    EXPECT_EQ(listRowText(page), c.line) << "comments";
    server.reply("SjSqu", "digg_squ_list", refusal(c.refusal));
    tapLikeTab(page);
    EXPECT_EQ(listRowText(page), c.line) << "likers";
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

TEST_F(ContentViewControllerTest, LoadMoreFollowsTheCountAndPageRules) {
  const struct {
    const char* name;
    int comments;
    int totalPages;
    bool asks;
  } cases[] = {
      {"more pages", 25, 3, true},
      // The server pages the list: a count no bigger than the size asked
      // does not stop the pages it says there are.
      {"more pages, whatever the count says", 10, 3, true},
      {"the last page", 25, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    // The first page holds 10 comments. The case decides the total pages and total count.
    scriptComments("SjSqu", "comment_squ_list", 10, c.totalPages, c.comments);
    const auto page = open(squareWork(0), true);
    // `from` = 10 numbers the second page's entries 11 to 20, so they continue the first page's.
    scriptComments("SjSqu", "comment_squ_list", 10, c.totalPages, c.comments, 10);
    pullUp(*page->tableView());
    EXPECT_EQ(server.requests("SjSqu", "comment_squ_list").size(), c.asks ? 2u : 1u);
    // The footer's loading state ends in every case, including when no request is made.
    EXPECT_FALSE(Refresh::isFooterRefreshing(*page->tableView()));
    if (c.asks) {
      EXPECT_EQ(sent("SjSqu", "comment_squ_list", "page").back(), "2");
      // 10 + 10 = 20 comments after the second page.
      EXPECT_EQ(page->contentObject()->commentArray.size(), 20u);
    }
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

TEST_F(ContentViewControllerTest, AFailedNextPageIsAskedAgainAndKeepsTheList) {
  // Three pages of 10 (total 30). The second page's read is refused.
  scriptComments("SjSqu", "comment_squ_list", 10, 3, 30);
  const auto page = open(squareWork(0), true);
  server.reply("SjSqu", "comment_squ_list", refusal("不行"));
  pullUp(*page->tableView());
  // A refused page leaves the page counter at 1 and the list at 10, so the next pull asks for page
  // 2 again.
  EXPECT_EQ(page->commentCurrentPage(), 1);
  EXPECT_EQ(page->contentObject()->commentArray.size(), 10u);
  scriptComments("SjSqu", "comment_squ_list", 10, 3, 30, 10);
  pullUp(*page->tableView());
  EXPECT_EQ(sent("SjSqu", "comment_squ_list", "page"), (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(page->contentObject()->commentArray.size(), 20u);
}

// The first liker page leaves the count at the work's own 2 on both kinds of work. Only an
// activity work takes the total (15) from its next page.
TEST_F(ContentViewControllerTest, OnlyAnActivityWorksNextLikerPageUpdatesItsLikeCount) {
  for (const bool square : {true, false}) {
    SCOPED_TRACE(square ? "square" : "activity");
    server.reset();
    const char* mod = square ? "SjSqu" : "SjActivity";
    scriptComments(mod, square ? "comment_squ_list" : "comment_act_list", 0, 0, 0);
    const auto page = open(square ? squareWork(0) : activityWork(), square);
    const char* likeAct = square ? "digg_squ_list" : "actGroupDiggList";
    scriptLikers(mod, likeAct, 10, 2, 15);
    tapLikeTab(page);
    EXPECT_EQ(page->contentObject()->likeCount, "2");
    // The second page carries 5 likers numbered 11 to 15: 10 + 5 = 15 entries.
    scriptLikers(mod, likeAct, 5, 2, 15, 10);
    pullUp(*page->tableView());
    EXPECT_EQ(page->contentObject()->likeArray.size(), 15u);
    EXPECT_EQ(page->contentObject()->likeCount, square ? "2" : "15");
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

TEST_F(ContentViewControllerTest, TheHeaderRowShowsTheAuthorAndForAnActivityWorkItsActivity) {
  for (const bool square : {true, false}) {
    SCOPED_TRACE(square ? "square" : "activity");
    // Every read of the comment list gets this empty answer, rather than one queued answer per
    // read.
    server.replyByDefault(square ? "SjSqu" : "SjActivity", square ? "comment_squ_list" : "comment_act_list",
                          success({{"user_list", Value::array()}, {"total_page", 0}, {"total_count", 0}}));
    const auto page = open(square ? squareWork(0) : activityWork(), square);
    const auto table = page->tableView();
    table->layoutIfNeeded();
    const auto header = std::dynamic_pointer_cast<UITableViewCellWithAvatarAdjustableHeightLabel>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->nickNameLabel()->text(), "作者");
    EXPECT_EQ(header->timeLabel()->text(), "昨天");
    // The avatar's tag holds the author's user id, 5.
    EXPECT_EQ(header->avatar()->tag(), 5);
    EXPECT_EQ(header->activityLabel()->isHidden(), square);
    // Header height = text label height + 76. An activity work adds its activity name's label
    // height + 20.
    const CGFloat textRow = UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText("老街的夜").height + 76;
    const CGFloat activityText =
        square ? 0 : UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText("城市夜色").height + 20;
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)).size.height,
                     textRow + activityText);
    // With this empty answer, the first row of section 1 is 0 points high.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)).size.height, 0);
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

TEST_F(ContentViewControllerTest, TheWorkAndItsCommentsShowTheirTimesOnlyWhenTheyAreTimes) {
  // Each time case feeds the same raw value to the work's row and to the comment. Both labels must
  // show the same formatted text (`c.shown`).
  for (const auto& c : TimeCases::formatted()) {
    SCOPED_TRACE(c.name);
    // The work's time comes from its row (publish_time), the comment's from its list.
    Value row = Value::object();
    TimeCases::put(row, "publish_time", c);
    Value comment = {{"user_id", "101"},
                     {"user_name", "评论者1"},
                     {"user_avatar", "/avatar/101.jpg"},
                     {"comment_info", {{"content", "评论1"}, {"comment_id", "c1"}}}};
    TimeCases::put(comment, "create_format_time", c);
    server.reply("SjSqu", "comment_squ_list",
                 success({{"user_list", Value::array({comment})}, {"total_page", 1}, {"total_count", 1}}));
    auto work = squareWork(0);
    // The work's time is read from the row with `Reading::plain`, as a row's field would be.
    work->time = Reading::plain(row, "publish_time");
    const auto page = open(work, true);
    const auto table = page->tableView();
    table->layoutIfNeeded();
    const auto header = std::dynamic_pointer_cast<UITableViewCellWithAvatarAdjustableHeightLabel>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->timeLabel()->text(), c.shown) << "the work";
    const auto path = NSIndexPath::indexPathForRow_inSection(0, 1);
    // The comment row is scrolled into view so that `cellForRowAtIndexPath` returns a cell.
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    const auto commentRow =
        std::dynamic_pointer_cast<UITableViewCellWithAvatarAdjustableHeightLabel>(table->cellForRowAtIndexPath(path));
    ASSERT_TRUE(commentRow);
    EXPECT_EQ(commentRow->timeLabel()->text(), c.shown) << "the comment";
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

TEST_F(ContentViewControllerTest, APhotoKeepsItsSquareRowUntilItArrivesThenTakesItsOwnHeight) {
  // A 100×50 picture is scaled to the row's width minus 16. With a width of 320, for example, the
  // height is 50 × 304 / 100 = 152.
  const auto picture = UIImage::imageWithPixels(100, 50, CGPixelFormat::RGBA8Premultiplied, Bytes(100 * 50 * 4, 0x80));
  server.serve("/p/1.png", Reply::bytes(UIImagePNGRepresentation(picture), "image/png"));
  scriptComments("SjSqu", "comment_squ_list", 0, 0, 0);
  auto work = squareWork(0);
  // The first address is never served. Its row keeps the square height, equal to the view's width.
  work->imageUrlArray = {server.imageHost() + "/p/missing.png", server.imageHost() + "/p/1.png"};
  const auto page = open(work, true);
  const CGFloat width = page->view()->bounds().size.width;
  const double expected = 50 * (width - 16) / 100;
  page->tableView()->layoutIfNeeded();
  // The picture arrives on the downloader's thread, so the test waits up to five seconds for row
  // 1's stored height.
  ASSERT_TRUE(waitUntil([&] { return page->tableViewCellHeight().at(1) == expected; }));
  const auto table = page->tableView();
  EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(2, 0)).size.height, width)
      << "a photo that never came keeps its square row";
  EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(3, 0)).size.height, expected);
  // The missing picture shows no toast.
  EXPECT_TRUE(toastTexts(window).empty()) << "only no connection and time-outs are told";

  // Cached now: a new page starts with the final height.
  scriptComments("SjSqu", "comment_squ_list", 0, 0, 0);
  // A new page for the same work reads its heights from the cache when its view loads. The missing
  // picture keeps its width, and the cached one gets its final height.
  const auto again = ContentViewController::initWithCustom(true);
  again->setContentObject(work);
  again->view();
  EXPECT_EQ(again->tableViewCellHeight(), (std::vector<double>{width, expected}));
}

// A picture another screen put in the cache after the page read its heights
// (the feed's download landing while the page opens) comes from the cache,
// not the network: its row still takes the picture's height, so the picture
// never lies over the row below.
TEST_F(ContentViewControllerTest, APhotoTheCacheGotAfterThePageOpenedTakesItsOwnHeight) {
  const auto tall = UIImage::imageWithPixels(100, 150, CGPixelFormat::RGBA8Premultiplied, Bytes(100 * 150 * 4, 0x80));
  scriptComments("SjSqu", "comment_squ_list", 0, 0, 0);
  auto work = squareWork(0);
  work->imageUrlArray = {server.imageHost() + "/p/tall.png", server.imageHost() + "/p/tall2.png"};
  const auto page = ContentViewController::initWithCustom(true);
  page->setContentObject(work);
  page->view();
  const CGFloat width = page->view()->bounds().size.width;
  ASSERT_EQ(page->tableViewCellHeight(), (std::vector<double>{width, width})) << "neither was cached yet";
  // Both pictures go into the cache only after the page has read its heights. Passing false keeps
  // them off disk.
  for (const auto& address : work->imageUrlArray) ImageCache::sharedImageCache()->storeImage_forKey_toDisk(tall, address, false);

  // Layout, one second on the run loop, then layout again. This gives the cached pictures time to
  // reach their rows before heights are read.
  push(page);
  const auto table = page->tableView();
  table->layoutIfNeeded();
  RunLoopTesting::advance(1);
  table->layoutIfNeeded();
  // A 100×150 picture at a width of 320 gives 150 × 304 / 100 = 456.
  const double expected = 150 * (width - 16) / 100;
  EXPECT_EQ(page->tableViewCellHeight(), (std::vector<double>{expected, expected}));
  for (const NSInteger row : {2, 3}) {
    const auto path = NSIndexPath::indexPathForRow_inSection(row, 0);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(path).size.height, expected) << "row " << row;
    const auto cell = std::dynamic_pointer_cast<ImageTableViewCell>(table->cellForRowAtIndexPath(path));
    // A row off screen has no cell, so only the picture frames of rows that are shown are checked.
    if (!cell) continue;
    EXPECT_LE(CGRectGetMaxY(cell->sdImageView()->frame()), cell->bounds().size.height) << "the picture stays in its row";
  }
  // No request for either address may reach the server: both pictures must come from the cache.
  for (const auto& request : server.requests())
    EXPECT_EQ(request.path.find("/p/tall"), std::string::npos) << "the pictures came from the cache";
}

TEST_F(ContentViewControllerTest, TappingACommentPrefillsAReplyAndRecordsItsAuthor) {
  scriptComments("SjSqu", "comment_squ_list", 2, 1, 2);
  const auto page = open(squareWork(0), true);
  // The first comment, by user 101 with id c1, is the one tapped.
  ASSERT_TRUE(page->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 1)));
  // The field is prefilled with a reply to the comment's author and takes focus. The comment's
  // author and id become the reply's target.
  EXPECT_EQ(page->textView()->text(), "回复 @评论者1 :");
  EXPECT_TRUE(page->textView()->isFirstResponder());
  EXPECT_EQ(page->toUid(), "101");
  EXPECT_EQ(page->toCommentId(), "c1");
}

// A deletion settled late (its answer was lost) may come while another
// work's page shows: only the deleted work's page goes.
TEST_F(ContentViewControllerTest, ItsWorksDeletionTakesThePageOffTheStackAndAnothersLeavesIt) {
  scriptComments("SjSqu", "comment_squ_list", 0, 0, 0);
  const auto page = open(squareWork(0), true);
  // A deletion with another work's id leaves the page on top of the stack.
  NSNotificationCenter::defaultCenter().postNotificationName("DELETESUCCEED", Value("another-work"));
  waitForReplies();
  EXPECT_EQ(top(), page) << "another work's deletion";
  NSNotificationCenter::defaultCenter().postNotificationName("DELETESUCCEED", Value("g1"));
  waitForReplies();
  EXPECT_NE(top(), page);
  // Only the root screen is left once the page goes.
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(ContentViewControllerTest, ADeletionUnderAnotherScreenRemovesOnlyThePage) {
  scriptComments("SjSqu", "comment_squ_list", 0, 0, 0);
  const auto page = open(squareWork(0), true);
  const auto above = std::make_shared<UIViewController>();
  push(above);
  // The deleted work's page is taken out from under the screen above it. That screen stays on top,
  // with only the root beneath it.
  NSNotificationCenter::defaultCenter().postNotificationName("DELETESUCCEED", Value("g1"));
  waitForReplies();
  EXPECT_EQ(top(), above);
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

// Each photo row takes its picture's height when the picture lands, after the
// stroke that showed it: `scroll 100000` in the shell lets the pictures land
// between strokes and goes on to the end as it moves, so it stops at the last
// comment whether the pictures come at once or late (a fast or a slow
// machine), and the screen it prints is the same.
TEST_F(ContentViewControllerTest, ScrollInTheShellReachesTheEndHoweverLateThePhotosTakeTheirHeights) {
  const auto tall = UIImage::imageWithPixels(100, 150, CGPixelFormat::RGBA8Premultiplied, Bytes(100 * 150 * 4, 0x80));
  const Bytes png = UIImagePNGRepresentation(tall);
  std::vector<std::string> screens;
  // Two runs: pictures answered at once, and pictures answered after 0.4 s.
  for (const double delay : {0.0, 0.4}) {
    SCOPED_TRACE("pictures after " + std::to_string(delay) + " s");
    auto work = squareWork(0);
    // Addresses of their own, so no picture comes from the cache.
    for (int i = 0; i < 5; ++i) {
      // `screens.size()` is 0 on the first run and 1 on the second. This gives the second run new
      // addresses, so no picture comes from the cache.
      const std::string path = "/p/" + std::to_string(screens.size()) + "-" + std::to_string(i) + ".png";
      server.serve(path, Reply::bytes(png, "image/png").withDelay(delay));
      work->imageUrlArray.push_back(server.imageHost() + path);
    }
    // Six comments follow the five photos. The last one, "评论6", must be on the screen the shell
    // prints.
    scriptComments("SjSqu", "comment_squ_list", 6, 1, 6);
    const auto page = open(work, true);
    waitForReplies();
    const auto table = page->tableView();

    std::istringstream script("scroll 100000\n");
    std::ostringstream out;
    AppShell shell(script, out, false);
    // The shell waits up to `kPatienceSeconds` for replies between strokes.
    shell.setReplyWaitSeconds(kPatienceSeconds);
    ASSERT_EQ(shell.run(), 0) << out.str();

    const CGFloat width = page->view()->bounds().size.width;
    // Each of the five photo rows holds the picture's scaled height, 150 × (width − 16) / 100.
    EXPECT_EQ(page->tableViewCellHeight(), std::vector<double>(5, 150 * (width - 16) / 100)) << "every picture landed";
    table->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->maximumContentOffset().y) << "at the end that moved";
    // Only the output from the scroll command on is kept, so the two runs are compared on what the
    // scroll printed.
    const std::string printed = out.str().substr(out.str().find("> scroll 100000\n"));
    EXPECT_NE(printed.find("\"评论6\""), std::string::npos) << "the last comment shows\n" << printed;
    screens.push_back(printed);
    navigation->popViewControllerAnimated(false);
    // Draining the run loop lets the popped page finish before the next run opens its own.
    RunLoopTesting::runUntilIdle();
  }
  EXPECT_EQ(screens.at(0), screens.at(1)) << "the same screen on a fast and a slow machine";
}

TEST_F(ContentViewControllerTest, ScrollingThroughThePhotosHidesTheBarsUntilScrollingStops) {
  scriptComments("SjSqu", "comment_squ_list", 0, 0, 0);
  // Six photos make the page long enough to scroll well clear of both ends.
  const auto page = open(squareWork(6), true);
  const auto table = page->tableView();
  const CGFloat height = page->view()->bounds().size.height;
  // Among the photos: far from both ends, the tabs still well below the top.
  table->setContentOffset(CGPointMake(0, 400));
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_EQ(page->buttonPanel()->frame().origin.y, height);
  // The drag comes to rest: both come back.
  ASSERT_TRUE(table->scrollTo(CGPointMake(0, 420)));
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  EXPECT_EQ(page->buttonPanel()->frame().origin.y, height - 44);

  const struct {
    const char* name;
    CGFloat offset;
  } shownAt[] = {
      {"the top", -65},
      {"the tabs near the top", table->rectForHeaderInSection(1).origin.y - 40},
      {"the bottom", table->contentSize().height - height + 10},
  };
  for (const auto& c : shownAt) {
    SCOPED_TRACE(c.name);
    // Each offset is reached from 400, where the navigation bar is hidden. The bar showing again
    // is therefore caused by that offset alone.
    table->setContentOffset(CGPointMake(0, 400));
    ASSERT_TRUE(navigation->isNavigationBarHidden());
    table->setContentOffset(CGPointMake(0, c.offset));
    EXPECT_FALSE(navigation->isNavigationBarHidden());
  }
}

}  // namespace
