// The older mentions list against a scripted server: its rows are the shared
// avatar, text and photo-grid cells (the grid taking touches), pages of
// twenty, avatars that open their author's profile, rows that open the
// mentioned work and photos that open the full-screen browser.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/base/model/ContentObject.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/BrowserView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarAccusationButton.h"
#include "app/frame/views/UITableViewCellWithCollectionView.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/messages/AtMeTableViewController.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/works/ContentViewController.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/base/TimeCases.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/messages/MessagesTestSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace AtMeTableViewControllerTests {

namespace {

// Builds `count` photo entries with relative paths "p/1.jpg" to "p/<count>.jpg". The tests expect
// them shown as imageHost + "/p/1.jpg" plus a size suffix, so the slash between host and path is
// added by the controller.
Value photoList(int count) {
  Value photos = Value::array();
  for (int i = 1; i <= count; ++i) photos.push_back({{"photo_url", "p/" + std::to_string(i) + ".jpg"}});
  return photos;
}

// A mention by `userId` in the work `groupId` of the table `table`.
Value mention(const Value& photos, const std::string& text = "看[smile]", const std::string& userId = "2",
              const std::string& groupId = "66", const std::string& table = "squgrouppic") {
  // Fills only the fields this list reads: the time, the author with an avatar path built from
  // userId, and the source's content, work id, table and photos.
  return {{"create_format_time", "刚刚"},
          {"user_info", {{"user_id", userId}, {"user_name", "阿青"}, {"user_avatar", "/a/" + userId + ".jpg"}}},
          {"source",
           {{"source_content", {{"content", text}, {"source_id", groupId}, {"source_table", table}}},
            {"photo_list", photos}}}};
}

// `count` one-photo mentions whose texts are "m<first>", "m<first + 1>", ...
Value mentions(int first, int count) {
  // Each mention has one photo and the text "m<i>", so texts() shows exactly which pages were
  // appended and in which order.
  Value list = Value::array();
  for (int i = first; i < first + count; ++i) list.push_back(mention(photoList(1), "m" + std::to_string(i)));
  return list;
}

// Builds a page reply that always carries its list under at_me_list; total_count stays fixed at
// 99.
Value page(const Value& list, int totalPage) {
  return {{"at_me_list", list}, {"total_page", totalPage}, {"total_count", 99}};
}

// Reads back the raw entries the controller keeps, taking each one's source content, or "" when it
// is missing.
std::vector<std::string> texts(const AtMeTableViewController& list) {
  std::vector<std::string> shown;
  for (const auto& entry : list.atMeList()) shown.push_back(entry["source"]["source_content"].value("content", ""));
  return shown;
}

class AtMeTableViewControllerTest : public MessagesTest {
 protected:
  // Advances the clock by one second and resets BrowserView before the base teardown, so browser
  // state left by a photo tap is cleared before the next test.
  void TearDown() override {
    RunLoopTesting::advance(1);
    BrowserView::resetForTesting();
    MessagesTest::TearDown();
  }
  std::shared_ptr<AtMeTableViewController> openWith(const Value& photos) {
    return openList(Value::array({mention(photos)}), 1);
  }
  // Scripts the page-1 reply before pushing, so the request the controller sends when it appears
  // finds its answer.
  std::shared_ptr<AtMeTableViewController> openList(const Value& list, int totalPage) {
    server.reply("SjUserCenter", "at_me_list", success(page(list, totalPage)));
    auto screen = AtMeTableViewController::init();
    push(screen);
    return screen;
  }
  template <class Cell>
  static std::shared_ptr<Cell> cell(const std::shared_ptr<AtMeTableViewController>& list, NSInteger section,
                                    NSInteger row) {
    // Scrolls the row to the middle and lays the table out first, because only rows on screen have
    // cells; the result is null for a missing row or another cell class.
    const auto table = list->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(row, section);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(path));
  }
  template <class Cell>
  static std::shared_ptr<Cell> row(const std::shared_ptr<AtMeTableViewController>& list, NSInteger row) {
    return cell<Cell>(list, 0, row);
  }
  // The photo cell `item` of the grid of mention `section`.
  static std::shared_ptr<ImageCollectionViewCell> photo(const std::shared_ptr<AtMeTableViewController>& list,
                                                         NSInteger section, NSInteger item) {
    // The photo grid is the ImageRow of the mention's section. It is laid out so its items exist,
    // and null is returned when the row or its collection view is absent.
    const auto grid = cell<UITableViewCellWithCollectionView>(list, section, AtMeTableViewController::ImageRow);
    if (!grid || !grid->collectionView()) return nullptr;
    grid->collectionView()->layoutIfNeeded();
    return std::dynamic_pointer_cast<ImageCollectionViewCell>(
        grid->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)));
  }
  std::shared_ptr<BrowserView> shownBrowser() const {
    // The browser is added straight to the window, not pushed on the navigation stack, so it is
    // looked for among the window's subviews; the first one found is returned.
    for (const auto& view : window->subviews()) {
      if (auto browser = std::dynamic_pointer_cast<BrowserView>(view)) return browser;
    }
    return nullptr;
  }
  std::vector<std::string> pagesAsked() const { return sent("SjUserCenter", "at_me_list", "page"); }
};

TEST_F(AtMeTableViewControllerTest, AMentionShowsItsTimeOnlyWhenItIsATime) {
  for (const auto& c : TimeCases::formatted()) {
    SCOPED_TRACE(c.name);
    Value entry = mention(photoList(1));
    TimeCases::put(entry, "create_format_time", c);
    const auto list = openList(Value::array({entry}), 1);
    const auto head = row<UITableViewCellWithAvatarAccusationButton>(list, 0);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->timeLabel()->text(), c.shown);
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

TEST_F(AtMeTableViewControllerTest, AMentionIsShownInTheSharedCells) {
  // Two photos must give a two-item grid, with the follow button hidden and the accusation button
  // shown. The grid must also take touches, or photo taps never reach it.
  const auto list = openWith(Value::array({{{"photo_url", "/p/1.jpg"}}, {{"photo_url", "/p/2.jpg"}}}));
  ASSERT_EQ(list->atMeList().size(), 1u);

  const auto head = row<UITableViewCellWithAvatarAccusationButton>(list, 0);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->nickNameLabel()->text(), "阿青");
  EXPECT_EQ(head->timeLabel()->text(), "刚刚");
  const auto text = row<UITableViewCellWithAdjustableHeightLabel>(list, 1);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->textForContent(), "看😄");

  const auto photos = row<UITableViewCellWithCollectionView>(list, 2);
  ASSERT_TRUE(photos);
  const auto grid = photos->collectionView();
  ASSERT_TRUE(grid);
  grid->layoutIfNeeded();
  EXPECT_EQ(grid->numberOfItemsInSection(0), 2);
  EXPECT_TRUE(photos->followButton()->isHidden());
  EXPECT_FALSE(photos->accusationButton()->isHidden());
  EXPECT_TRUE(grid->isUserInteractionEnabled()) << "a photo tap has to reach the grid to open the browser";
}

// The mention's text draws its @names as links: a finger on one opens that
// person's profile, not the mentioned work the rest of the row opens.
TEST_F(AtMeTableViewControllerTest, ALinkInTheMentionOpensTheNamedProfile) {
  // The text holds two @names; only the tapped one must be looked up, and the profile it opens is
  // the one the scripted reply names.
  const auto list = openList(Value::array({mention(photoList(1), "@小明 快看 @老周的胶片")}), 1);
  server.reply("SjUserCenter", "user_profile", success({{"user_id", "5"}, {"user_name", "老周的胶片"}}));
  const auto text = row<UITableViewCellWithAdjustableHeightLabel>(list, AtMeTableViewController::ContentRow);
  ASSERT_TRUE(text);
  ASSERT_TRUE(UserInput::tapLink(text->contentLabel(), "@老周的胶片"));
  waitForReplies();
  const auto names = sent("SjUserCenter", "user_profile", "user_name");
  EXPECT_NE(std::find(names.begin(), names.end(), "老周的胶片"), names.end());
  const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->userID(), "5");
}

TEST_F(AtMeTableViewControllerTest, PagesOfTwentyGrowWhileBelowTheLastAndAFailedPageIsAskedAgain) {
  // The first page asks for twenty with the user's token. Each mention gets its own section, so
  // two pages of two give four sections.
  const auto list = openList(mentions(1, 2), 3);
  EXPECT_EQ(sent("SjUserCenter", "at_me_list", "limit"), std::vector<std::string>{"20"});
  EXPECT_EQ(sent("SjUserCenter", "at_me_list", "access_token"), std::vector<std::string>{kToken});
  EXPECT_EQ(list->title(), "@我的");
  const auto table = list->tableView();

  server.reply("SjUserCenter", "at_me_list", success(page(mentions(3, 2), 3)));
  pullUp(*table);
  EXPECT_EQ(texts(*list), (std::vector<std::string>{"m1", "m2", "m3", "m4"}));
  EXPECT_EQ(table->numberOfSections(), 4);

  const struct {
    const char* name;
    Reply reply;
    const char* toast;
  } failures[] = {{"refusal", refusal("太快了"), "太快了"}, {"transport", Reply::status(500), "网络连接失败!"}};
  // Each failure keeps page 2 and the four mentions and ends the footer spinner. It also toasts
  // its own text: the refusal's message, or the network text for a 500. advance(2) lets that
  // toast's timers run before the next case.
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    server.reply("SjUserCenter", "at_me_list", failure.reply);
    pullUp(*table);
    EXPECT_EQ(list->currentPage(), 2);
    EXPECT_EQ(texts(*list).size(), 4u);
    ASSERT_FALSE(toastTexts(window).empty());
    EXPECT_EQ(toastTexts(window).back(), failure.toast);
    EXPECT_FALSE(Refresh::isFooterRefreshing(*table));
    RunLoopTesting::advance(2);
  }

  server.reply("SjUserCenter", "at_me_list", success(page(mentions(5, 1), 3)));
  pullUp(*table);
  // On the last page a pull-up only stops the control.
  pullUp(*table);
  // Trace: 1 from opening, 2 from the first pull-up, then 3 refused, 3 failed and 3 answered. The
  // pull-up on the last page sends nothing, so there are five entries and five mentions.
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3", "3", "3"}));
  EXPECT_EQ(texts(*list), (std::vector<std::string>{"m1", "m2", "m3", "m4", "m5"}));
  EXPECT_FALSE(Refresh::isFooterRefreshing(*table));

  // A pull-down replaces everything with page 1, and paging starts again.
  server.reply("SjUserCenter", "at_me_list", success(page(mentions(1, 1), 2)));
  // The pull-down's reply claims only two pages and replaces the list; paging starts over, so the
  // next pull-up asks for 2.
  pullDown(*table);
  EXPECT_EQ(texts(*list), std::vector<std::string>{"m1"});
  server.reply("SjUserCenter", "at_me_list", success(page(mentions(2, 1), 2)));
  pullUp(*table);
  EXPECT_EQ(pagesAsked().back(), "2");
}

TEST_F(AtMeTableViewControllerTest, AFailedFirstPageIsToastedAndAPullUpThenSendsNothing) {
  const struct {
    const char* name;
    Reply reply;
    const char* toast;
  } failures[] = {{"refusal", refusal("请先登录"), "请先登录"}, {"transport", Reply::status(500), "网络连接失败!"}};
  // After a failed first page, the total is never known, so the later pull-up must send nothing
  // and the list stays empty. The pop and the advance clear the toast before the next case.
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    server.reset();
    server.reply("SjUserCenter", "at_me_list", failure.reply);
    const auto list = AtMeTableViewController::init();
    push(list);
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{failure.toast});
    EXPECT_FALSE(Refresh::isHeaderRefreshing(*list->tableView()));
    pullUp(*list->tableView());
    EXPECT_EQ(pagesAsked(), std::vector<std::string>{"1"});
    EXPECT_TRUE(list->atMeList().empty());
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::advance(2);
    waitForReplies();
  }
}

// The avatar's tag is the mention's place in the list; the profile opened is
// that of the mention's author (one's own page for one's own id).
TEST_F(AtMeTableViewControllerTest, AnAvatarOpensTheProfileOfTheMentionsAuthor) {
  // Section 0's author is the signed-in user and opens their own non-custom page; section 1's
  // author "8" opens a custom profile.
  const auto list = openList(Value::array({mention(photoList(1), "a", kUserId), mention(photoList(1), "b", "8")}), 1);
  const struct {
    NSInteger section;
    const char* userId;
    bool custom;
  } cases[] = {{0, kUserId, false}, {1, "8", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.userId);
    const auto head = cell<UITableViewCellWithAvatarAccusationButton>(list, c.section, AtMeTableViewController::AvatarRow);
    ASSERT_TRUE(head);
    ASSERT_TRUE(Finger::tap(head->avatar())) << Finger::lastError();
    waitForReplies();
    const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->userID(), c.userId);
    EXPECT_EQ(profile->isCustom(), c.custom);
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

// A tap on a mention opens the work it is in, titled "正文", with the
// mention's text and photos in their large form; the page lists that work's
// comments, a square work's or an activity work's.
TEST_F(AtMeTableViewControllerTest, ARowOpensTheMentionedWork) {
  // Both comment lists are answered by default, because the opened work asks one of them depending
  // on the mention's table.
  server.replyByDefault("SjSqu", "comment_squ_list", success({{"user_list", Value::array()}}));
  server.replyByDefault("SjActivity", "comment_act_list", success({{"user_list", Value::array()}}));
  const struct {
    const char* table;
    bool custom;
    const char* commentsAct;
  } cases[] = {{"squgrouppic", true, "comment_squ_list"}, {"ActivityGroupPic", false, "comment_act_list"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    // The two photos "p/1.jpg" and "p/2.jpg" must reach the opened work in their large form,
    // imageHost + "/p/n.jpg!w720.webp".
    const auto list = openList(Value::array({mention(photoList(2), "看 @小明", "2", "66", c.table)}), 1);
    ASSERT_TRUE(list->tableView()->tapRowAtIndexPath(
        NSIndexPath::indexPathForRow_inSection(AtMeTableViewController::ContentRow, 0)));
    waitForReplies();
    const auto work = std::dynamic_pointer_cast<ContentViewController>(top());
    ASSERT_TRUE(work);
    EXPECT_EQ(work->title(), "正文");
    EXPECT_EQ(work->isCustom(), c.custom);
    const auto& shown = *work->contentObject();
    EXPECT_EQ(shown.groupID, "66");
    EXPECT_EQ(shown.content, "看 @小明");
    EXPECT_EQ(shown.imageUrlArray, (std::vector<std::string>{server.imageHost() + "/p/1.jpg!w720.webp",
                                                             server.imageHost() + "/p/2.jpg!w720.webp"}));
    // A square work asks SjSqu for its comments and an activity work asks SjActivity, each with
    // the mention's source_id "66" as group_id.
    EXPECT_EQ(sent(c.custom ? "SjSqu" : "SjActivity", c.commentsAct, "group_id"), std::vector<std::string>{"66"});
    EXPECT_TRUE(toastTexts(window).empty());
    navigation->popToRootViewControllerAnimated(false);
    waitForReplies();
  }
}

// One photo fills the width as a square in the larger size; more photos
// take a column each in the thumbnail size (three columns and their gaps
// fill the width), at most nine.
TEST_F(AtMeTableViewControllerTest, TheGridShowsOnePhotoFullWidthAndMoreInThirds) {
  const struct {
    int photos;
    NSInteger items;
    CGFloat side;
    const char* suffix;
  } cases[] = {{1, 1, 320, "!w720.webp"}, {4, 4, 105, "!168x168.webp"}, {12, 9, 105, "!168x168.webp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.photos);
    const auto list = openWith(photoList(c.photos));
    const auto grid = row<UITableViewCellWithCollectionView>(list, AtMeTableViewController::ImageRow);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(grid->collectionView());
    grid->collectionView()->layoutIfNeeded();
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), c.items);
    const auto first = photo(list, 0, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame().size, CGSizeMake(c.side, c.side));
    EXPECT_EQ(first->imageView()->imageURL(), server.imageHost() + "/p/1.jpg" + c.suffix);
    // Every photo lies inside its row: none is drawn over the next mention.
    const CGRect rowRect = list->tableView()->rectForRowAtIndexPath(
        NSIndexPath::indexPathForRow_inSection(AtMeTableViewController::ImageRow, 0));
    // Only the single-photo case fixes the row height, at the photo's side of 320.
    if (c.photos == 1) {
      EXPECT_EQ(rowRect.size.height, 320);
    }
    const auto last = photo(list, 0, c.items - 1);
    ASSERT_TRUE(last);
    // The last item's bounds are converted to table coordinates to compare with the row's rect.
    // The 0.01 slack absorbs floating-point rounding.
    const CGRect lastRect = last->convertRect_toView(last->bounds(), list->tableView());
    EXPECT_LE(CGRectGetMaxY(lastRect), CGRectGetMaxY(rowRect) + 0.01);
    EXPECT_GE(CGRectGetMinY(lastRect), CGRectGetMinY(rowRect));
    EXPECT_LE(CGRectGetMaxX(lastRect), 320 + 0.01) << "nor past the screen's edge";
    navigation->popToRootViewControllerAnimated(false);
    waitForReplies();
  }
}

// A photo tap opens the browser on that photo, with the large form of every
// photo of that mention (not of the mention above it).
TEST_F(AtMeTableViewControllerTest, APhotoOpensTheBrowserOnItWithItsMentionsPhotos) {
  // There are two mentions, with two and three photos. Tapping item 1 of section 1 must open the
  // browser with the tag set to the section and currentPage set to the item index, showing only
  // that mention's q photos.
  const auto list = openList(Value::array({mention(photoList(2)), mention(Value::array({{{"photo_url", "q/1.jpg"}},
                                                                                         {{"photo_url", "q/2.jpg"}},
                                                                                         {{"photo_url", "q/3.jpg"}}}))}),
                             1);
  const auto second = photo(list, 1, 1);
  ASSERT_TRUE(second);
  ASSERT_TRUE(Finger::tap(second)) << Finger::lastError();
  // The clock is advanced by the browser's animation duration, then the run loop is run until
  // idle, so the opening has finished before the window is searched.
  RunLoopTesting::advance(BrowserView::kAnimationDuration);
  RunLoopTesting::runUntilIdle();
  const auto browser = shownBrowser();
  ASSERT_TRUE(browser) << "no browser opened " << ScreenDump::describe(window);
  EXPECT_EQ(browser->tag(), 1) << "the second mention's";
  EXPECT_EQ(browser->photoURLs(),
            (std::vector<std::string>{server.imageHost() + "/q/1.jpg!w720.webp", server.imageHost() + "/q/2.jpg!w720.webp",
                                      server.imageHost() + "/q/3.jpg!w720.webp"}));
  EXPECT_EQ(browser->currentPage(), 1);
}

}  // namespace

}  // namespace AtMeTableViewControllerTests
