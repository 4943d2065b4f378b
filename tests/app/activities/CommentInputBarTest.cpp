// The comment bar on the keyboard: where it waits and rides, the emoji
// keyboard's insertion and delete, which texts count as emoji, and, on the
// pages that carry it, a text past the limit that can still be shortened,
// cleared or sent.

#include <gtest/gtest.h>

#include <functional>

#include "app/activities/CommentInputBar.h"

#include "app/base/server/SentWords.h"
#include "app/activities/DetailViewController.h"
#include "app/base/model/HuoDongObject.h"
#include "app/base/model/SquareObject.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "app/people/PersonalCenterViewController.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITableView.h"
#include "tests/app/frame/views/EmojiKeys.h"
#include "tests/app/activities/ActivitiesTestSupport.h"
#include "tests/app/base/AppTestSupport.h"
#include "tests/app/frame/views/LongCommentEdits.h"
#include "tests/support/Patience.h"

namespace {

// Each test gets a 320×568 host view in the key window with one bar on it, and every send the bar
// makes is recorded in sent as its (work, text) pair.
class CommentInputBarTest : public AppTest {
 protected:
  // The window, then the host, then the bar: the bar is built on a host that is already in the
  // window. The send callback only records, so tests compare sent with what the bar handed out.
  void SetUp() override {
    AppTest::SetUp();
    window = showKeyWindow();
    host = UIView::initWithFrame(CGRectMake(0, 0, 320, 568));
    window->addSubview(host);
    bar = CommentInputBar::initWithHostView(host);
    bar->setOnSend(
        [this](const std::shared_ptr<SquareObject>& work, const std::string& text) { sent.emplace_back(work, text); });
  }
  // The panel is hidden while the bar is still alive. The bar is dropped before its host and
  // window, then the run loop settles before the base fixture tears down.
  void TearDown() override {
    bar->hideButtonPanel();
    bar.reset();
    host.reset();
    window.reset();
    settle();
    AppTest::TearDown();
  }
  // This is the panel's top edge in host coordinates. On the 568-point host, 568 means it lies
  // just below the bottom edge.
  CGFloat barY() const { return bar->buttonPanel()->frame().origin.y; }
  // The bar opened for a comment, then a finger on its emoji face.
  void showEmojiKeys() {
    // There is no index and no work: the emoji tests need only the focused field.
    bar->comment(0, nullptr);
    RunLoopTesting::advance(1);
    ASSERT_TRUE(Finger::tap(bar->keyboardToggle())) << Finger::lastError();
    RunLoopTesting::advance(1);
    // Both asserts guard every emoji test: the emoji view must be the field's input view and the
    // field must still hold focus.
    ASSERT_EQ(bar->textView()->inputView(), bar->emojiView());
    ASSERT_TRUE(bar->textView()->isFirstResponder());
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIView> host;
  std::shared_ptr<CommentInputBar> bar;
  std::vector<std::pair<std::shared_ptr<SquareObject>, std::string>> sent;
};

TEST_F(CommentInputBarTest, TheBarWaitsBelowAndRidesOnTheKeyboard) {
  // Before any comment, the panel is at or below the host's bottom edge, so it is off screen.
  EXPECT_GE(barY(), 568);
  const auto work = SquareObject::init();
  bar->comment(3, work);
  RunLoopTesting::advance(1);
  EXPECT_TRUE(bar->textView()->isFirstResponder());
  // Riding means the panel's bottom meets the keyboard's top. The panel is 44 high, so its top is
  // 568 − keyboard height − 44.
  EXPECT_EQ(barY(), 568 - UIKeyboard::kHeight - 44);
  // The band is a view added to the host only while the keyboard is up; a tap on it closes the
  // keyboard.
  EXPECT_TRUE(bar->tempBtn() && bar->tempBtn()->superview() == host) << "the band that closes the keyboard";

  bar->textView()->type("好");
  // The send hands the work given to comment() and the typed text to the callback, exactly once.
  bar->sendComment();
  RunLoopTesting::advance(1);
  EXPECT_EQ(sent, (std::vector<std::pair<std::shared_ptr<SquareObject>, std::string>>{{work, "好"}}));
  // The index passed to comment(3, …) is still held after the send.
  EXPECT_EQ(bar->commentIndexButton(), 3);

  // A text that did not go comes back, unless something new was typed.
  SentWords::Ending unsent;
  // An Unsent ending given back to an empty field restores the text; a field holding new text
  // keeps it.
  unsent.stays = SentWords::Ending::Stays::Unsent;
  bar->giveBack(unsent, "好");
  EXPECT_EQ(bar->textView()->text(), "好");
  bar->textView()->setText("新的");
  bar->giveBack(unsent, "好");
  EXPECT_EQ(bar->textView()->text(), "新的");
  bar->textView()->setText("");
  EXPECT_EQ(bar->textView()->text(), "");
  // With the keyboard gone, the panel's top sits at 568 exactly, not further down.
  EXPECT_EQ(barY(), 568) << "just below the bottom edge once the keyboard has gone";
  // After a send, the system keyboard is the selected one again.
  EXPECT_TRUE(bar->iskeyBoard());

  // Nothing to send: the bar hides all the same.
  bar->comment(1, work);
  // The text is empty, so the callback does not fire and sent keeps its one entry, yet the field
  // still loses focus.
  bar->sendComment();
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_FALSE(bar->textView()->isFirstResponder());
}

TEST_F(CommentInputBarTest, SwitchingKeyboardsKeepsTheTextAndCursor) {
  bar->comment(0, nullptr);
  bar->textView()->type("abc");
  bar->textView()->setSelectedRange(NSMakeRange(1, 0));
  // The first switch puts the emoji view in; the second sets the input view back to nullptr, the
  // system keyboard. The cursor at 1 in "abc" must survive both.
  bar->changeKeyBoard();
  EXPECT_FALSE(bar->iskeyBoard());
  EXPECT_EQ(bar->textView()->inputView(), bar->emojiView());
  bar->changeKeyBoard();
  EXPECT_TRUE(bar->iskeyBoard());
  EXPECT_EQ(bar->textView()->inputView(), nullptr);
  EXPECT_EQ(bar->textView()->text(), "abc");
  EXPECT_EQ(bar->textView()->selectedRange().location, 1u);
}

TEST_F(CommentInputBarTest, EmojiInsertionStopsAtOneHundredFortyCharacters) {
  showEmojiKeys();
  struct Case {
    std::size_t length;
    bool taken;
  };
  // "[ok]" is four units: after 136 it makes 140, after 137 it would pass.
  for (const Case& c : {Case{137, false}, Case{136, true}}) {
    SCOPED_TRACE(c.length);
    const std::string base(c.length, 'a');
    std::string why;
    // The cursor sits at 2, so the emoji lands after "aa". With 136 letters this gives "aa[ok]"
    // followed by 134 letters, 140 units in all.
    ASSERT_TRUE(EmojiKeys::retype(*bar->textView(), base, 2, &why)) << why;
    ASSERT_TRUE(EmojiKeys::press(*bar->emojiView(), "[ok]", &why)) << why;
    const std::string now = bar->textView()->text();
    if (c.taken) {
      EXPECT_EQ(Text::length(now), 140u);
      EXPECT_EQ(now.substr(0, 6), "aa[ok]");
      // The cursor moves past the four inserted units: 2 + 4 = 6.
      EXPECT_EQ(bar->textView()->selectedRange().location, 6u);
    } else {
      // 137 + 4 = 141 passes 140, so the press is refused and the text stays as it was.
      EXPECT_EQ(now, base);
    }
  }
}

TEST_F(CommentInputBarTest, DeleteRemovesAWholeEmojiBeforeTheCursor) {
  showEmojiKeys();
  struct Case {
    std::string text;
    unsigned long cursor;
    std::string after;
    unsigned long cursorAfter;
  };
  // At cursor 0 there is nothing before it to delete. In "a😄b" the cursor at 3 follows "a" and the
  // emoji's two UTF-16 units, and one delete removes both, leaving the cursor at 1.
  const Case cases[] = {{"ab", 0, "ab", 0}, {"ab", 1, "b", 0}, {"a😄b", 3, "ab", 1}, {"abc", 3, "ab", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " @" + std::to_string(c.cursor));
    std::string why;
    ASSERT_TRUE(EmojiKeys::retype(*bar->textView(), c.text, c.cursor, &why)) << why;
    ASSERT_TRUE(EmojiKeys::pressDelete(*bar->emojiView(), &why)) << why;
    EXPECT_EQ(bar->textView()->text(), c.after);
    EXPECT_EQ(bar->textView()->selectedRange().location, c.cursorAfter);
  }
}

// The pages that carry the bar, as a user reaches them: the activity
// detail page with its works as cards, and the personal centre as a tab.
class CommentInputBarOnAPageTest : public ActivitiesTest {
 protected:
  // actions is a function rather than a cell: each call scrolls the table and fetches the cell
  // again, so a test never holds a cell that scrolling has reused.
  struct Page {
    std::shared_ptr<UIView> view;
    std::shared_ptr<CommentInputBar> bar;
    // The action bar (like, comment) of the first work, drawn.
    std::function<std::shared_ptr<UITableViewCellWithDigButton>()> actions;
  };
  // name labels the trace; open builds the page from scratch for each edit.
  struct Host {
    const char* name;
    std::function<Page()> open;
  };

  // Both controllers are released before the base fixture tears down the navigation they were
  // pushed on.
  void TearDown() override {
    detail.reset();
    centre.reset();
    ActivitiesTest::TearDown();
  }

  Page openDetailPage() {
    server.replyByDefault("SjUserCenter", "user_profile", success({{"user_id", "1"}, {"user_name", "小明"}}));
    // One work comes back, which the detail page draws at row 2 of section 1.
    server.reply("SjActivity", "actWorks", success(listPage("feedList", Value::array({workJSON({"1"})}), 1)));
    detail = DetailViewController::initWithActivityId("7");
    detail->setTitle("活动详情");
    detail->setHuodong(HuoDongObject::parseHuoDongWithDictionary(activityJSON({"7"})));
    push(detail);
    detail->largeSelect();
    waitForReplies();
    const std::weak_ptr<DetailViewController> weak = detail;
    // The lambda keeps only a weak_ptr, so it does not keep the controller alive after TearDown
    // drops detail.
    return {detail->view(), detail->inputBar(), [weak] { return drawn(weak.lock()->tableView(), 1, 2); }};
  }

  Page openPersonalCentre() {
    server.replyByDefault("SjUserCenter", "user_profile", success({{"user_id", "1"}, {"user_name", "小周"}}));
    WorkRecord own{"1"};
    // The work is published by the signed-in user, so the personal centre lists it as its own.
    own.publisher = kUserId;
    own.table = "squgrouppic";
    server.replyByDefault("SjIndex", "index", success(listPage("feedList", Value::array({workJSON(own)}), 1)));
    centre = PersonalCenterViewController::init();
    tabs = std::make_shared<UITabBarController>();
    // A placeholder fills tab 0 so that the centre is tab 1 and is selected.
    tabs->setViewControllers({std::make_shared<UIViewController>(), centre});
    tabs->setSelectedIndex(1);
    navigation->pushViewController_animated(tabs, false);
    // Its first page goes out from a queue of its own.
    waitForReplies();
    // The first replies are drained, then the test waits up to kPatienceSeconds for the centre to
    // have made its request, and then drains the replies to it.
    RunLoopTesting::waitUntil([this] { return centre->request(); }, kPatienceSeconds);
    waitForReplies();
    centre->largeSelect();
    const std::weak_ptr<PersonalCenterViewController> weak = centre;
    return {centre->view(), centre->commentBar(), [weak] { return drawn(weak.lock()->tableView(), 1, 1); }};
  }

  // The row is scrolled to the middle without animation and laid out so the cell exists. The cast
  // gives null if the cell is of another type, which tapComment then asserts on.
  static std::shared_ptr<UITableViewCellWithDigButton> drawn(const std::shared_ptr<UITableView>& table,
                                                              NSInteger section, NSInteger row) {
    const auto path = NSIndexPath::indexPathForRow_inSection(row, section);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<UITableViewCellWithDigButton>(table->cellForRowAtIndexPath(path));
  }

  // A finger on the work's "评论"; the keyboard rises.
  static void tapComment(const Page& page) {
    const auto actions = page.actions();
    ASSERT_TRUE(actions);
    ASSERT_TRUE(Finger::tap(actions->commentButton())) << Finger::lastError();
    RunLoopTesting::advance(1);
  }

  static bool barOnScreen(const Page& page) {
    // The bar counts as on screen only when its whole panel lies within the page's height.
    return CGRectGetMaxY(page.bar->buttonPanel()->frame()) <= page.view->bounds().size.height;
  }

  std::shared_ptr<DetailViewController> detail;
  std::shared_ptr<PersonalCenterViewController> centre;
};

TEST_F(CommentInputBarOnAPageTest, ATextPastTheLimitCanStillBeShortenedClearedOrSent) {
  const std::string tooLong = LongCommentEdits::tooLong();
  const Host hosts[] = {{"activity detail page", [this] { return openDetailPage(); }},
                        {"personal centre", [this] { return openPersonalCentre(); }}};
  for (const auto& host : hosts) {
    for (const auto& edit : LongCommentEdits::edits()) {
      SCOPED_TRACE(std::string(host.name) + ": " + edit.name);
      // The server is reset for each host and edit, so request lists start empty and the
      // one-element checks below hold per case.
      server.reset();
      server.replyByDefault("SjSqu", "add_comment", success(Value::object()));
      server.replyByDefault("SjSqu", "add_digg", success(Value::object()));
      // The work's latest comments, read before a comment goes (the activity
      // page files them under the activity's table).
      for (const auto& [mod, act] : {std::pair{"SjSqu", "comment_squ_list"}, {"SjActivity", "comment_act_list"}}) {
        server.replyByDefault(mod, act, success(listPage("user_list", Value::array(), 0)));
      }
      const Page page = host.open();
      tapComment(page);
      const auto field = page.bar->textView();
      // The text is past the limit, and the field must still take it.
      ASSERT_TRUE(field->type(tooLong));
      ASSERT_TRUE(Finger::tap(page.bar->tempBtn())) << "the band under the navigation bar closes the keyboard";
      RunLoopTesting::advance(1);
      EXPECT_FALSE(field->isFirstResponder());
      // Closing by the band hides the bar without sending.
      EXPECT_FALSE(barOnScreen(page)) << "the bar waits below the screen";

      // "评论" again brings the bar and the whole text back.
      tapComment(page);
      EXPECT_TRUE(field->isFirstResponder());
      ASSERT_TRUE(barOnScreen(page));
      // The whole over-long text is still there, not cut to the limit.
      EXPECT_EQ(field->text(), tooLong);
      ASSERT_TRUE(edit.apply(*field));
      ASSERT_TRUE(Finger::tap(page.bar->sendBtn())) << Finger::lastError();
      waitForReplies();
      RunLoopTesting::advance(1);
      // Exactly one comment goes out, carrying the edited text the edit expects.
      EXPECT_EQ(sent("SjSqu", "add_comment", "content"), std::vector<std::string>{edit.sent});
      EXPECT_EQ(sent("SjSqu", "add_comment", "source_id"), std::vector<std::string>{"g1"});
      EXPECT_EQ(field->text(), "");

      // The bar and its band have gone: the page takes taps again.
      EXPECT_FALSE(barOnScreen(page));
      // The band is removed, not just hidden, so it no longer swallows taps.
      EXPECT_FALSE(page.bar->tempBtn());
      ASSERT_TRUE(Finger::tap(page.actions()->iLikeButton())) << Finger::lastError();
      waitForReplies();
      // The like reaches the page only if nothing is left over it: one add_digg request.
      EXPECT_EQ(server.requests("SjSqu", "add_digg").size(), 1u);
      // The stack is popped to root and the run loop advances, so the next host opens on a clean
      // stack.
      navigation->popToRootViewControllerAnimated(false);
      RunLoopTesting::advance(10);
      waitForReplies();
    }
  }
}

TEST(CommentInputBarEmoji, WhatCountsAsEmoji) {
  struct Case {
    const char* text;
    bool emoji;
  };
  const Case cases[] = {{"😄", true},       {"1⃣", true},  {"☀", true},  {"©", true}, {"〽", true},
                        {"⭐", true},        {"a", false},  {"中文", false}, {"", false}, {"é", false},
                        {"abc🀄", true}};
  // One emoji anywhere is enough, as "abc🀄" shows; the empty string, plain letters, an accented
  // letter and Chinese text count as none.
  for (const Case& c : cases) EXPECT_EQ(CommentInputBar::stringContainsEmoji(c.text), c.emoji) << c.text;
}

}  // namespace
