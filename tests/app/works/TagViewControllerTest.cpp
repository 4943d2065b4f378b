// The tag page against a scripted server: the two searches of a pull-down,
// the header, paging each tab, the empty rows, the people rows and their
// follow button, switching tabs, and opening a work of either kind.

#include <gtest/gtest.h>

#include "app/base/storage/EncryptedPreferences.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/works/ContentViewController.h"
#include "app/works/TagHeaderView.h"
#include "app/works/TagViewController.h"
#include "platform/image/UIImage.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableView.h"
#include "tests/app/messages/MessagesTestSupport.h"
#include "tests/support/Patience.h"

namespace {

// Tests the tag page against a scripted loopback server. The free functions build the JSON of
// works, people and result pages, and the fixture scripts the one search call the page makes for
// both tabs. Each tab's reply is keyed on the request's isUser field. `open` scripts both replies
// before it pushes the page, because pushing is what sends the two searches; tests that rescript
// later change only what the next search of that tab gets. `searched` reads back what each tab
// asked for, in the order sent. `row`, `grid` and `switchTo` reach the table, the thumbnail grid
// and the header buttons the way a finger would.
Value work(int id, const std::string& table = "SquGroupPic") {
  const std::string n = std::to_string(id);
  return {{"group_id", "g" + n}, {"uid", "3"}, {"gname", "作品" + n}, {"imgUrl", "/w/" + n + ".jpg"}, {"table", table}};
}

// Ids run from first through first + count - 1. For example, works(19, 2) gives g19 and g20, so a
// second page carries on the ids of works(1, 18) without repeats.
Value works(int first, int count) {
  Value list = Value::array();
  for (int i = first; i < first + count; ++i) list.push_back(work(i));
  return list;
}

// Both flags go out as the strings "1" or "0". PeopleRowsShowTheirFollowState uses three of their
// four combinations to pick the follow button's state and picture.
Value person(int id, const std::string& name, bool isFollowed = false, bool isFollow = false) {
  return {{"user_id", std::to_string(id)},
          {"user_name", name},
          {"user_avatar", "/a/" + std::to_string(id) + ".jpg"},
          {"descr", "简介" + std::to_string(id)},
          {"is_followed", isFollowed ? "1" : "0"},
          {"is_follow", isFollow ? "1" : "0"}};
}

class TagViewControllerTest : public MessagesTest {
 protected:
  // The totals travel as strings, as the page reads them. total_page is what decides whether a
  // pull-up asks for more: page(list, 2, 20) allows exactly one further page.
  static Value page(const Value& list, int totalPage, int totalCount) {
    return {{"dataList", list}, {"total_page", std::to_string(totalPage)}, {"total_count", std::to_string(totalCount)}};
  }
  // Both tabs call SjOther/searchKeyWorks, and only isUser tells them apart. These predicates let
  // one reply be scripted per tab, so the two replies can coexist.
  static bool isPeopleSearch(const LoopbackServer::Request& request) { return request.field("isUser") == "1"; }
  static bool isWorksSearch(const LoopbackServer::Request& request) { return request.field("isUser") == "0"; }

  void scriptWorks(Reply reply) { server.replyWhen("SjOther", "searchKeyWorks", isWorksSearch, std::move(reply)); }
  void scriptPeople(Reply reply) { server.replyWhen("SjOther", "searchKeyWorks", isPeopleSearch, std::move(reply)); }

  // The replies must be in place before push, since the page searches both tabs on appearing.
  // Tests then count exactly two search requests after open.
  std::shared_ptr<TagViewController> open(const std::string& keyWord, const Value& worksPage, const Value& peoplePage) {
    scriptWorks(success(worksPage));
    scriptPeople(success(peoplePage));
    auto tagPage = TagViewController::init();
    tagPage->setKeyWord(keyWord);
    push(tagPage);
    return tagPage;
  }

  // This keeps one field of every recorded search of one tab. For example, a failed people page 2
  // followed by a retry reads {"1", "2", "2"} for "page".
  std::vector<std::string> searched(const std::string& field, bool people) const {
    std::vector<std::string> values;
    for (const auto& request : server.requests("SjOther", "searchKeyWorks")) {
      if (isPeopleSearch(request) == people) values.push_back(request.field(field));
    }
    return values;
  }

  // This scrolls the row to the middle first because cellForRowAtIndexPath returns no cell for a
  // row that is not on screen. Lower rows, such as the fourth person, would otherwise come back
  // null.
  static std::shared_ptr<UITableViewCell> row(const std::shared_ptr<TagViewController>& tagPage, NSInteger index) {
    const auto table = tagPage->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(index, 0);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return table->cellForRowAtIndexPath(path);
  }
  // rectForRowAtIndexPath needs no visible cell, so heights can be checked without scrolling.
  static CGFloat rowHeight(const std::shared_ptr<TagViewController>& tagPage, NSInteger index) {
    return tagPage->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(index, 0)).size.height;
  }
  // The works tab shows all thumbnails in one SelfTableViewCell at row 0. On the people tab, or on
  // an empty works tab, row 0 is another cell, and the result is null.
  static std::shared_ptr<UICollectionView> grid(const std::shared_ptr<TagViewController>& tagPage) {
    const auto cell = std::dynamic_pointer_cast<SelfTableViewCell>(row(tagPage, 0));
    return cell ? cell->collectionView() : nullptr;
  }
  // The 0.5 s advance covers the page's delayed reload, which
  // SwitchingTabsReloadsLaterAndSlidesTheUnderline times at between 0.1 s and 0.35 s. A failed
  // ASSERT here ends only this helper, so callers go on and fail on their own checks.
  static void switchTo(const std::shared_ptr<TagViewController>& tagPage, bool people) {
    const auto header = tagPage->header();
    ASSERT_TRUE(header);
    ASSERT_TRUE(Finger::tap(people ? std::static_pointer_cast<UIView>(header->fansButton())
                                   : std::static_pointer_cast<UIView>(header->imageButton())));
    RunLoopTesting::advance(0.5);
  }
};

// An empty keyword falls back to a fixed default for both searches. Each asks for page 1 with a
// limit of 18, and sends the stored token.
TEST_F(TagViewControllerTest, WithoutAKeyWordThePageSearchesZavoOnBothTabs) {
  const auto tagPage = open("", page(works(1, 3), 1, 3), page(Value::array({person(7, "小七")}), 1, 1));
  EXPECT_EQ(tagPage->keyWord(), "Zavo");
  for (const bool people : {false, true}) {
    SCOPED_TRACE(people ? "people" : "works");
    EXPECT_EQ(searched("keyWords", people), std::vector<std::string>{"Zavo"});
    EXPECT_EQ(searched("page", people), std::vector<std::string>{"1"});
    EXPECT_EQ(searched("limit", people), std::vector<std::string>{"18"});
    EXPECT_EQ(searched("access_token", people), std::vector<std::string>{kToken});
  }
  EXPECT_EQ(tagPage->title(), "标签");
  EXPECT_EQ(MobClick::pageEvents().back(), (PageEvent{true, "标签页"}));
  // Once both replies are in, the pull-down refresh started by appearing must have ended.
  EXPECT_FALSE(Refresh::isHeaderRefreshing(*tagPage->tableView()));

  const auto header = tagPage->header();
  ASSERT_TRUE(header);
  // The header wraps the keyword in #…#, and the counts come from each tab's total_count, not from
  // the length of the list.
  EXPECT_EQ(header->keyWordLabel()->text(), "#Zavo#");
  EXPECT_EQ(header->imageCountLabel()->text(), "3");
  EXPECT_EQ(header->fansCountLabel()->text(), "1");
  EXPECT_EQ(tagPage->groupListArray().size(), 3u);
  EXPECT_EQ(tagPage->fansArray().size(), 1u);
}

// A tag reaches the page from a link in a text (which may end on a
// full-width blank) or from the search: blanks at its ends are no part of it.
TEST_F(TagViewControllerTest, BlanksAtTheEndsOfTheTagDoNotCount) {
  // Full-width (U+3000) and ASCII blanks are cut from both ends. The trimmed word is what both
  // searches send and what the header shows.
  const auto tagPage = open("\u3000老周 \u3000", page(works(1, 1), 1, 1), page(Value::array(), 1, 0));
  EXPECT_EQ(tagPage->keyWord(), "老周");
  EXPECT_EQ(searched("keyWords", false), std::vector<std::string>{"老周"});
  EXPECT_EQ(searched("keyWords", true), std::vector<std::string>{"老周"});
  ASSERT_TRUE(tagPage->header());
  EXPECT_EQ(tagPage->header()->keyWordLabel()->text(), "#老周#");
}

// The first page holds 18 of 20 works across 2 pages. The grid lays them out in squares a third of
// the screen wide, and the row is as tall as SelfTableViewCell computes for 18 images.
TEST_F(TagViewControllerTest, WorksPageByEighteenUntilTheLastPage) {
  const auto tagPage = open("街拍", page(works(1, 18), 2, 20), page(Value::array(), 1, 0));
  auto thumbnails = grid(tagPage);
  ASSERT_TRUE(thumbnails);
  EXPECT_EQ(thumbnails->numberOfItemsInSection(0), 18);
  const CGFloat third = UIScreen::mainScreen().bounds().size.width / 3;
  thumbnails->layoutIfNeeded();
  const auto first = thumbnails->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->frame().size.width, third);
  EXPECT_EQ(first->frame().size.height, third);
  EXPECT_EQ(rowHeight(tagPage, 0), SelfTableViewCell::getCollectionViewSizeWithImageCount(18).height);

  // The second pull-up appends the remaining 2 works, so the list and the grid both reach 20.
  scriptWorks(success(page(works(19, 2), 2, 20)));
  pullUp(*tagPage->tableView());
  EXPECT_EQ(tagPage->groupListArray().size(), 20u);
  EXPECT_EQ(grid(tagPage)->numberOfItemsInSection(0), 20);

  // A third pull-up on the last page sends nothing, so only pages 1 and 2 are ever asked for, and
  // the footer is left idle.
  pullUp(*tagPage->tableView());
  EXPECT_EQ(searched("page", false), (std::vector<std::string>{"1", "2"}));
  EXPECT_FALSE(Refresh::isFooterRefreshing(*tagPage->tableView()));
}

TEST_F(TagViewControllerTest, AThumbnailFadesInOnceItsPictureIsIn) {
  // The picture's answer (a failure) is held until the faded cell has been seen.
  server.serve("/w/1.jpg!168x168.webp", LoopbackServer::Reply::status(404).heldUntil("picture"));
  const auto tagPage = open("街拍", page(works(1, 1), 1, 1), page(Value::array(), 1, 0));
  const auto thumbnails = grid(tagPage);
  ASSERT_TRUE(thumbnails);
  thumbnails->layoutIfNeeded();
  const auto cell = std::dynamic_pointer_cast<ImageCollectionViewCell>(
      thumbnails->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0)));
  ASSERT_TRUE(cell);
  const auto picture = cell->imageView();
  EXPECT_EQ(picture->alpha(), 0);
  server.release("picture");
  EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return picture->alpha() == 1; }, kPatienceSeconds));
}

TEST_F(TagViewControllerTest, EmptyTabsSayTheyAreEmpty) {
  const auto tagPage = open("冷门", page(Value::array(), 1, 0), page(Value::array(), 1, 0));
  struct Tab {
    bool people;
    const char* text;
  };
  // The order works, people, works checks that going back to the first tab shows its empty row
  // again. Each empty row is 70 points tall.
  for (const Tab tab : {Tab{false, "还没有任何作品"}, Tab{true, "还没有任何人参与"}, Tab{false, "还没有任何作品"}}) {
    SCOPED_TRACE(tab.text);
    switchTo(tagPage, tab.people);
    ASSERT_EQ(tagPage->tableView()->numberOfRowsInSection(0), 1);
    const auto cell = row(tagPage, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), tab.text);
    EXPECT_EQ(rowHeight(tagPage, 0), 70);
  }
  // Switching asks for nothing.
  EXPECT_EQ(server.requests("SjOther", "searchKeyWorks").size(), 2u);
}

// The underline starts centred under the works button, one point above that button's bottom edge.
TEST_F(TagViewControllerTest, SwitchingTabsReloadsLaterAndSlidesTheUnderline) {
  const auto tagPage = open("街拍", page(works(1, 2), 1, 2), page(Value::array({person(7, "小七")}), 1, 1));
  const auto header = tagPage->header();
  ASSERT_TRUE(header);
  const CGFloat worksCentre = CGRectGetMidX(header->imageButton()->frame());
  const CGFloat peopleCentre = CGRectGetMidX(header->fansButton()->frame());
  EXPECT_EQ(header->line()->center().x, worksCentre);
  EXPECT_EQ(header->line()->center().y, CGRectGetMaxY(header->imageButton()->frame()) - 1);

  ASSERT_TRUE(Finger::tap(header->fansButton()));
  // status turns 1 as soon as the people button is tapped, but the table keeps showing the works
  // cell until the delayed reload.
  EXPECT_EQ(tagPage->status(), 1);
  RunLoopTesting::advance(0.1);
  EXPECT_TRUE(std::dynamic_pointer_cast<SelfTableViewCell>(row(tagPage, 0))) << "not reloaded before 0.3 s";
  RunLoopTesting::advance(0.25);
  EXPECT_TRUE(std::dynamic_pointer_cast<FansTableViewCell>(row(tagPage, 0)));
  EXPECT_EQ(tagPage->header()->line()->center().x, peopleCentre);
  EXPECT_EQ(server.requests("SjOther", "searchKeyWorks").size(), 2u);
}

TEST_F(TagViewControllerTest, PeopleRowsShowTheirFollowState) {
  // Person 1 carries the stored user name, so that row hides its follow button. The name match is
  // all that ties the row to the current user here.
  EncryptedPreferences::setEncryptedValue_forKey("我自己", "user_name");
  const Value people = Value::array({person(1, "我自己"), person(2, "互粉", true, true), person(3, "我关注", true, false),
                                     person(4, "陌生人", false, true)});
  const auto tagPage = open("街拍", page(Value::array(), 1, 0), page(people, 1, 4));
  switchTo(tagPage, true);

  const auto own = std::dynamic_pointer_cast<FansTableViewCell>(row(tagPage, 0));
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->fansButton()->isHidden());
  EXPECT_EQ(own->nameLabel()->text(), "我自己");
  EXPECT_EQ(own->profileLabel()->text(), "简介1");
  EXPECT_EQ(own->avatar()->tag(), 1);

  struct Case {
    NSInteger row;
    bool selected;
    const char* selectedImage;
  };
  // Row 1, with both flags set, is selected with "eachfans". Row 2, followed only, is selected
  // with "fansed". Row 3, with only is_follow set, is unselected but still has "eachfans" ready
  // for its selected state.
  for (const Case c : {Case{1, true, "eachfans"}, Case{2, true, "fansed"}, Case{3, false, "eachfans"}}) {
    SCOPED_TRACE(c.row);
    const auto cell = std::dynamic_pointer_cast<FansTableViewCell>(row(tagPage, c.row));
    ASSERT_TRUE(cell);
    const auto button = cell->fansButton();
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->isSelected(), c.selected);
    EXPECT_EQ(button->imageForState(UIControlStateNormal)->name(), "fans");
    EXPECT_EQ(button->imageForState(UIControlStateSelected)->name(), c.selectedImage);
    EXPECT_EQ(rowHeight(tagPage, c.row), 70);
  }
}

TEST_F(TagViewControllerTest, FollowingSendsTheNewStateAndARefusalRestoresIt) {
  const auto tagPage = open("街拍", page(Value::array(), 1, 0), page(Value::array({person(9, "小九")}), 1, 1));
  switchTo(tagPage, true);
  auto cell = std::dynamic_pointer_cast<FansTableViewCell>(row(tagPage, 0));
  ASSERT_TRUE(cell);

  // The button is disabled from the tap until the reply arrives. After a taken follow, the person
  // reads as followed, and the call carries the user id and the token.
  server.reply("SjUser", "add_interest", success(Value::object()));
  ASSERT_TRUE(Finger::tap(cell->fansButton()));
  EXPECT_FALSE(cell->fansButton()->isEnabled());
  waitForReplies();
  EXPECT_TRUE(cell->fansButton()->isEnabled());
  EXPECT_TRUE(tagPage->fansArray().front()->isFollowed);
  ASSERT_EQ(server.requests("SjUser", "add_interest").size(), 1u);
  EXPECT_EQ(server.requests("SjUser", "add_interest").front().field("user_id_list"), "9");
  EXPECT_EQ(server.requests("SjUser", "add_interest").front().field("token"), kToken);
  EXPECT_TRUE(toastTexts(window).empty());

  // A refused unfollow puts isFollowed back to true, enables the button again, and shows the
  // server's text as the only toast.
  server.reply("SjUser", "un_interest", refusal("稍后再试"));
  ASSERT_TRUE(Finger::tap(cell->fansButton()));
  waitForReplies();
  EXPECT_TRUE(tagPage->fansArray().front()->isFollowed) << "restored";
  EXPECT_TRUE(cell->fansButton()->isEnabled());
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"稍后再试"});
}

// A refused tab ends the refresh with the server's text; the table shows
// what did arrive (the people) and never reads the refused tab as empty.
TEST_F(TagViewControllerTest, ARefusedFirstPageEndsTheRefreshAndShowsWhatArrived) {
  // The page opens with 2 works. The pull-down then refuses the works tab while the people tab
  // succeeds, so the people count updates and the works count keeps its earlier 2.
  const auto tagPage = open("街拍", page(works(1, 2), 1, 2), page(Value::array(), 1, 0));
  scriptWorks(refusal("搜索失败"));
  scriptPeople(success(page(Value::array({person(7, "小七")}), 1, 1)));
  pullDown(*tagPage->tableView());
  EXPECT_FALSE(Refresh::isHeaderRefreshing(*tagPage->tableView()));
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"搜索失败"});
  EXPECT_EQ(tagPage->fansArray().size(), 1u);
  EXPECT_EQ(tagPage->header()->fansCountLabel()->text(), "1");
  EXPECT_EQ(tagPage->header()->imageCountLabel()->text(), "2") << "the last count the server told";

  scriptWorks(success(page(works(1, 2), 1, 2)));
  scriptPeople(success(page(Value::array({person(7, "小七")}), 1, 1)));
  pullDown(*tagPage->tableView());
  EXPECT_EQ(tagPage->header()->fansCountLabel()->text(), "1");
}

// A refused page 2 leaves the people counter at 1, so the next pull-up asks for page 2 again. The
// works tab's counter stays at 1 throughout.
TEST_F(TagViewControllerTest, AFailedNextPageAsksForTheSamePageAgain) {
  const auto tagPage = open("街拍", page(Value::array(), 1, 0), page(Value::array({person(1, "甲")}), 3, 40));
  switchTo(tagPage, true);
  scriptPeople(refusal("忙"));
  pullUp(*tagPage->tableView());
  EXPECT_EQ(tagPage->fansCurrentPage(), 1);
  EXPECT_FALSE(Refresh::isFooterRefreshing(*tagPage->tableView()));
  scriptPeople(success(page(Value::array({person(2, "乙")}), 3, 40)));
  pullUp(*tagPage->tableView());
  EXPECT_EQ(searched("page", true), (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(tagPage->fansArray().size(), 2u);
  // The works tab keeps its own counter.
  EXPECT_EQ(tagPage->imageCurrentPage(), 1);
}

TEST_F(TagViewControllerTest, AWorkOpensAsASquareWorkOnlyForTheExactTable) {
  struct Case {
    const char* table;
    const char* mod;
    const char* act;
    bool custom;
  };
  // Only the exact table name "SquGroupPic" opens through SjSqu/detail as a custom page. Any other
  // spelling, including one that differs only in case, goes through SjActivity/actGroupDetails.
  for (const Case c : {Case{"SquGroupPic", "SjSqu", "detail", true},
                       Case{"squgrouppic", "SjActivity", "actGroupDetails", false},
                       Case{"ActivityGroupPic", "SjActivity", "actGroupDetails", false}}) {
    SCOPED_TRACE(c.table);
    // Each pass starts from a clean server and the root screen. Waiting 4 s lets toasts from the
    // previous detail page go, so they are not counted in this pass.
    server.reset();
    navigation->popToRootViewControllerAnimated(false);
    // Let the last detail page's toasts go.
    RunLoopTesting::advance(4);
    const auto tagPage = open("街拍", page(Value::array({work(5, c.table)}), 1, 1), page(Value::array(), 1, 0));
    server.reply(c.mod, c.act,
                 success({{"group_id", "g5"},
                          {"group_descr", "内容"},
                          {"content", "内容"},
                          {"act_group_id", "g5"},
                          {"act_id", "a1"},
                          {"feed_id", "f5"},
                          {"user_info", {{"user_id", "3"}, {"user_name", "作者"}}}}));
    const auto thumbnails = grid(tagPage);
    ASSERT_TRUE(thumbnails);
    thumbnails->layoutIfNeeded();
    ASSERT_TRUE(thumbnails->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0)));
    // The detail page is pushed only once its reply arrives. Until then, the tag page stays on
    // top.
    EXPECT_EQ(top(), tagPage) << "not before the work has arrived";
    waitForReplies();
    RunLoopTesting::advance(1);
    ASSERT_EQ(server.requests(c.mod, c.act).size(), 1u);
    EXPECT_EQ(server.requests(c.mod, c.act).front().field("group_id"), "g5");
    const auto detail = std::dynamic_pointer_cast<ContentViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->isCustom(), c.custom);
    EXPECT_EQ(detail->title(), "正文");
    ASSERT_TRUE(detail->contentObject());
    EXPECT_EQ(detail->contentObject()->content.value_or(""), "内容");
  }
}

// A refused detail call pushes nothing, so the tag page stays on top.
TEST_F(TagViewControllerTest, ARefusedSquareWorkStaysOnTheTagPage) {
  const auto tagPage = open("街拍", page(works(5, 1), 1, 1), page(Value::array(), 1, 0));
  server.reply("SjSqu", "detail", refusal("作品已删除"));
  const auto thumbnails = grid(tagPage);
  ASSERT_TRUE(thumbnails);
  thumbnails->layoutIfNeeded();
  ASSERT_TRUE(thumbnails->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0)));
  waitForReplies();
  RunLoopTesting::advance(1);
  EXPECT_EQ(top(), tagPage);
}

}  // namespace
