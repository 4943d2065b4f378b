// User and tag search against a scripted server: the two requests of a
// search, the users and tags tabs with their empty and refused cases,
// paging, follow buttons and the tag row that opens the tag page.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/PersonalProfileBodyTableViewCell.h"
#include "app/people/SearchHeader.h"
#include "app/people/SearchZavofanViewController.h"
#include "app/people/TAGTableViewCell.h"
#include "app/works/TagViewController.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/people/PeopleTestSupport.h"

namespace {

// Each test gets a new search page, titled "搜索" and pushed onto the navigation stack. The helpers
// queue scripted replies, type into the header's field and press its return key, switch the
// header's segment, and read rows from the page's single table section.
class SearchZavofanViewControllerTest : public PeopleTest {
 protected:
  // The base set-up runs before the page is made and pushed, so the page is pushed onto the stack
  // that set-up prepared.
  void SetUp() override {
    PeopleTest::SetUp();
    page = SearchZavofanViewController::init();
    page->setTitle("搜索");
    push(page);
  }

  // Builds the body of a users search: "total" is the number of entries given and total_page is
  // how many pages the page may ask for. With 1 page a pull-up sends nothing; with 3, pull-ups go
  // on to page 3. For example, found({a, b}, 1) gives total 2 and total_page 1.
  static Reply found(const std::vector<Value>& entries, int totalPage) {
    return success({{"group_list", listOf(entries)}, {"total", entries.size()}, {"total_page", totalPage}});
  }
  // Builds the body of the tag count: total_count is what the tag row shows as the number of
  // works, so tagCount(12) appears as "12张作品".
  static Reply tagCount(int count) { return success({{"total_count", count}}); }

  // Types the text and presses the search key; the answers arrive.
  void search(const std::string& text) {
    const auto field = page->header()->txtField();
    // An ASSERT in this void helper ends only the helper; the calling test goes on and fails at
    // its own checks.
    ASSERT_TRUE(UserInput::typeInto(field, text));
    // The keyboard's search key, through the field.
    EXPECT_TRUE(field->pressReturn());
    // Both replies must arrive before the table has rows, and layout must settle before a row can
    // be read off it.
    waitForReplies();
    settleLayout();
  }

  // Index 0 is the users tab and index 1 the tags tab, as the tests below use them.
  void showTab(NSInteger index) {
    ASSERT_TRUE(UserInput::tapSegment(page->header()->segment1(), index));
    settleLayout();
  }

  // The row is scrolled to the middle and laid out before it is read. This way a row beyond the
  // first screen, such as the twelfth user, has a cell to return; the cell may be a reused one.
  std::shared_ptr<UITableViewCell> row(NSInteger row) {
    const auto table = page->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(row, 0);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return table->cellForRowAtIndexPath(path);
  }

  // The page under test, made anew in each SetUp.
  std::shared_ptr<SearchZavofanViewController> page;
};

// One search sends two requests with the same words: the users search, on page 1 with limit 10,
// and the tag count, which carries the access token. Switching to the tags tab afterwards reuses
// what came back and asks for nothing.
TEST_F(SearchZavofanViewControllerTest, ASearchAsksForUsersAndTheTagCountAndShowsBoth) {
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
  server.reply("SjOther", "searchUserName", found({userEntry("2"), userEntry("3")}, 1));
  server.reply("SjOther", "keyWordsNum", tagCount(12));
  search("风景");
  EXPECT_EQ(sent("SjOther", "searchUserName", "keyWords"), std::vector<std::string>{"风景"});
  EXPECT_EQ(sent("SjOther", "searchUserName", "page"), std::vector<std::string>{"1"});
  EXPECT_EQ(sent("SjOther", "searchUserName", "limit"), std::vector<std::string>{"10"});
  EXPECT_EQ(sent("SjOther", "keyWordsNum", "keyWords"), std::vector<std::string>{"风景"});
  EXPECT_EQ(sent("SjOther", "keyWordsNum", "access_token"), std::vector<std::string>{kToken});
  EXPECT_FALSE(page->loadingView());
  // Two rows for the two entries. The entries are named "用户" and described "简介" with the id
  // appended, so the second row shows user 3.
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
  const auto user = std::dynamic_pointer_cast<FansTableViewCell>(row(1));
  ASSERT_TRUE(user);
  EXPECT_EQ(user->nameLabel()->text(), "用户3");
  EXPECT_EQ(user->profileLabel()->text(), "简介3");

  // Showing the tags tab must not repeat the users search; the request count stays at one.
  showTab(1);
  EXPECT_EQ(server.requests("SjOther", "searchUserName").size(), 1u);
  const auto tag = std::dynamic_pointer_cast<TAGTableViewCell>(row(0));
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->tagLab()->text(), "#风景#");
  EXPECT_EQ(tag->numberLab()->text(), "12张作品");
}

// An empty field reaches neither request. Both result flags still read true, which is what the
// page reports before anything has been searched.
TEST_F(SearchZavofanViewControllerTest, AnEmptyFieldSendsNothing) {
  search("");
  EXPECT_TRUE(server.requests("SjOther", "searchUserName").empty());
  EXPECT_TRUE(server.requests("SjOther", "keyWordsNum").empty());
  EXPECT_TRUE(page->hasZavofanResult());
  EXPECT_TRUE(page->hasTagResult());
}

// "Not found" only when the server found nobody: a refused search says why,
// in the server's words or ours, and never reads as an empty result.
TEST_F(SearchZavofanViewControllerTest, NotFoundOnlyWhenTheServerFoundNobody) {
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0) << "nothing before a search";
  // Each case answers the same search differently. Only an empty group_list gives the not-found
  // text; a refusal's own message is shown as it stands, and a refusal without text, an HTTP 500
  // and a body served as HTML all give the page's failure text.
  const struct {
    const char* name;
    Reply reply;
    std::string row;
  } cases[] = {
      {"found nobody", found({}, 0), SearchZavofanViewController::kNotFoundText},
      {"refused", refusal("出错了"), "出错了"},
      {"refused without a text", Reply::json({{"status", 0}}), SearchZavofanViewController::kSearchFailedText},
      {"failed on its way", Reply::status(500), SearchZavofanViewController::kSearchFailedText},
      {"unreadable", Reply::text("{}", "text/html; charset=utf-8"), SearchZavofanViewController::kSearchFailedText},
  };
  // The cases run one after another on the same page, so each search replaces the previous case's
  // row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reply("SjOther", "searchUserName", c.reply);
    // The tag count is answered in every case so that both requests of the search get a reply.
    server.reply("SjOther", "keyWordsNum", tagCount(0));
    search("无人");
    // A single message row stands in the users list in place of any users.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
    const auto notFound = std::dynamic_pointer_cast<PersonalProfileBodyTableViewCell>(row(0));
    ASSERT_TRUE(notFound);
    EXPECT_EQ(notFound->textForDesrLabel(), c.row);
  }
}

// A zero count clears hasTagResult, yet the tag row is still drawn and still opens the tag page
// for the searched words.
TEST_F(SearchZavofanViewControllerTest, ATagWithoutWorksStillHasItsTallRowWhichOpensTheTagPage) {
  server.reply("SjOther", "searchUserName", found({userEntry("2")}, 1));
  server.reply("SjOther", "keyWordsNum", tagCount(0));
  search("冷门");
  showTab(1);
  EXPECT_FALSE(page->hasTagResult());
  const auto table = page->tableView();
  EXPECT_EQ(table->numberOfRowsInSection(0), 1);
  // The row fills the table below 98 points; a table 600 points high gives the row 502.
  EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)).size.height,
            table->frame().size.height - 98);
  const auto tag = std::dynamic_pointer_cast<TAGTableViewCell>(row(0));
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->numberLab()->text(), "0张作品");
  // Finger::lastError says why a tap did not land.
  ASSERT_TRUE(table->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0))) << Finger::lastError();
  // The tag page is pushed and may ask the server for its own data before it is checked.
  waitForReplies();
  const auto tagPage = std::dynamic_pointer_cast<TagViewController>(top());
  ASSERT_TRUE(tagPage);
  EXPECT_EQ(tagPage->keyWord(), "冷门");
}

// A tag count that was refused or failed shows the page's count-failed text, never "0张作品", while
// the tag name is still shown.
TEST_F(SearchZavofanViewControllerTest, ATagCountThatDidNotComeIsNotZero) {
  const struct {
    const char* name;
    Reply reply;
  } cases[] = {{"refused", refusal("出错了")}, {"failed", Reply::status(500)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reply("SjOther", "searchUserName", found({userEntry("2")}, 1));
    server.reply("SjOther", "keyWordsNum", c.reply);
    search("冷门");
    showTab(1);
    const auto tag = std::dynamic_pointer_cast<TAGTableViewCell>(row(0));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->tagLab()->text(), "#冷门#");
    EXPECT_EQ(tag->numberLab()->text(), SearchZavofanViewController::kCountFailedText);
    // Back to the users tab so that each case searches from the same tab.
    showTab(0);
  }
}

// Replies are consumed in the order they are queued. After page 1, the pull-ups send page 2
// (found), page 3 (refused), page 3 (unreadable) and page 3 (found); the fifth pull-up sends
// nothing because total_page is 3. This gives the pages 1, 2, 3, 3, 3.
TEST_F(SearchZavofanViewControllerTest, PagingRestartsWithEachSearchAndPagesTheSearchMade) {
  server.reply("SjOther", "searchUserName", found({userEntry("1")}, 3));
  server.reply("SjOther", "keyWordsNum", tagCount(1));
  search("a");
  server.reply("SjOther", "searchUserName", found({userEntry("2")}, 3));
  server.reply("SjOther", "searchUserName", refusal("忙"));
  server.reply("SjOther", "searchUserName", Reply::text("{}", "text/html; charset=utf-8"));
  server.reply("SjOther", "searchUserName", found({userEntry("3")}, 3));
  pullUp(*page->tableView());
  pullUp(*page->tableView());  // refused: the same page next time
  pullUp(*page->tableView());  // unreadable: the spinner stops, the same page next time
  // After an unreadable answer the footer spinner must stop rather than wait forever.
  EXPECT_FALSE(Refresh::isFooterRefreshing(*page->tableView()));
  pullUp(*page->tableView());
  pullUp(*page->tableView());  // the last page is in
  EXPECT_EQ(sent("SjOther", "searchUserName", "page"), (std::vector<std::string>{"1", "2", "3", "3", "3"}));
  // Users 1, 2 and 3: the refused and unreadable answers added nothing to the list.
  EXPECT_EQ(page->groupListArray().size(), 3u);

  // A new search starts over: its own total_page of 2, the current page back at 1, and a list
  // holding only the new results.
  server.reply("SjOther", "searchUserName", found({userEntry("4")}, 2));
  server.reply("SjOther", "keyWordsNum", tagCount(1));
  search("b");
  EXPECT_EQ(page->currentPage(), 1);
  // Edited after the search but not searched: the next page is still of
  // "b", so the list never mixes two searches.
  ASSERT_TRUE(UserInput::typeInto(page->header()->txtField(), "c"));
  server.reply("SjOther", "searchUserName", found({userEntry("5")}, 2));
  pullUp(*page->tableView());
  // The page number goes on from the "b" search, and the keyWords are the searched words, not the
  // edited field.
  EXPECT_EQ(sent("SjOther", "searchUserName", "page").back(), "2");
  EXPECT_EQ(sent("SjOther", "searchUserName", "keyWords").back(), "b");
  ASSERT_EQ(page->groupListArray().size(), 2u);
  // user_id is optional, so a missing id reads as an empty string and fails the check.
  EXPECT_EQ(page->groupListArray()[1]->user->user_id.value_or(""), "5");
}

// Input methods leave blanks at the ends of what is typed: they are no part
// of the words, in the users search, the tag count, the next page, the tag
// row and the tag page it opens. Blanks alone ask the server nothing.
TEST_F(SearchZavofanViewControllerTest, BlanksAtTheEndsOfTheWordsDoNotCount) {
  // Every opening of the tag page sends searchKeyWorks twice, so one default reply serves all
  // rounds.
  server.replyByDefault("SjOther", "searchKeyWorks",
                        success({{"dataList", Value::array()}, {"total_page", 1}, {"total_count", 0}}));
  // Returns the last `count` keyWords sent with `act`, or all of them if fewer were sent. With
  // five sent and a count of 2, it returns the fourth and the fifth.
  const auto last = [this](const char* act, std::size_t count) {
    const auto all = sent("SjOther", act, "keyWords");
    return std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end());
  };
  // The three spellings mix an ASCII space, an ideographic space (U+3000) and a tab at either end.
  for (const char* typed : {" 老周 ", "老周\u3000", "\u3000 老周\t"}) {
    SCOPED_TRACE(typed);
    // Requests pile up across rounds, so the count is taken before each search and compared
    // afterwards.
    const std::size_t searches = server.requests("SjOther", "searchUserName").size();
    server.reply("SjOther", "searchUserName", found({userEntry("5")}, 2));
    server.reply("SjOther", "keyWordsNum", tagCount(3));
    search(typed);
    ASSERT_EQ(server.requests("SjOther", "searchUserName").size(), searches + 1);
    EXPECT_EQ(last("searchUserName", 1), std::vector<std::string>{"老周"});
    EXPECT_EQ(last("keyWordsNum", 1), std::vector<std::string>{"老周"});
    EXPECT_EQ(page->header()->txtField()->text(), typed) << "the field keeps what was typed";
    const auto user = std::dynamic_pointer_cast<FansTableViewCell>(row(0));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->nameLabel()->text(), "用户5");

    // The next page still carries the trimmed words, not the raw field.
    server.reply("SjOther", "searchUserName", found({userEntry("6")}, 2));
    pullUp(*page->tableView());
    EXPECT_EQ(last("searchUserName", 1), std::vector<std::string>{"老周"}) << "the next page";

    showTab(1);
    const auto tag = std::dynamic_pointer_cast<TAGTableViewCell>(row(0));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->tagLab()->text(), "#老周#");
    EXPECT_EQ(tag->numberLab()->text(), "3张作品");
    ASSERT_TRUE(page->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)))
        << Finger::lastError();
    waitForReplies();
    ASSERT_TRUE(std::dynamic_pointer_cast<TagViewController>(top()));
    EXPECT_EQ(last("searchKeyWorks", 2), (std::vector<std::string>{"老周", "老周"})) << "its works and its people";
    // The bar is laid out so that its back button has a frame the tap can hit.
    navigation->navigationBar()->layoutIfNeeded();
    ASSERT_TRUE(Finger::tap(navigation->navigationBar()->backButton())) << Finger::lastError();
    waitForReplies();
    ASSERT_EQ(top(), page);
    // Each round starts again from the users tab, as the first one did.
    showTab(0);
  }

  for (const char* typed : {" ", "\u3000", " \u3000\t "}) {
    SCOPED_TRACE(testing::Message() << "blanks alone: \"" << typed << "\"");
    // All requests to any service are counted, so no request of any kind may go out.
    const std::size_t asked = server.requests().size();
    search(typed);
    EXPECT_EQ(server.requests().size(), asked) << "nothing is asked";
    EXPECT_FALSE(page->loadingView()) << "no spinner waits for an answer that never comes";
    // The field gives up first responder, as after a search that did send.
    EXPECT_FALSE(page->header()->txtField()->isFirstResponder()) << "the keyboard goes as for any search";
    // The last search's results stay as they were.
    const auto user = std::dynamic_pointer_cast<FansTableViewCell>(row(0));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->nameLabel()->text(), "用户5");
    showTab(1);
    const auto tag = std::dynamic_pointer_cast<TAGTableViewCell>(row(0));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->tagLab()->text(), "#老周#");
    showTab(0);
  }
  // None of the searches above, trimmed or blank, raised a toast.
  EXPECT_TRUE(toasts().empty());
}

// Before any search, blanks give no not-found row and no tag row. This differs from an empty
// server answer, which does give a not-found row.
TEST_F(SearchZavofanViewControllerTest, BlanksAloneBeforeAnySearchLeaveTheScreenEmpty) {
  for (const char* typed : {" ", "\u3000", "\t \u3000"}) {
    SCOPED_TRACE(testing::Message() << "\"" << typed << "\"");
    search(typed);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(page->loadingView());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0) << "no not-found row: nothing was searched";
    showTab(1);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0) << "no tag row for blanks";
    showTab(0);
  }
  EXPECT_TRUE(toasts().empty());
}

// With total_page 1 the first page is also the last, so a pull-up sends nothing.
TEST_F(SearchZavofanViewControllerTest, OnePageOfResultsNeverAsksForMore) {
  server.reply("SjOther", "searchUserName", found({userEntry("1")}, 1));
  server.reply("SjOther", "keyWordsNum", tagCount(1));
  search("a");
  pullUp(*page->tableView());
  EXPECT_EQ(server.requests("SjOther", "searchUserName").size(), 1u);
}

// Twelve users on one page. The first, id 1, is the signed-in user and must have its follow button
// hidden. Scrolling through all twelve makes the table reuse cells, and row 0 read again
// afterwards must hide the button again.
TEST_F(SearchZavofanViewControllerTest, OnlyTheSignedInUsersOwnRowHasNoFollowButtonAlsoOnReusedRows) {
  std::vector<Value> entries;
  for (const char* id : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}) {
    entries.push_back(userEntry(id));
  }
  server.reply("SjOther", "searchUserName", found(entries, 1));
  server.reply("SjOther", "keyWordsNum", tagCount(1));
  search("用户");
  for (NSInteger i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const auto cell = std::dynamic_pointer_cast<FansTableViewCell>(row(i));
    ASSERT_TRUE(cell);
    // Only i == 0, the signed-in user's row, hides the button.
    EXPECT_EQ(cell->fansButton()->isHidden(), i == 0);
  }
  const auto back = std::dynamic_pointer_cast<FansTableViewCell>(row(0));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->fansButton()->isHidden());
}

TEST_F(SearchZavofanViewControllerTest, TheFollowButtonSendsItsNewStateAndIsDisabledMeanwhile) {
  // The third argument of userEntry marks user 3 as already followed, so its button sends
  // un_interest, while user 2's sends add_interest.
  server.reply("SjOther", "searchUserName", found({userEntry("2"), userEntry("3", 0, true)}, 1));
  server.reply("SjOther", "keyWordsNum", tagCount(1));
  search("用户");
  const auto follow = std::dynamic_pointer_cast<FansTableViewCell>(row(0))->fansButton();
  // The add_interest reply is held until "answer" is released, which keeps the request in flight
  // while the disabled button is checked.
  server.reply("SjUser", "add_interest", success(Value::object()).heldUntil("answer"));
  server.reply("SjUser", "un_interest", success(Value::object()));
  ASSERT_TRUE(Finger::tap(follow));
  EXPECT_FALSE(follow->isEnabled());
  server.release("answer");
  waitForReplies();
  EXPECT_TRUE(follow->isEnabled());
  // The rows are drawn again with the follow: the second row as it is now.
  const auto unfollow = std::dynamic_pointer_cast<FansTableViewCell>(row(1))->fansButton();
  ASSERT_TRUE(Finger::tap(unfollow));
  waitForReplies();
  EXPECT_TRUE(unfollow->isEnabled());
  // user_id_list carries the id of the row's user.
  EXPECT_EQ(sent("SjUser", "add_interest", "user_id_list"), std::vector<std::string>{"2"});
  EXPECT_EQ(sent("SjUser", "un_interest", "user_id_list"), std::vector<std::string>{"3"});
  EXPECT_TRUE(toasts().empty());
}

// Whatever the answer, the row drawn again shows where the two stand: the new
// state once it is taken, the old one (with the reason) when it is not.
TEST_F(SearchZavofanViewControllerTest, ARedrawnRowShowsTheFollowStateTheAnswerLeft) {
  // Each case sets the state before the tap, the request the tap sends, the reply, and the state
  // and toasts expected. A refusal shows the server's message and an HTTP 500 shows "网络连接失败!";
  // both keep the old state.
  const struct {
    const char* name;
    bool followedBefore;
    const char* act;
    Reply reply;
    bool followedAfter;
    std::vector<std::string> toasts;
  } cases[] = {
      {"follow taken", false, "add_interest", success(Value::object()), true, {}},
      {"unfollow taken", true, "un_interest", success(Value::object()), false, {}},
      {"unfollow refused", true, "un_interest", refusal("不行"), true, {"不行"}},
      {"follow not delivered", false, "add_interest", Reply::status(500), false, {"网络连接失败!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reply("SjOther", "searchUserName", found({userEntry("2", 0, c.followedBefore)}, 1));
    server.reply("SjOther", "keyWordsNum", tagCount(1));
    search("用户");
    const auto toggle = std::dynamic_pointer_cast<FansTableViewCell>(row(0))->fansButton();
    server.reply("SjUser", c.act, c.reply);
    ASSERT_TRUE(Finger::tap(toggle));
    waitForReplies();
    // A digStatus of 1 means followed and 0 means not followed.
    EXPECT_EQ(toggle->digStatus(), c.followedAfter ? 1 : 0);
    EXPECT_EQ(page->groupListArray().at(0)->user->isFollowed, c.followedAfter);
    // Reloading draws the row from the model, so the button must agree with isFollowed and not
    // only with its own earlier state.
    page->tableView()->reloadData();
    EXPECT_EQ(std::dynamic_pointer_cast<FansTableViewCell>(row(0))->fansButton()->digStatus(), c.followedAfter ? 1 : 0);
    EXPECT_EQ(toasts(), c.toasts);
    // Three seconds pass so that a toast shown in this case has gone before the next case reads
    // the toasts.
    RunLoopTesting::advance(3);
  }
}

}  // namespace
