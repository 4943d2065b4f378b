// The person picker: the follow list from the server (request, reply shapes,
// failures) or from the stored preference, its A-Z sections and side index,
// the search, picks from either table, and closing.

#include <gtest/gtest.h>

#include "app/base/util/Alert.h"
#include "app/publishing/SearchTableViewController.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITableViewCell.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;

// A delegate that records each call as a line with the info in JSON; on a pick it dismisses the
// picker itself, and that produces the "will dismiss" and "did dismiss" lines after "did select".
class PickerOwner : public UIViewController, public SearchTableViewControllerDelegate {
 public:
  void SearchTableViewController_DidSelectedInfo(SearchTableViewController& picker, const Value& info) override {
    calls.push_back("did select " + toJSON(info));
    picker.dismissViewControllerAnimated_completion(true);
  }
  void SearchTableViewController_WillDismissWithSelectedInfo(SearchTableViewController&, const Value& info) override {
    calls.push_back("will dismiss " + toJSON(info));
  }
  void SearchTableViewController_DidDismissWithSelectedInfo(SearchTableViewController&, const Value& info) override {
    calls.push_back("did dismiss " + toJSON(info));
  }
  std::vector<std::string> calls;
};

Value user(const std::string& name, const std::string& id) { return {{"user_name", name}, {"user_id", id}}; }

// Wraps a user list in a successful one-page reply whose total_count is the list's size.
Value followReply(const Value& users) {
  return {{"status", 1}, {"data", {{"followed_list", users}, {"total_page", 1}, {"total_count", users.size()}}}};
}

class SearchTableViewControllerTest : public FrameTest {
 protected:
  // UI faults are collected for the whole test, and TearDown turns each one into a failure. The
  // owner sits in a navigation controller as the window's root, so it can present the picker.
  void SetUp() override {
    FrameTest::SetUp();
    UIFaults::setCollecting(true);
    signIn("token-abc");
    window = showKeyWindow();
    owner = std::make_shared<PickerOwner>();
    window->setRootViewController(UINavigationController::initWithRootViewController(owner));
    RunLoopTesting::runUntilIdle();
  }
  void TearDown() override {
    for (const auto& f : UIFaults::take()) ADD_FAILURE() << "unexpected fault " << f.kind << ": " << f.message;
    UIFaults::setCollecting(false);
    FrameTest::TearDown();
  }
  // Presented as the compose screen presents it, once the server answered.
  void present(bool wait = true) {
    // A fresh picker is built on each call, so a test can present it again after a dismissal; with
    // wait set to false, the follow-list request is left running.
    picker = SearchTableViewController::initWithStyle(UITableViewStyle::Plain);
    picker->setDeleagte(owner);
    picker->setTitle("@联系人");
    owner->presentViewController_animated_completion(UINavigationController::initWithRootViewController(picker), true);
    if (wait) waitForReplies();
  }
  // Section title -> names, for the non-empty sections.
  std::vector<std::string> sections() const {
    std::vector<std::string> shown;
    auto table = picker->tableView();
    // Table section s matches sortedSectionArray()[s], so each section's names are read from that
    // array by the same index.
    for (NSInteger s = 0; s < table->numberOfSections(); ++s) {
      const auto title = picker->tableView_titleForHeaderInSection(*table, s);
      if (table->numberOfRowsInSection(s) == 0) {
        EXPECT_FALSE(title) << "an empty section has no header";
        continue;
      }
      // "?" marks a non-empty section that has no header, which makes that case visible in the
      // comparison.
      std::string line = title.value_or("?") + ":";
      for (const auto& person : picker->sortedSectionArray()[static_cast<std::size_t>(s)]) line += " " + person.lastName;
      shown.push_back(line);
    }
    return shown;
  }
  // A finger on the search bar, its clear button, then the keys.
  void type(const std::string& text) {
    ASSERT_TRUE(UserInput::typeInto(picker->searchController()->searchBar(), text));
  }
  std::vector<std::string> results() const {
    std::vector<std::string> titles;
    // Results are read from filteredCell, the entries behind the results table, by their title.
    for (const auto& entry : picker->resultsTableController()->filteredCell()) titles.push_back(entry["title"]);
    return titles;
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<PickerOwner> owner;
  std::shared_ptr<SearchTableViewController> picker;
};

TEST_F(SearchTableViewControllerTest, AsksForTheWholeFollowListInOnePageWithASpinnerMeanwhile) {
  // heldUntil holds the reply back until release("follow list"), so the loading state can be
  // checked.
  server.reply("SjUserCenter", "new_follow_list",
               Reply::json(followReply(Value::array({user("Tom", "7")}))).heldUntil("follow list"));
  present(false);
  RunLoopTesting::runUntilIdle();
  ASSERT_TRUE(picker->spinner());
  EXPECT_TRUE(picker->spinner()->isAnimating());
  EXPECT_EQ(picker->spinner()->frame(), CGRectMake(135, 40, 50, 50));
  EXPECT_TRUE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible());
  EXPECT_EQ(picker->tableView()->numberOfSections(), 0) << "no sections while the request runs";
  server.release("follow list");
  waitForReplies();
  const auto sent = server.requests("SjUserCenter", "new_follow_list");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].field("access_token"), "token-abc");
  // The whole list is requested as a single page: page 1 with a limit of 100000.
  EXPECT_EQ(sent[0].field("limit"), "100000");
  EXPECT_EQ(sent[0].field("page"), "1");
  EXPECT_FALSE(picker->spinner()->isAnimating());
  EXPECT_FALSE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible());
  EXPECT_EQ(sections(), std::vector<std::string>{"T: Tom"});
  EXPECT_EQ(picker->navigationItem()->leftBarButtonItem()->title(), "取消");
}

TEST_F(SearchTableViewControllerTest, NamesFallIntoSectionsByTheirFirstLetterOrMandarinInitial) {
  server.reply("SjUserCenter", "new_follow_list",
               followReply(Value::array({user("tom", "1"), user("王小二", "2"), user("Tom", "3"), user("9lives", "4"),
                                         user("tina", "5"), user("曾可", "6"), user("_x", "7"), user("Ann王", "8"),
                                         user("😀笑", "9"), user("李四", "10"), user("陈一", "11"), user("林", "12"),
                                         user("Émile", "13")})));
  present();
  // Chinese names of one initial keep the server's order; Latin names sort
  // by the collation ("tina" < "tom" < "Tom"); a name that is not plain ASCII
  // is keyed by its first character alone.
  EXPECT_EQ(sections(), (std::vector<std::string>{"C: 曾可 陈一", "L: 李四 林", "T: tina tom Tom", "W: 王小二",
                                                  "#: _x Ann王 😀笑 Émile 9lives"}));
  const auto table = picker->tableView();
  const auto index = picker->sectionIndexTitlesForTableView(*table);
  ASSERT_TRUE(index);
  // There are 27 titles, A to Z and then "#"; each title's index is also its section, so "W" at 22
  // goes to section 22.
  EXPECT_EQ(index->size(), 27u) << "all the index titles, even for empty sections";
  EXPECT_EQ(index->front(), "A");
  EXPECT_EQ(index->back(), "#");
  EXPECT_EQ(picker->tableView_sectionForSectionIndexTitle_atIndex(*table, "W", 22), 22);
}

TEST_F(SearchTableViewControllerTest, RefusedMalformedOrFailedRepliesLeaveAnEmptyListAndAWorkingSearch) {
  const struct {
    const char* name;
    Reply reply;
    std::vector<std::string> toasts;
  } cases[] = {
      {"refused", Reply::json({{"status", 0}, {"error_info", "请先登录"}}), {"请先登录"}},
      // A reply without the list is a failed read, as a lost connection.
      {"no list", Reply::json({{"status", 1}, {"data", {{"followed_list", "none"}}}}), {"网络连接失败!"}},
      {"data not a dictionary", Reply::json({{"status", 1}, {"data", Value::array()}}), {"网络连接失败!"}},
      {"transport", Reply::status(500), {"网络连接失败!"}},
  };
  // Every case uses the same fixture; after each one the picker is dismissed and time is advanced,
  // so the next present starts fresh.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reply("SjUserCenter", "new_follow_list", c.reply);
    present();
    // A refusal shows the server's error_info; every other failure shows the generic network
    // failure text.
    EXPECT_EQ(toastTexts(window), c.toasts);
    EXPECT_FALSE(picker->spinner()->isAnimating());
    EXPECT_FALSE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible());
    EXPECT_EQ(picker->tableView()->numberOfSections(), 0) << "the list stays as it was while loading";
    EXPECT_TRUE(picker->tableView()->tableFooterView()) << "the failure line shows";
    RunLoopTesting::advance(Alert::kFadeDuration);  // the next case's toasts read alone
    // The search still runs on the empty list and finds nothing.
    type("a");
    EXPECT_TRUE(results().empty());
    picker->dismiss();
    RunLoopTesting::advance(2);
  }
}

TEST_F(SearchTableViewControllerTest, AnEmptyFollowListShowsNoRowsNoHeadersAndASearchThatFindsNothing) {
  server.reply("SjUserCenter", "new_follow_list", followReply(Value::array()));
  present();
  const auto table = picker->tableView();
  // An empty list still gives all 27 sections, each with no rows, so sections() returns nothing.
  EXPECT_EQ(table->numberOfSections(), 27);
  EXPECT_TRUE(sections().empty());
  EXPECT_TRUE(toastTexts(window).empty());
  type("a");
  EXPECT_TRUE(picker->searchController()->isActive());
  EXPECT_TRUE(results().empty());
}

TEST_F(SearchTableViewControllerTest, AStoredFollowListIsUsedWithoutAsking) {
  // The stored entries already have the shape a pick hands on, title and user_id, and the picker
  // files them by title.
  NSUserDefaults::standardUserDefaults()->setObject_forKey(
      Value::array({{{"title", "Zoe"}, {"user_id", "3"}}, {{"title", "安"}, {"user_id", "4"}}}),
      SearchTableViewController::kFollowListPreference);
  present();
  EXPECT_TRUE(server.requests("SjUserCenter", "new_follow_list").empty());
  // With no request there is no spinner at all, so spinner() is null rather than idle.
  EXPECT_FALSE(picker->spinner());
  EXPECT_EQ(sections(), (std::vector<std::string>{"A: 安", "Z: Zoe"}));
}

TEST_F(SearchTableViewControllerTest, SearchKeepsNamesHoldingEveryWordInAnyCase) {
  server.reply("SjUserCenter", "new_follow_list",
               followReply(Value::array({user("Anna Lee", "1"), user("lee ann", "2"), user("Bob", "3"),
                                         user("小明 Lee", "4"), {{"user_name", nullptr}, {"user_id", "5"}}})));
  present();
  // A query is split into words on blanks, tabs and the full-width blank U+3000; a name is kept
  // when it contains every word in any case, and results keep the server's order. A query of
  // blanks alone has no words and keeps everyone, including the null name shown as "".
  const struct {
    const char* text;
    std::vector<std::string> found;
  } cases[] = {
      {"lee", {"Anna Lee", "lee ann", "小明 Lee"}},
      {"ANN LEE", {"Anna Lee", "lee ann"}},
      {"lee  ann", {"Anna Lee", "lee ann"}},
      {"   ", {"Anna Lee", "lee ann", "Bob", "小明 Lee", ""}},
      {" 小明 ", {"小明 Lee"}},
      {"\u3000小明\u3000", {"小明 Lee"}},
      {"Bob\t", {"Bob"}},
      // The full-width blank of a Chinese keyboard parts words too.
      {"小明\u3000lee", {"小明 Lee"}},
      {"\u3000 ", {"Anna Lee", "lee ann", "Bob", "小明 Lee", ""}},
      {"zz", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    type(c.text);
    EXPECT_EQ(results(), c.found);
    EXPECT_EQ(picker->resultsTableController()->tableView()->numberOfRowsInSection(0),
              static_cast<NSInteger>(c.found.size()));
  }
}

TEST_F(SearchTableViewControllerTest, APickFromTheListOrTheResultsHandsTheSameShapeToTheDelegate) {
  // replyByDefault is used because the picker is presented three times and asks for the list each
  // time.
  server.replyByDefault(
      "SjUserCenter", "new_follow_list",
      Reply::json(followReply(Value::array({user("Tom", "7"), user("王五", "8"), {{"user_name", nullptr}, {"user_id", 9}}}))));
  present();
  // Section 19 is T in A–Z order, so row 0 there is Tom; the owner's dismissal then brings the two
  // dismiss calls.
  ASSERT_TRUE(picker->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 19)));
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(owner->calls, (std::vector<std::string>{R"(did select {"title":"Tom","user_id":"7"})",
                                                    R"(will dismiss {"title":"Tom","user_id":"7"})",
                                                    R"(did dismiss {"title":"Tom","user_id":"7"})"}));

  owner->calls.clear();
  present();
  type("王");
  ASSERT_TRUE(picker->searchController()->isActive());
  const auto resultsTable = picker->resultsTableController()->tableView();
  ASSERT_EQ(resultsTable->numberOfRowsInSection(0), 1);
  resultsTable->layoutIfNeeded();
  // The table is laid out first so the row has a cell to tap.
  ASSERT_TRUE(resultsTable->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  EXPECT_FALSE(picker->searchController()->isActive()) << "the results close before the delegate hears";
  EXPECT_FALSE(picker->searchController()->searchBar()->isFirstResponder());
  RunLoopTesting::runUntilIdle();
  ASSERT_FALSE(owner->calls.empty());
  EXPECT_EQ(owner->calls.front(), R"(did select {"title":"王五","user_id":"8"})");

  owner->calls.clear();
  present();
  const auto table = picker->tableView();
  // Section 26 is "#", where the nameless entry lands; it is scrolled to the top so the tap finds
  // its row, and its numeric id 9 is handed on as the text "9".
  table->scrollToRowAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForRow_inSection(0, 26),
                                                          UITableViewScrollPosition::Top, false);
  ASSERT_TRUE(table->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 26)));
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(owner->calls.front(), R"(did select {"title":"","user_id":"9"})") << "a null name is an empty title";
}

// The title goes into the compose text as the mention: a name that is no
// text, or none at all, is an empty title, never "(null)" or a dump.
// A name that is no text is an empty title; an entry without a user id
// names nobody to pick and is left out.
TEST_F(SearchTableViewControllerTest, ANameThatIsNoTextIsAnEmptyTitle) {
  // The four entries have a name that is a dictionary, a missing name, a numeric name, and an
  // array name whose id is a dictionary.
  server.reply("SjUserCenter", "new_follow_list",
               followReply(Value::array({{{"user_name", {{"comment_me_list", 1}}}, {"user_id", "1"}},
                                         {{"user_id", 2}},
                                         {{"user_name", 12345}, {"user_id", "3"}},
                                         {{"user_name", Value::array({"x"})}, {"user_id", {{"id", 4}}}}})));
  present();
  // A query of blanks alone lists every entry that was kept, so all the titles can be seen.
  type("   ");
  EXPECT_EQ(results(), (std::vector<std::string>{"", "", ""}));
  std::vector<std::string> ids;
  for (const auto& entry : picker->resultsTableController()->filteredCell()) ids.push_back(entry["user_id"]);
  // The numeric id 2 comes out as "2", and the fourth entry, whose id is a dictionary, is absent.
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(SearchTableViewControllerTest, CancelClosesWithoutAPickAndReportsTheLastOne) {
  server.reply("SjUserCenter", "new_follow_list", followReply(Value::array({user("Tom", "7")})));
  present();
  // performAction fires the bar item as a tap would; since nothing was picked, both dismiss calls
  // carry null and DidSelected is never called.
  picker->navigationItem()->leftBarButtonItem()->performAction();
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"will dismiss null", "did dismiss null"}));
  EXPECT_FALSE(owner->presentedViewController());
}

TEST_F(SearchTableViewControllerTest, TouchingAnIndexTitleScrollsToItsSection) {
  Value many = Value::array();
  // Thirty "a" names fill section A, so Z's "zed" starts off screen.
  for (int i = 0; i < 30; ++i) many.push_back(user("a" + std::to_string(i), std::to_string(i)));
  many.push_back(user("zed", "99"));
  server.reply("SjUserCenter", "new_follow_list", followReply(many));
  present();
  const auto table = picker->tableView();
  // Index title 25 is Z, which is section 25; after the tap, that section's first row must be
  // among the visible rows.
  ASSERT_TRUE(table->tapSectionIndexTitleAtIndex(25));
  const auto visible = table->indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  EXPECT_TRUE(std::find(visible.begin(), visible.end(), NSIndexPath::indexPathForRow_inSection(0, 25)) != visible.end());
}

}  // namespace
