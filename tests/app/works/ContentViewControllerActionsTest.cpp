// What a user does on a work's detail page: writing a comment (system or
// emoji keyboard), liking, the share menu and its clients, reporting and
// deleting the own work.

#include <gtest/gtest.h>

#include "app/base/util/Alert.h"
#include "app/frame/views/CopyLinkActivity.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "app/works/ContentViewController.h"
#include "app/works/HeaderViewWith4DigButton.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/WBApiObject.h"
#include "platform/services/WXApi.h"
#include "platform/services/WXApiObject.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/Finger.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/UIActivity.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/frame/views/EmojiKeys.h"
#include "tests/app/frame/views/LongCommentEdits.h"
#include "tests/app/works/ContentTestSupport.h"

namespace {

// Fixture for the detail page's actions. Its helpers open a page whose first comment read is
// already answered, build a work owned by the signed-in user, and drive the share menu through the
// bar's button.
class ContentViewControllerActionsTest : public ContentTest {
 protected:
  // Queues an empty comment page (no entries, no pages, total 0) before opening, so the read the
  // page makes on opening gets an answer. The `square` flag picks both the list's module and
  // action and the kind of page that `open` builds.
  std::shared_ptr<ContentViewController> openQuiet(const std::shared_ptr<ContentObject>& work, bool square) {
    scriptComments(square ? "SjSqu" : "SjActivity", square ? "comment_squ_list" : "comment_act_list", 0, 0, 0);
    return open(work, square);
  }

  // The one-photo square work with its author set to `kUserId`, the signed-in user. This makes it
  // the user's own work, which is what puts the delete item into the share menu (see
  // TheShareMenuOffersDeleteOnlyOnTheOwnWork).
  std::shared_ptr<ContentObject> ownWork() const {
    auto work = squareWork(1);
    work->user->user_id = kUserId;
    return work;
  }

  // Opens the share menu with the bar's button and taps the item showing `title`.
  static void pickShareItem(const std::string& title) {
    // The share button is found by its picture, "3dot". Asserting here stops the calling test at
    // the first tap that finds nothing.
    ASSERT_TRUE(UserInput::tapPicture("3dot"));
    ASSERT_TRUE(Finger::tap(title)) << Finger::lastError();
    // One second on the run loop lets the chosen item's action run. `waitForReplies` then settles
    // any request that action sent, before the caller checks toasts or the server's log.
    RunLoopTesting::advance(1);
    waitForReplies();
  }

  // Opens the share menu with the bar's button and reads its buttons.
  static std::vector<std::string> shownMenu(const std::shared_ptr<ContentViewController>& page) {
    // EXPECT rather than ASSERT, because the helper returns a value. When no menu is shown it
    // returns an empty list, so the caller's comparison fails instead of dereferencing a null
    // menu.
    EXPECT_TRUE(UserInput::tapPicture("3dot"));
    if (!page->shareMenu()) return {};
    return UserInput::menuTitles(*page->shareMenu());
  }
};

// Sending with an empty field must not reach the server. It still moves the reply bar off screen
// and leaves the system keyboard selected.
TEST_F(ContentViewControllerActionsTest, AnEmptyCommentSendsNothingButPutsTheBarAway) {
  const auto page = openQuiet(squareWork(0), true);
  ASSERT_TRUE(Finger::tap(page->sendBtn()));
  waitForReplies();
  EXPECT_TRUE(server.requests("SjSqu", "add_comment").empty());
  // An origin of view height + 44 puts the whole 44-point bar below the view's bottom edge.
  EXPECT_EQ(page->buttonPanel()->frame().origin.y, page->view()->bounds().size.height + 44);
  EXPECT_TRUE(page->iskeyBoard());
}

// The cases cover both kinds of work, a server refusal and a lost answer. `listReads` counts every
// comment-list request the case expects, including the one made on opening.
TEST_F(ContentViewControllerActionsTest, ACommentIsFiledUnderItsWorksTableAndTheListIsAskedAgain) {
  const struct {
    bool square;
    const char* listMod;
    const char* listAct;
    const char* table;
    const char* shareFeed;
    Reply reply;
    const char* toast;
    // What the field holds once the answer is in: a comment that did not
    // go gives its words back.
    const char* textAfter;
    // The list's reads: on opening, just before the send, after a lost
    // answer (not holding the words), and once the answer is settled.
    std::size_t listReads;
  } cases[] = {
      {true, "SjSqu", "comment_squ_list", "squgrouppic", "0", success(Value::object(), "评论成功"), "评论成功", "", 3},
      {false, "SjActivity", "comment_act_list", "activitygrouppic", "(none)", success(Value::object(), "评论成功"),
       "评论成功", "", 3},
      {true, "SjSqu", "comment_squ_list", "squgrouppic", "0", refusal("评论太快了"), "评论太快了", "好看 @作者", 3},
      {true, "SjSqu", "comment_squ_list", "squgrouppic", "0", Reply::dropped(), "评论失败", "好看 @作者", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.toast);
    // Clears queued replies and the request log, so the counts checked below belong to this case
    // alone.
    server.reset();
    const auto page = openQuiet(c.square ? squareWork(0) : activityWork(), c.square);
    // Both kinds of work post their comment to SjSqu/add_comment. Only `source_table` and
    // `if_share_feed` tell them apart, as the checks below show.
    server.reply("SjSqu", "add_comment", c.reply);
    // `openQuiet` already queued the opening read, so `listReads - 1` more one-comment pages are
    // queued. For example, 3 reads means two pages: the read before the send and the read after
    // it. The lost-answer case needs a fourth.
    for (std::size_t read = 1; read < c.listReads; ++read) scriptComments(c.listMod, c.listAct, 1, 1, 1);
    // The typed text mentions the author. The send is checked to carry it unchanged as `content`.
    ASSERT_TRUE(UserInput::typeInto(page->textView(), "好看 @作者"));
    ASSERT_TRUE(Finger::tap(page->sendBtn())) << Finger::lastError();
    // The field empties at the tap itself. Whether the words come back is decided by the answer
    // and checked at the end of the case.
    EXPECT_EQ(page->textView()->text(), "") << "cleared before the answer";
    waitForReplies();
    EXPECT_EQ(lastFields("SjSqu", "add_comment").at("content"), "好看 @作者");
    EXPECT_EQ(lastFields("SjSqu", "add_comment").at("source_table"), c.table);
    EXPECT_EQ(sent("SjSqu", "add_comment", "if_share_feed"), std::vector<std::string>{c.shareFeed});
    // With no comment tapped, the reply is addressed to the work itself: group id g1, feed id f1,
    // author 5.
    EXPECT_EQ(sent("SjSqu", "add_comment", "source_id"), std::vector<std::string>{"g1"});
    EXPECT_EQ(sent("SjSqu", "add_comment", "to_comment_id"), std::vector<std::string>{"f1"});
    EXPECT_EQ(sent("SjSqu", "add_comment", "to_uid"), std::vector<std::string>{"5"});
    EXPECT_EQ(toastTexts(window).back(), c.toast);
    EXPECT_EQ(server.requests(c.listMod, c.listAct).size(), c.listReads);
    // Every page queued by this case holds a single comment, so the list ends with exactly one
    // entry whichever read came last.
    EXPECT_EQ(page->contentObject()->commentArray.size(), 1u);
    EXPECT_EQ(page->textView()->text(), c.textAfter);
    // Popping the page and letting ten seconds pass clears the toasts and animations before the
    // next case opens a fresh page.
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::advance(10);
    waitForReplies();
  }
}

// Each entry in `LongCommentEdits::edits()` is one way of handling an over-long text. The field
// must keep that text through a keyboard dismissal, and the edit's `sent` value must be the exact
// content that reaches the server.
TEST_F(ContentViewControllerActionsTest, ATextPastTheLimitCanStillBeShortenedClearedOrSent) {
  const std::string tooLong = LongCommentEdits::tooLong();
  for (const auto& edit : LongCommentEdits::edits()) {
    SCOPED_TRACE(edit.name);
    server.reset();
    const auto page = openQuiet(squareWork(0), true);
    const auto field = page->textView();
    ASSERT_TRUE(Finger::tap(field)) << Finger::lastError();
    // The text is typed past the limit. The later checks show the field keeps all of it rather
    // than cutting it.
    ASSERT_TRUE(field->type(tooLong));
    ASSERT_TRUE(Finger::tap(page->tempBtn())) << "the band under the navigation bar closes the keyboard";
    RunLoopTesting::advance(1);
    ASSERT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(page->tempBtn()->superview()) << "no unseen band is left over the page";

    // The bar went down with the keyboard; the list coming to rest brings it back.
    ASSERT_TRUE(page->tableView()->scrollTo(page->tableView()->contentOffset()));
    RunLoopTesting::advance(1);
    ASSERT_TRUE(Finger::tap(field)) << Finger::lastError();
    RunLoopTesting::advance(1);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->text(), tooLong);
    // The edit shortens, clears or leaves the text as it is. The send that follows must carry
    // `edit.sent`, and the field is empty once the answer is in.
    ASSERT_TRUE(edit.apply(*field));
    server.reply("SjSqu", "add_comment", success(Value::object()));
    // One comment page answers the list read that follows a successful send.
    scriptComments("SjSqu", "comment_squ_list", 1, 1, 1);
    ASSERT_TRUE(Finger::tap(page->sendBtn())) << Finger::lastError();
    waitForReplies();
    EXPECT_EQ(sent("SjSqu", "add_comment", "content"), std::vector<std::string>{edit.sent});
    EXPECT_EQ(field->text(), "");
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::advance(10);
    waitForReplies();
  }
}

// Each case retypes the field and places the cursor, then presses one emoji key or delete. The
// cursor is counted in UTF-16 units.
TEST_F(ContentViewControllerActionsTest, TheEmojiKeysInsertAtTheCursorAndDeleteWholeEmoji) {
  const auto page = openQuiet(squareWork(0), true);
  ASSERT_TRUE(Finger::tap(page->textView())) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tap(page->emojiSwitch())) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_EQ(page->textView()->inputView(), page->emojiView()) << "the face brings the emoji keys";
  std::string why;
  // 134 characters plus the 7 of "[smile]" would make 141, which is over 140. The insert is
  // refused, and text and cursor stay as they were.
  const std::string almostFull(134, 'a');
  const struct {
    const char* name;
    std::string text;
    unsigned long cursor;
    bool insert;
    std::string expected;
    unsigned long expectedCursor;
  } cases[] = {
      {"insert in the middle", "ab", 1, true, "a[smile]b", 8},
      {"insert past 140 units", almostFull, 134, true, almostFull, 134},
      {"delete at the start", "ab", 0, false, "ab", 0},
      {"delete an emoji", "a😀b", 3, false, "ab", 1},
      {"delete a plain character", "中文", 2, false, "中", 1},
      {"delete on an empty field", "", 0, false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(EmojiKeys::retype(*page->textView(), c.text, c.cursor, &why)) << why;
    if (c.insert) {
      ASSERT_TRUE(EmojiKeys::press(*page->emojiView(), "[smile]", &why)) << why;
    } else {
      ASSERT_TRUE(EmojiKeys::pressDelete(*page->emojiView(), &why)) << why;
    }
    EXPECT_EQ(page->textView()->text(), c.expected);
    // Cases whose text does not change (a refused insert, delete at the start, delete on an empty
    // field) check only the text, not the cursor.
    if (c.text != c.expected) {
      EXPECT_EQ(page->textView()->selectedRange().location, c.expectedCursor);
    }
  }
}

TEST_F(ContentViewControllerActionsTest, EmojiAreToldFromOtherCharacters) {
  const struct {
    const char* text;
    bool emoji;
  } cases[] = {
      {"abc", false}, {"中文", false}, {"😀", true},   {"a🌃", true},  {"©", true},
      {"☀", true},    {"1\u20E3", true}, {"\u3030", true}, {"𠀀", false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ContentViewController::stringContainsEmoji(c.text), c.emoji) << c.text;
  }
}

// The emoji switch swaps the field's input view. While the keyboard is up, the bar sits right on
// top of it, and dismissing the keyboard returns the bar to the view's bottom edge.
TEST_F(ContentViewControllerActionsTest, TheEmojiSwitchTradesKeyboardsAndTheBarRidesOnTop) {
  const auto page = openQuiet(squareWork(0), true);
  const CGFloat height = page->view()->bounds().size.height;
  // Focus is given directly rather than by a tap, so only the keyboard's effect on the bar is
  // measured.
  ASSERT_TRUE(page->textView()->becomeFirstResponder());
  RunLoopTesting::advance(1);
  // Bar origin = view height − keyboard height − 44, the bar's own height, so the bar's bottom
  // edge meets the keyboard's top.
  EXPECT_EQ(page->buttonPanel()->frame().origin.y, height - UIKeyboard::kHeight - 44);

  ASSERT_TRUE(Finger::tap(page->emojiSwitch()));
  RunLoopTesting::advance(1);
  // `iskeyBoard` turns false while the emoji keys are the input view. Switching back clears the
  // input view to nullptr, which restores the system keyboard.
  EXPECT_FALSE(page->iskeyBoard());
  EXPECT_EQ(page->textView()->inputView(), page->emojiView());
  ASSERT_TRUE(Finger::tap(page->emojiSwitch()));
  RunLoopTesting::advance(1);
  EXPECT_TRUE(page->iskeyBoard());
  EXPECT_EQ(page->textView()->inputView(), nullptr);

  // After `downKeyboard` the bar's origin is the view height. Compare the empty send above, which
  // leaves it a further 44 points lower.
  page->downKeyboard();
  RunLoopTesting::advance(1);
  EXPECT_EQ(page->buttonPanel()->frame().origin.y, height);
}

TEST_F(ContentViewControllerActionsTest, LikingShowsTheUserAndTheCountAtOnce) {
  for (const bool square : {true, false}) {
    SCOPED_TRACE(square ? "square" : "activity");
    server.reset();
    const auto page = openQuiet(square ? squareWork(0) : activityWork(), square);
    // A one-liker page is queued for the like tab, since only that tab shows the like button.
    scriptLikers(square ? "SjSqu" : "SjActivity", square ? "digg_squ_list" : "actGroupDiggList", 1, 1, 1);
    tapLikeTab(page);
    ASSERT_FALSE(page->likeButton()->isHidden());

    // `heldUntil("like")` keeps the answer back until `server.release`. The checks that follow
    // therefore see the page's state before the server has replied.
    server.reply("SjSqu", "add_digg", success(Value::object(), "已赞").heldUntil("like"));
    ASSERT_TRUE(Finger::tap(page->likeButton()));
    const auto& likers = page->contentObject()->likeArray;
    // Two entries: the scripted liker plus the user, appended the moment the button is tapped.
    ASSERT_EQ(likers.size(), 2u);
    EXPECT_EQ(likers.back()->user->user_id, kUserId);
    EXPECT_TRUE(page->contentObject()->isDiged);
    // The work carries 2 likes, so the optimistic like shows 2 + 1 = 3.
    EXPECT_EQ(page->iLikeButton()->titleForState(UIControlStateNormal), " 喜欢 3");
    server.release("like");
    waitForReplies();
    EXPECT_EQ(lastFields("SjSqu", "add_digg"),
              (std::map<std::string, std::string>{{"access_token", kToken}, {"feed_id", "f1"}}));

    // Tapping again unlikes. The user's entry and the extra count go away once the answer is in.
    server.reply("SjSqu", "del_digg", success(Value::object()));
    ASSERT_TRUE(Finger::tap(page->likeButton()));
    waitForReplies();
    EXPECT_EQ(page->contentObject()->likeArray.size(), 1u);
    EXPECT_FALSE(page->contentObject()->isDiged);
    EXPECT_EQ(page->iLikeButton()->titleForState(UIControlStateNormal), " 喜欢 2");
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::advance(10);
    waitForReplies();
  }
}

// Sending a comment puts the bar away, and only a scroll brings it back. On a
// page shorter than the screen (no photos, one comment) a finger's stroke
// still moves the list, which springs back, so the bar returns and the like
// button on it takes a tap, whichever way the finger goes, on a square work
// and on an activity work alike.
TEST_F(ContentViewControllerActionsTest, OnAShortPageAStrokeBringsBackTheBarACommentPutAwaySoItsLikeButtonTakesATap) {
  // Four runs: square and activity work, each with a stroke 120 points down and 120 points up.
  for (const bool square : {true, false}) {
    for (const CGFloat by : {120.0, -120.0}) {
      SCOPED_TRACE(std::string(square ? "square" : "activity") + (by > 0 ? ", a stroke down" : ", a stroke up"));
      server.reset();
      const auto page = openQuiet(square ? squareWork(0) : activityWork(), square);
      const auto table = page->tableView();
      const CGFloat height = page->view()->bounds().size.height;
      const char* commentsMod = square ? "SjSqu" : "SjActivity";
      const char* commentsAct = square ? "comment_squ_list" : "comment_act_list";
      // The first comment page answers the read just before the send, the second the read after
      // it, matching the two reads a successful send makes in the cases table above.
      server.reply("SjSqu", "add_comment", success(Value::object(), "评论成功"));
      scriptComments(commentsMod, commentsAct, 1, 1, 1);
      scriptComments(commentsMod, commentsAct, 1, 1, 1);
      ASSERT_TRUE(UserInput::typeInto(page->textView(), "好看"));
      ASSERT_TRUE(Finger::tap(page->sendBtn())) << Finger::lastError();
      waitForReplies();
      ASSERT_EQ(page->contentObject()->commentArray.size(), 1u);
      // The like tab needs its own page of likers. Switching to it is what puts the like button on
      // the bar.
      scriptLikers(square ? "SjSqu" : "SjActivity", square ? "digg_squ_list" : "actGroupDiggList", 1, 1, 1);
      tapLikeTab(page);
      table->layoutIfNeeded();
      // Maximum offset ≤ minimum offset means the content fits the view, so any movement a stroke
      // makes must spring back.
      ASSERT_LE(table->maximumContentOffset().y, table->minimumContentOffset().y)
          << "the page is shorter than the screen";
      EXPECT_GE(page->buttonPanel()->frame().origin.y, height) << "the bar is away";
      // The tap fails while the bar is off screen, which shows the button is truly out of reach
      // before the stroke.
      EXPECT_FALSE(Finger::tap(page->likeButton())) << "out of reach";

      CGPoint from;
      // A point on the table is picked to start from. `drag` returns the view that took the
      // stroke, which must be the table itself.
      ASSERT_TRUE(Finger::touchPoint(table, from));
      EXPECT_EQ(Finger::drag(from, CGPointMake(from.x, from.y + by)), table) << Finger::lastError();
      RunLoopTesting::advance(1);
      EXPECT_EQ(table->contentOffset(), table->minimumContentOffset()) << "it sprang back";
      EXPECT_EQ(page->buttonPanel()->frame().origin.y, height - 44) << "the bar is back";
      EXPECT_FALSE(navigation->isNavigationBarHidden());

      server.reply("SjSqu", "add_digg", success(Value::object(), "已赞"));
      ASSERT_TRUE(Finger::tap(page->likeButton())) << Finger::lastError();
      waitForReplies();
      EXPECT_EQ(lastFields("SjSqu", "add_digg"),
                (std::map<std::string, std::string>{{"access_token", kToken}, {"feed_id", "f1"}}));
      EXPECT_TRUE(page->contentObject()->isDiged);
      // `digStatus` 1 is the liked state, the same value the rollback test expects when a work
      // starts out liked.
      EXPECT_EQ(page->likeButton()->digStatus(), 1);
      navigation->popViewControllerAnimated(false);
      RunLoopTesting::advance(10);
      waitForReplies();
    }
  }
}

// The like button updates at once, so the server's refusal or a lost answer must undo it. The
// list, the flag, the button's state, its selection and the count all return to what they were,
// with exactly one toast.
TEST_F(ContentViewControllerActionsTest, ALikeOrUnlikeTheServerDoesNotTakeIsTakenBack) {
  const struct {
    const char* name;
    bool likedBefore;
    Reply reply;
    const char* toast;
  } cases[] = {
      {"like refused", false, refusal("点赞太频繁"), "点赞太频繁"},
      {"like without the server", false, Reply::dropped(), "网络连接失败!"},
      {"unlike refused", true, refusal("取消失败"), "取消失败"},
      {"unlike without the server", true, Reply::dropped(), "网络连接失败!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    auto work = squareWork(0);
    // The work's liked flag and the liker list are made to agree. When liked before, the user is
    // the second liker.
    work->isDiged = c.likedBefore;
    const auto page = openQuiet(work, true);
    Value likers = Value::array({person("201", "喜欢者1")});
    if (c.likedBefore) likers.push_back(person(kUserId, "我自己"));
    // The total stays 2 in both set-ups, so the tab's title reads " 喜欢 2" after the rollback
    // whichever way the tap went.
    server.reply("SjSqu", "digg_squ_list", success({{"user_list", likers}, {"total_page", 1}, {"total_count", 2}}));
    tapLikeTab(page);
    ASSERT_EQ(page->likeButton()->digStatus(), c.likedBefore ? 1 : 0);

    // A liked work's tap unlikes, so the reply is queued on `del_digg`. Otherwise it is queued on
    // `add_digg`.
    server.reply("SjSqu", c.likedBefore ? "del_digg" : "add_digg", c.reply);
    ASSERT_TRUE(Finger::tap(page->likeButton()));
    waitForReplies();
    std::vector<std::string> ids;
    // Users without an id would show as "" here, so a missing id cannot pass for a real one.
    for (const auto& liker : page->contentObject()->likeArray) ids.push_back(liker->user->user_id.value_or(""));
    EXPECT_EQ(ids, c.likedBefore ? (std::vector<std::string>{"201", kUserId}) : std::vector<std::string>{"201"});
    EXPECT_EQ(page->contentObject()->isDiged, c.likedBefore);
    EXPECT_EQ(page->likeButton()->digStatus(), c.likedBefore ? 1 : 0);
    EXPECT_EQ(page->likeButton()->isSelected(), c.likedBefore);
    EXPECT_EQ(page->iLikeButton()->titleForState(UIControlStateNormal), " 喜欢 2");
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{c.toast});
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::advance(10);
    waitForReplies();
  }
}

TEST_F(ContentViewControllerActionsTest, TheCommentTabShowsTheServersTotalAsSoonAsItArrives) {
  // A total of 12345 is shown in ten-thousands to one decimal place: 12345 / 10000 = 1.2345, shown
  // as "1.2万".
  scriptComments("SjSqu", "comment_squ_list", 2, 1, 12345);
  const auto page = open(squareWork(0), true);
  showTabs(page);
  EXPECT_EQ(page->commentButton()->titleForState(UIControlStateNormal), " 评论 1.2万") << "on opening";

  server.reply("SjSqu", "add_comment", success(Value::object(), "评论成功"));
  // Read just before the send, then again once it is taken.
  scriptComments("SjSqu", "comment_squ_list", 2, 1, 12345);
  // The second read after the send carries 3 entries but a total of 4. The page's count must
  // follow `total_count` (4), not the number of entries.
  scriptComments("SjSqu", "comment_squ_list", 3, 1, 4);
  ASSERT_TRUE(Finger::tap(page->textView())) << Finger::lastError();
  ASSERT_TRUE(page->textView()->type("好看"));
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tap(page->sendBtn())) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(page->contentObject()->commentCount, "4");
  EXPECT_EQ(page->commentButton()->titleForState(UIControlStateNormal), " 评论 4") << "right after a send";
}

TEST_F(ContentViewControllerActionsTest, TheShareMenuOffersDeleteOnlyOnTheOwnWork) {
  const auto others = openQuiet(squareWork(1), true);
  EXPECT_EQ(shownMenu(others), (std::vector<std::string>{"微博", "微信", "朋友圈", "举报"}));
  // Tapping beside the items closes the first page's menu, so the second page's menu is the only
  // one showing.
  ASSERT_TRUE(UserInput::tapBesideMenuItems(others->shareMenu()));
  const auto own = openQuiet(ownWork(), true);
  EXPECT_EQ(shownMenu(own), (std::vector<std::string>{"微博", "微信", "朋友圈", "举报", "删除"}));
}

TEST_F(ContentViewControllerActionsTest, ReportingOnlyThanksTheUser) {
  const auto page = openQuiet(squareWork(0), true);
  // Reporting goes through the share menu and only shows a thank-you toast. The loop below checks
  // that no report request reaches the server.
  pickShareItem("举报");
  EXPECT_EQ(toastTexts(window).back(), "举报成功，等待管理员处理");
  // Pictures aside (no action), the only call is the comment list.
  for (const auto& request : server.requests()) {
    // Requests without an action are picture loads. Every other request must be the comment list,
    // so the report itself sent nothing.
    if (!request.act.empty()) {
      EXPECT_EQ(request.act, "comment_squ_list");
    }
  }
}

TEST_F(ContentViewControllerActionsTest, WeChatItemsNeedAUsableClientAndSendTheWorksPage) {
  // With the client missing, both items show the same toast and send nothing. The same holds when
  // the client is installed but reports its API unsupported.
  WXApi::setWXAppInstalled(false);
  const auto page = openQuiet(squareWork(1), true);
  pickShareItem("微信");
  EXPECT_EQ(toastTexts(window).back(), "请先安装微信");
  // Ten seconds lets the first toast fade, so `back()` below reads the second item's toast.
  RunLoopTesting::advance(10);
  WXApi::setWXAppInstalled(true);
  WXApi::setWXAppSupportApi(false);
  pickShareItem("朋友圈");
  EXPECT_EQ(toastTexts(window).back(), "请先安装微信");
  EXPECT_TRUE(WXApi::sentRequests().empty());
  RunLoopTesting::advance(Alert::kFadeDuration);

  // With a usable client, one request is recorded per item, in the order tapped: chat first, then
  // moments.
  WXApi::setWXAppInstalled(true);
  WXApi::setWXAppSupportApi(true);
  pickShareItem("微信");
  pickShareItem("朋友圈");
  const auto sentRequests = WXApi::sentRequests();
  ASSERT_EQ(sentRequests.size(), 2u);
  const auto chat = std::dynamic_pointer_cast<SendMessageToWXReq>(sentRequests[0]);
  const auto moments = std::dynamic_pointer_cast<SendMessageToWXReq>(sentRequests[1]);
  ASSERT_TRUE(chat && moments);
  EXPECT_EQ(chat->scene, WXSceneSession);
  EXPECT_FALSE(chat->bText);
  // The chat message puts the fixed line (with a trailing space) as its title and the work's text
  // as its description. The moments message swaps them, and its fixed line has no trailing space.
  EXPECT_EQ(chat->message->title, "这焦点、这曝光、这构图→_→ ");
  EXPECT_EQ(chat->message->description, "老街的夜");
  EXPECT_EQ(std::dynamic_pointer_cast<WXWebpageObject>(chat->message->mediaObject)->webpageUrl,
            "http://share.zavo.test/work/g1");
  EXPECT_EQ(moments->scene, WXSceneTimeline);
  EXPECT_EQ(moments->message->title, "老街的夜");
  EXPECT_EQ(moments->message->description, "这焦点、这曝光、这构图→_→");
}

TEST_F(ContentViewControllerActionsTest, WeiboGetsTheTextWithThePageAndThePicture) {
  for (const bool square : {true, false}) {
    SCOPED_TRACE(square ? "square" : "activity");
    // Clears the recorded requests, so each kind of work is checked on exactly one request.
    WeiboSDK::resetForTesting();
    const auto page = openQuiet(square ? squareWork(1) : activityWork(), square);
    pickShareItem("微博");
    const auto sentRequests = WeiboSDK::sentRequests();
    ASSERT_EQ(sentRequests.size(), 1u);
    const auto request = std::dynamic_pointer_cast<WBSendMessageToWeiboRequest>(sentRequests[0]);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->authRequest->scope, "all");
    const std::string& text = request->message->text;
    // `rfind(prefix, 0) == 0` is the prefix test: the text must open with "【@".
    EXPECT_EQ(text.rfind(std::string("【@"), 0), 0u) << text;
    // The square work's text closes its bracket straight after "→_→". The activity work's text has
    // a space before the bracket.
    EXPECT_NE(text.find(square ? "→_→】" : "→_→ 】"), std::string::npos) << text;
    EXPECT_NE(text.find("\nhttp://share.zavo.test/work/g1#app \napp地址"), std::string::npos) << text;
    EXPECT_FALSE(request->message->imageObject->imageData.empty());
  }
}

// The delete item asks for confirmation first. Cancel sends nothing, a refusal shows the server's
// text and keeps the page, and success posts DELETESUCCEED with the group id and takes the page
// away.
TEST_F(ContentViewControllerActionsTest, DeletingTheOwnWorkAsksFirstThenTellsEveryScreen) {
  const auto page = openQuiet(ownWork(), true);
  pickShareItem("删除");
  ASSERT_TRUE(Finger::tapAlertButton("取消"));
  waitForReplies();
  EXPECT_TRUE(server.requests("SjOther", "delWorks").empty());

  // The refusal's text becomes the toast, and the page stays on top of the stack.
  server.reply("SjOther", "delWorks", refusal("不能删除"));
  pickShareItem("删除");
  ASSERT_TRUE(Finger::tapAlertButton("确认"));
  waitForReplies();
  EXPECT_EQ(toastTexts(window).back(), "不能删除");
  EXPECT_EQ(top(), page);
  // The toast is let fade before the menu is used again.
  RunLoopTesting::advance(Alert::kFadeDuration);  // the toast goes

  server.reply("SjOther", "delWorks", success(Value::object()));
  pickShareItem("删除");
  ASSERT_TRUE(Finger::tapAlertButton("确认"));
  waitForReplies();
  // The delete request identifies the work by group id g1 and feed id f1.
  EXPECT_EQ(lastFields("SjOther", "delWorks"), (std::map<std::string, std::string>{
                                                   {"access_token", kToken}, {"group_id", "g1"}, {"app_row_id", "f1"}}));
  const auto notes = posted("DELETESUCCEED");
  ASSERT_EQ(notes.size(), 1u);
  // The notification's object is the group id, which lets other screens tell which work went.
  EXPECT_EQ(notes[0].object, Value("g1"));
  EXPECT_NE(top(), page);
}

TEST_F(ContentViewControllerActionsTest, TheShareSheetOffersItsItemsByClientAndOwner) {
  const struct {
    bool own;
    bool weChat;
    std::vector<std::string> types;
  } cases[] = {
      {false, false, {"accusation", "returnSquare", "weibo"}},
      {true, true, {"accusation", "returnSquare", "weibo", "wechatMoments", "wechatSession", "deleteItem"}},
  };
  for (const auto& c : cases) {
    // Both WeChat flags are set together, so a case has a fully usable client or none.
    WXApi::setWXAppInstalled(c.weChat);
    WXApi::setWXAppSupportApi(c.weChat);
    const auto page = openQuiet(c.own ? ownWork() : squareWork(1), true);
    std::vector<std::string> types;
    for (const auto& activity : page->activityVC()->applicationActivities()) types.push_back(activity->activityType());
    // Only the count, the first entry and the last entry are compared. The last is the delete item
    // on the own work with WeChat usable, and the Weibo item on another user's work without it.
    EXPECT_EQ(types.size(), c.types.size());
    EXPECT_EQ(types.front(), "accusation");
    EXPECT_EQ(types.back(), c.types.back());
  }
}

// No control of the page opens its share sheet; shown from the page, its
// entries are pressed by finger and report back to the page.
TEST_F(ContentViewControllerActionsTest, ShareSheetEntriesReportBackToThePage) {
  const auto page = openQuiet(squareWork(0), true);
  // Presents a sheet from the page, taps an entry by its title, and expects the sheet to close.
  const auto choose = [&](const std::shared_ptr<UIActivityViewController>& sheet, const std::string& title) {
    page->presentViewController_animated_completion(sheet, true);
    RunLoopTesting::advance(1);
    ASSERT_TRUE(Finger::tap(title)) << Finger::lastError();
    RunLoopTesting::advance(1);
    EXPECT_FALSE(page->presentedViewController()) << "the sheet closes";
  };
  choose(page->activityVC(), "举报");
  EXPECT_EQ(toastTexts(window).back(), "举报成功，等待管理员处理");

  // The copy-link entry is built but not offered; wired to the page as the
  // page wires it, it changes nothing there.
  const auto copyLink = CopyLinkActivity::init();
  copyLink->setActivityDelegate(page);
  choose(UIActivityViewController::initWithActivityItems_applicationActivities({Value("")}, {copyLink}), "复制链接");
  EXPECT_EQ(top(), page);

  // The "返回广场" entry takes the page off the top of the navigation stack.
  choose(page->activityVC(), "返回广场");
  waitForReplies();
  EXPECT_NE(top(), page);
}

}  // namespace
