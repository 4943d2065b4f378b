// The comment list against a scripted server: what each kind of work asks
// for, the rows, paging both ways, answering and sending, a text past 140
// units that can still be edited and sent, the emoji keyboard's insert (never
// past 140) and delete, the input bar and the keyboard, and leaving when a
// work is deleted.

#include <gtest/gtest.h>

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithAvatarAdjustableHeightLabel.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/works/CommentViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/TimeCases.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/frame/views/EmojiKeys.h"
#include "tests/app/frame/views/LongCommentEdits.h"
#include "tests/app/messages/MessagesTestSupport.h"

namespace {

// The work these tests open: the list request sends this id as group_id, a send sends it as
// source_id, and a deletion notice must carry it for the screen to leave.
constexpr const char* kGroup = "g7";
// The work's row id, which a send carries as to_comment_id when it answers the work rather than a
// row.
constexpr const char* kRow = "r7";
// The work's author, which a send carries as to_uid when no row is being answered.
constexpr const char* kOwner = "5";

// Builds one row. The user id is 100 + id, so comment(1) belongs to user 101, which the avatar and
// answer tests expect. The name falls back to one built from the id. The comment_info content
// carries the [smile] code and the id, and shownTexts reads it back. The comment id is "c" + id.
Value comment(int id, const std::string& name = "") {
  const std::string n = std::to_string(id);
  return {{"user_id", std::to_string(100 + id)},
          {"user_name", name.empty() ? "人" + n : name},
          {"user_avatar", "/a/" + n + ".jpg"},
          {"content", "评论" + n},
          {"create_format_time", "刚刚"},
          {"comment_info", {{"content", "好看[smile]" + n}, {"comment_id", "c" + n}}}};
}

// Rows numbered first through first + count - 1: comments(11, 10) gives ids 11 to 20, so
// consecutive pages never repeat an id. A count of zero gives an empty array.
Value comments(int first, int count) {
  Value list = Value::array();
  for (int i = first; i < first + count; ++i) list.push_back(comment(i));
  return list;
}

// What sets the two kinds of work apart: the module and action the list is asked of, the
// source_table a send names, and the page name the analytics events carry. The activity flag goes
// to setActivitySeed.
struct WorkKind {
  bool activity;
  const char* mod;
  const char* act;
  const char* sourceTable;
  const char* pageName;
};

// Both kinds send through SjSqu's add_comment, as the send tests script it. Only the source_table
// tells the two apart in that request.
constexpr WorkKind kSquareWork{false, "SjSqu", "comment_squ_list", "squgrouppic", "广场组评论页面"};
constexpr WorkKind kActivityWork{true, "SjActivity", "comment_act_list", "activitygrouppic", "活动组评论页面"};

// open pushes a screen whose first page is already scripted. The other helpers read the screen's
// list, its cells and the bar's layout.
class CommentViewControllerTest : public MessagesTest {
 protected:
  // A finger on the input bar's emoji face, which brings the emoji keys.
  static void showEmojiKeys(CommentViewController& screen) {
    // The streamed message says why the tap could not land.
    ASSERT_TRUE(Finger::tap(screen.emojiButton())) << Finger::lastError();
    // A second on the run loop lets the keyboard switch settle before the input view is checked.
    RunLoopTesting::advance(1);
    // The emoji keys take the system keyboard's place as the text view's input view. The field
    // must also be first responder, or presses would not reach it.
    ASSERT_EQ(screen.textView()->inputView(), screen.emojiView());
    ASSERT_TRUE(screen.textView()->isFirstResponder());
  }
  // Wraps a list in the shape the list call answers with. total_page decides when pulling up
  // stops. total_count is fixed at 25, the 10 + 10 + 5 rows of the paging test.
  static Value page(const Value& list, int totalPage) {
    return {{"user_list", list}, {"total_page", std::to_string(totalPage)}, {"total_count", "25"}};
  }

  // The reply is scripted before the push because the screen asks for page 1 as it is shown, and
  // the tests read that request straight after open returns.
  std::shared_ptr<CommentViewController> open(const WorkKind& kind, const Value& firstPage, int totalPage = 1) {
    server.reply(kind.mod, kind.act, success(page(firstPage, totalPage)));
    auto content = ContentObject::init();
    content->groupID = kGroup;
    content->appRowID = kRow;
    content->user = UserObject::init();
    content->user->user_id = kOwner;
    auto screen = CommentViewController::init();
    screen->setContentObject(content);
    screen->setActivitySeed(kind.activity);
    screen->setTitle("评论");
    push(screen);
    return screen;
  }

  // Reads the screen's model, not its cells, so rows off screen count too. A missing or non-string
  // content gives an empty entry through SafeText.
  static std::vector<std::string> shownTexts(const std::shared_ptr<CommentViewController>& screen) {
    std::vector<std::string> texts;
    for (const auto& c : *screen->commentArray()) texts.push_back(SafeText(c->commentInfo["content"]));
    return texts;
  }
  static std::string SafeText(const Value& v) { return v.is_string() ? v.get<std::string>() : ""; }

  // The list as it stands whenever it is read again (before a comment goes).
  void listStands(const WorkKind& kind, const Value& list) {
    // replyByDefault answers every later list request, not just the next one. That way the re-read
    // just before a send always finds the list, and total_page 1 keeps it to one page.
    server.replyByDefault(kind.mod, kind.act, success(page(list, 1)));
  }

  // Lays the table out first so that the row's cell exists before it is asked for.
  static std::shared_ptr<UITableViewCell> cellAt(const std::shared_ptr<CommentViewController>& screen, NSInteger row) {
    const auto table = screen->tableView();
    table->layoutIfNeeded();
    return table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0));
  }

  // The bar positions below are measured from this height. The bar is 44 high, so viewHeight - 44
  // is the bar at rest at the bottom.
  static CGFloat viewHeight(const std::shared_ptr<CommentViewController>& screen) {
    return screen->view()->frame().size.height;
  }
};

// Runs once for each kind. The server and analytics are reset each turn, so sent() and
// pageEvents() only see this turn's screen.
TEST_F(CommentViewControllerTest, EachKindOfWorkAsksItsListAndNamesItsPage) {
  for (const WorkKind& kind : {kSquareWork, kActivityWork}) {
    SCOPED_TRACE(kind.act);
    server.reset();
    MobClick::resetForTesting();
    const auto screen = open(kind, comments(1, 2));
    // Each parameter appears exactly once, from the one request open made. The limit of 10 is the
    // page size the paging test builds on.
    EXPECT_EQ(sent(kind.mod, kind.act, "group_id"), std::vector<std::string>{kGroup});
    EXPECT_EQ(sent(kind.mod, kind.act, "page"), std::vector<std::string>{"1"});
    EXPECT_EQ(sent(kind.mod, kind.act, "limit"), std::vector<std::string>{"10"});
    EXPECT_EQ(sent(kind.mod, kind.act, "access_token"), std::vector<std::string>{kToken});
    EXPECT_EQ(shownTexts(screen), (std::vector<std::string>{"好看[smile]1", "好看[smile]2"}));
    // The flag is true for a page's start and false for its end. Popping the screen must log the
    // end under the same name.
    EXPECT_EQ(MobClick::pageEvents().back(), (PageEvent{true, kind.pageName}));
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(MobClick::pageEvents().back(), (PageEvent{false, kind.pageName}));
  }
}

TEST_F(CommentViewControllerTest, ACommentRowShowsItsTimeOnlyWhenItIsATime) {
  // TimeCases supplies each formatted value together with what the row should show. Each turn pops
  // its screen and drains replies, so no request from one turn is answered in the next.
  for (const auto& c : TimeCases::formatted()) {
    SCOPED_TRACE(c.name);
    Value list = comments(1, 1);
    TimeCases::put(list[0], "create_format_time", c);
    const auto screen = open(kSquareWork, list);
    // The cast yields null if the row is some other cell class, which the assert then stops on.
    const auto cell = std::dynamic_pointer_cast<UITableViewCellWithAvatarAdjustableHeightLabel>(cellAt(screen, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->timeLabel()->text(), c.shown);
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

TEST_F(CommentViewControllerTest, ACommentRowShowsItsAuthorAndTextWithEmoji) {
  const auto screen = open(kSquareWork, comments(1, 1));
  const auto cell = std::dynamic_pointer_cast<UITableViewCellWithAvatarAdjustableHeightLabel>(cellAt(screen, 0));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->nickNameLabel()->text(), "人1");
  EXPECT_EQ(cell->timeLabel()->text(), "刚刚");
  // The avatar's tag holds the author's user id as a number, so comment(1) gives 101.
  EXPECT_EQ(cell->avatar()->tag(), 101);
  // The [smile] code is drawn as an emoji, so the code itself must be gone while the words around
  // it stay.
  EXPECT_EQ(cell->textForContent().find("[smile]"), std::string::npos);
  EXPECT_NE(cell->textForContent().find("好看"), std::string::npos);
  EXPECT_TRUE(cell->isDottedSeparator());

  // The avatar opens its author's profile.
  ASSERT_TRUE(Finger::tap(cell->avatar()));
  RunLoopTesting::advance(1);
  // top() is the navigation stack's top screen, read after the tap's push has run.
  const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->userID(), "101");
}

// With an empty list the table still has one row. It holds the placeholder text, ignores touches
// and is 100 high.
TEST_F(CommentViewControllerTest, AWorkWithoutCommentsShowsOneQuietRow) {
  const auto screen = open(kSquareWork, Value::array());
  const auto table = screen->tableView();
  ASSERT_EQ(table->numberOfRowsInSection(0), 1);
  const auto cell = cellAt(screen, 0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->textLabel()->text(), CommentViewController::kEmptyText);
  EXPECT_FALSE(cell->isUserInteractionEnabled());
  EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)).size.height, 100);
  // Tapping the placeholder must not start an answer, so the field stays empty.
  table->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0));
  EXPECT_EQ(screen->textView()->text(), "");
}

TEST_F(CommentViewControllerTest, PullUpPagesUntilTheLastPageAndPullDownStartsOver) {
  // Three pages of 10, 10 and 5 rows make 25. Each reply is scripted just before the pull that
  // asks for it.
  const auto screen = open(kSquareWork, comments(1, 10), 3);
  const auto table = screen->tableView();
  server.reply("SjSqu", "comment_squ_list", success(page(comments(11, 10), 3)));
  pullUp(*table);
  server.reply("SjSqu", "comment_squ_list", success(page(comments(21, 5), 3)));
  pullUp(*table);
  EXPECT_EQ(screen->commentArray()->size(), 25u);
  EXPECT_EQ(screen->commentCurrentPage(), 3);

  // The last page is in: nothing more is asked and the control stops at once.
  pullUp(*table);
  // Pages asked for: 1 from open, then 2 and 3 from the two pulls. The third pull sends nothing.
  EXPECT_EQ(sent("SjSqu", "comment_squ_list", "page"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_FALSE(Refresh::isFooterRefreshing(*table));

  // Pulling down asks for page 1 again. Its 10 rows replace all 25, and the current page goes back
  // to 1.
  server.reply("SjSqu", "comment_squ_list", success(page(comments(1, 10), 3)));
  pullDown(*table);
  EXPECT_EQ(screen->commentArray()->size(), 10u);
  EXPECT_EQ(screen->commentCurrentPage(), 1);
  EXPECT_FALSE(Refresh::isHeaderRefreshing(*table));
}

TEST_F(CommentViewControllerTest, AFailedPullUpAsksForTheSamePageAgain) {
  const auto screen = open(kSquareWork, comments(1, 10), 2);
  const auto table = screen->tableView();
  server.reply("SjSqu", "comment_squ_list", refusal("忙"));
  pullUp(*table);
  // The page counter only moves on success, so the refused page is the next one asked for.
  EXPECT_EQ(screen->commentCurrentPage(), 1);
  EXPECT_FALSE(Refresh::isFooterRefreshing(*table));
  EXPECT_EQ(screen->commentArray()->size(), 10u);

  // A reply without a list still ends the control.
  server.reply("SjSqu", "comment_squ_list", success({{"total_page", "2"}}));
  pullUp(*table);
  EXPECT_FALSE(Refresh::isFooterRefreshing(*table));
  // Pages asked for: 1 from open, 2 refused, then 2 again, answered without a list.
  EXPECT_EQ(sent("SjSqu", "comment_squ_list", "page"), (std::vector<std::string>{"1", "2", "2"}));
}

TEST_F(CommentViewControllerTest, AFailedFirstPageKeepsTheListAndEndsTheControl) {
  // A refused page 1 leaves the three rows already shown in place.
  const auto screen = open(kSquareWork, comments(1, 3));
  server.reply("SjSqu", "comment_squ_list", refusal("忙"));
  pullDown(*screen->tableView());
  EXPECT_EQ(screen->commentArray()->size(), 3u);
  EXPECT_FALSE(Refresh::isHeaderRefreshing(*screen->tableView()));
}

TEST_F(CommentViewControllerTest, TappingACommentAnswersItsAuthor) {
  const auto screen = open(kSquareWork, Value::array({comment(1, "cat2015")}));
  ASSERT_TRUE(UserInput::typeInto(screen->textView(), "随便写"));
  // While the keyboard is up, a tap over the list only closes it.
  ASSERT_TRUE(Finger::tap(screen->tempBtn())) << Finger::lastError();
  RunLoopTesting::advance(0.5);
  ASSERT_FALSE(screen->textView()->isFirstResponder());
  // With the keyboard closed, a row tap replaces the typed text with a reply prefix naming the
  // row's author, and opens the keyboard.
  ASSERT_TRUE(screen->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  RunLoopTesting::advance(0.5);
  EXPECT_EQ(screen->textView()->text(), "回复 @cat2015 :");
  EXPECT_TRUE(screen->textView()->isFirstResponder());
  // The answer targets come from the row, user 101 and comment c1 for comment(1), in place of
  // kOwner and kRow.
  EXPECT_EQ(screen->toUid(), "101");
  EXPECT_EQ(screen->toCommentId(), "c1");
  // The bar rides on the keyboard.
  EXPECT_EQ(screen->buttonPanel()->frame().origin.y, viewHeight(screen) - UIKeyboard::kHeight - 44);
}

TEST_F(CommentViewControllerTest, SendingPostsTheWorkAndClearsTheFieldAtOnce) {
  for (const WorkKind& kind : {kSquareWork, kActivityWork}) {
    SCOPED_TRACE(kind.sourceTable);
    server.reset();
    const auto screen = open(kind, comments(1, 1));
    listStands(kind, comments(1, 1));
    // heldUntil keeps the send's answer back until release("send"). The checks straight after the
    // tap therefore see the field before any answer comes.
    server.reply("SjSqu", "add_comment", Reply::json({{"status", 1}, {"info", "ok"}}).heldUntil("send"));
    ASSERT_TRUE(UserInput::typeInto(screen->textView(), "真好"));
    RunLoopTesting::advance(0.5);
    ASSERT_TRUE(Finger::tap(screen->sendBtn()));
    // The field empties and the keyboard closes on the tap itself, not on the answer.
    EXPECT_EQ(screen->textView()->text(), "");
    EXPECT_FALSE(screen->textView()->isFirstResponder());
    server.release("send");
    waitForReplies();
    const auto requests = server.requests("SjSqu", "add_comment");
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests.front();
    EXPECT_EQ(r.field("content"), "真好");
    EXPECT_EQ(r.field("source_table"), kind.sourceTable);
    EXPECT_EQ(r.field("source_id"), kGroup);
    EXPECT_EQ(r.field("if_share_feed"), "0");
    // When no row is being answered, the send names the work itself: its row id and its author.
    EXPECT_EQ(r.field("to_comment_id"), kRow);
    EXPECT_EQ(r.field("to_uid"), kOwner);
    EXPECT_EQ(r.field("access_token"), kToken);
    // The list is asked once more, just before the send (a lost answer's
    // comment is told from an earlier one by it), and not after it.
    EXPECT_EQ(server.requests(kind.mod, kind.act).size(), 2u);
    navigation->popViewControllerAnimated(false);
  }
}

TEST_F(CommentViewControllerTest, ACommentThatDoesNotGoSaysWhyAndGivesItsWordsBack) {
  const struct {
    const char* name;
    Reply reply;
    const char* toast;
  } cases[] = {
      {"refused", refusal("评论太快了"), "评论太快了"},
      // The server-call layer names a comment's failure itself.
      {"without the server", Reply::dropped(), "评论失败"},
  };
  // Each turn opens its own screen on a reset server. The ten seconds and the drain after the pop
  // leave nothing from this turn for the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    const auto screen = open(kSquareWork, comments(1, 1));
    listStands(kSquareWork, comments(1, 1));
    server.reply("SjSqu", "add_comment", c.reply);
    ASSERT_TRUE(UserInput::typeInto(screen->textView(), "真好"));
    RunLoopTesting::advance(0.5);
    ASSERT_TRUE(Finger::tap(screen->sendBtn()));
    // The field empties on the tap and is refilled only once the failure comes back.
    EXPECT_EQ(screen->textView()->text(), "");
    waitForReplies();
    EXPECT_EQ(screen->textView()->text(), "真好");
    // Exactly one toast is shown, with the refusal's own words or the call layer's message when
    // there is no answer.
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{c.toast});
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::advance(10);
    waitForReplies();
  }
}

// A send with an empty field makes no request, but it still closes the keyboard.
TEST_F(CommentViewControllerTest, AnEmptyFieldSendsNothingAndPutsTheBarAway) {
  const auto screen = open(kSquareWork, comments(1, 1));
  ASSERT_TRUE(screen->textView()->becomeFirstResponder());
  RunLoopTesting::advance(0.5);
  ASSERT_TRUE(Finger::tap(screen->sendBtn()));
  RunLoopTesting::advance(0.5);
  waitForReplies();
  EXPECT_TRUE(server.requests("SjSqu", "add_comment").empty());
  EXPECT_FALSE(screen->textView()->isFirstResponder());
  // The bar is back at rest, 44 above the bottom of the view.
  EXPECT_EQ(screen->buttonPanel()->frame().origin.y, viewHeight(screen) - 44);
}

TEST_F(CommentViewControllerTest, ALongTextCanStillBeShortenedClearedOrSent) {
  // Each edit is applied to the same over-long text on a fresh screen and server.
  const std::string tooLong = LongCommentEdits::tooLong();
  for (const auto& edit : LongCommentEdits::edits()) {
    SCOPED_TRACE(edit.name);
    server.reset();
    const auto screen = open(kSquareWork, comments(1, 1));
    listStands(kSquareWork, comments(1, 1));
    const auto field = screen->textView();
    ASSERT_TRUE(UserInput::typeInto(field, tooLong));
    // Typing is not cut at 140, so 141 units are in the field.
    ASSERT_EQ(Text::length(field->text()), 141u) << "typing is not cut";
    ASSERT_TRUE(Finger::tap(screen->tempBtn())) << "the band under the navigation bar closes the keyboard";
    RunLoopTesting::advance(0.5);
    ASSERT_FALSE(field->isFirstResponder());

    // A finger on the field opens it again, with the whole text.
    ASSERT_TRUE(Finger::tap(field)) << Finger::lastError();
    RunLoopTesting::advance(0.5);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->text(), tooLong);
    // The edit's own result, for example shortening or clearing the text, is what the send must
    // carry, as edit.sent.
    ASSERT_TRUE(edit.apply(*field));
    // Scripted after the edit, so that the send's answer is queued once the list re-read is
    // already in place.
    server.reply("SjSqu", "add_comment", success(Value::object()));
    ASSERT_TRUE(Finger::tap(screen->sendBtn())) << Finger::lastError();
    waitForReplies();
    EXPECT_EQ(sent("SjSqu", "add_comment", "content"), std::vector<std::string>{edit.sent});
    EXPECT_EQ(field->text(), "");
    // The band is removed, not just hidden: tempBtn returns null.
    EXPECT_FALSE(screen->tempBtn()) << "no band is left over the list";
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::advance(2);
    waitForReplies();
  }
}

TEST_F(CommentViewControllerTest, AnEmojiPastTheLimitIsNotInserted) {
  // The field holds 139 units with the caret at its end. The emoji does not fit within 140, so the
  // press leaves the text exactly as it was.
  const auto screen = open(kSquareWork, comments(1, 1));
  const auto field = screen->textView();
  showEmojiKeys(*screen);
  std::string why;
  ASSERT_TRUE(EmojiKeys::retype(*field, std::string(139, 'b'), 139, &why)) << why;
  ASSERT_TRUE(EmojiKeys::press(*screen->emojiView(), "[smile]", &why)) << why;
  EXPECT_EQ(field->text(), std::string(139, 'b'));
}

TEST_F(CommentViewControllerTest, EmojiKeysInsertAtTheCaretAndDeleteWholeCharacters) {
  const auto screen = open(kSquareWork, comments(1, 1));
  const auto field = screen->textView();
  showEmojiKeys(*screen);
  const auto keyboard = screen->emojiView();

  std::string why;
  // The field is set to "ab" with the caret between the two letters.
  ASSERT_TRUE(EmojiKeys::retype(*field, "ab", 1, &why)) << why;
  ASSERT_TRUE(EmojiKeys::press(*keyboard, "[ok]", &why)) << why;
  EXPECT_EQ(field->text(), "a[ok]b");
  // The caret moves past the inserted code: 1 + 4 for "[ok]" gives 5.
  EXPECT_EQ(field->selectedRange().location, 5u);

  // A text, the caret in UTF-16 units before delete, and the text and caret expected after it.
  struct DeleteCase {
    const char* text;
    unsigned long caret;
    const char* expected;
    unsigned long caretAfter;
  };
  // Carets count UTF-16 units, so each four-byte sequence here takes two. With "x" and one of them
  // the caret is 3, and deleting it returns the caret to 1.
  const DeleteCase cases[] = {
      {"abc", 0, "abc", 0},                      // nothing before the caret
      {"", 0, "", 0},                            // nothing at all
      {"ab", 2, "a", 1},                         // one unit
      {"x\xF0\x9F\x98\x80", 3, "x", 1},          // an emoji: both units
      {"x\xF0\x9F\xA4\x94", 3, "x", 1},          // outside the emoji ranges, still both units
      {"\xE5\xA5\xBD\xF0\x9F\x98\x80y", 3, "\xE5\xA5\xBDy", 1},  // caret mid-text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(EmojiKeys::retype(*field, c.text, c.caret, &why)) << why;
    ASSERT_TRUE(EmojiKeys::pressDelete(*keyboard, &why)) << why;
    EXPECT_EQ(field->text(), c.expected);
    EXPECT_EQ(field->selectedRange().location, c.caretAfter);
    // Removing only half of a pair would leave a broken sequence, which this check would catch.
    EXPECT_TRUE(Text::isValidUTF8(field->text()));
  }
}

// A match anywhere in the text counts, as the last case shows with the match after a letter.
TEST(CommentViewControllerEmoji, FindsTheOldEmojiRanges) {
  const struct {
    const char* text;
    bool emoji;
  } cases[] = {
      {"abc", false},
      {"\xF0\x9F\x98\x80", true},           // U+1F600
      {"\xF0\x9F\xA4\x94", false},          // U+1F914, past 0x1F77F
      {"1\xE2\x83\xA3", true},              // keycap
      {"\xE2\x98\x80", true},               // U+2600
      {"\xC2\xA9", true},                   // ©
      {"\xE3\x80\xB0", true},               // U+3030
      {"\xE5\xA5\xBD", false},              // 好
      {"a\xE2\xAD\x90", true},              // star after a letter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CommentViewController::stringContainsEmoji(Text::toUTF16(c.text)), c.emoji);
  }
}

TEST_F(CommentViewControllerTest, TheToggleSwitchesKeyboardsAndAResetReturnsIt) {
  const auto screen = open(kSquareWork, comments(1, 1));
  const auto toggle = screen->emojiButton();
  ASSERT_TRUE(Finger::tap(toggle));
  RunLoopTesting::advance(0.5);
  // iskeyBoard is false and the toggle is selected while the emoji keys are the input view.
  EXPECT_FALSE(screen->iskeyBoard());
  EXPECT_TRUE(toggle->isSelected());
  EXPECT_EQ(UIKeyboard::shared().inputView(), screen->emojiView());
  EXPECT_TRUE(screen->textView()->isFirstResponder());

  ASSERT_TRUE(Finger::tap(toggle));
  RunLoopTesting::advance(0.5);
  EXPECT_TRUE(screen->iskeyBoard());
  // Back on the system keyboard, the input view is null again.
  EXPECT_EQ(UIKeyboard::shared().inputView(), nullptr);

  ASSERT_TRUE(Finger::tap(toggle));
  RunLoopTesting::advance(0.5);
  // hideButtonPanel puts the toggle back to the system keyboard, whichever one was showing, so the
  // toggle's face and the next tap agree.
  screen->hideButtonPanel();
  RunLoopTesting::advance(0.5);
  EXPECT_TRUE(screen->iskeyBoard());
  EXPECT_FALSE(toggle->isSelected());
  EXPECT_EQ(screen->textView()->inputView(), nullptr);
  // The next tap brings the emoji keyboard again, as the toggle's face says.
  ASSERT_TRUE(Finger::tap(toggle));
  RunLoopTesting::advance(0.5);
  EXPECT_EQ(UIKeyboard::shared().inputView(), screen->emojiView());
}

TEST_F(CommentViewControllerTest, ScrollingOrTappingUnderTheBarClosesTheKeyboard) {
  const auto screen = open(kSquareWork, comments(1, 10));
  const auto field = screen->textView();
  ASSERT_TRUE(field->becomeFirstResponder());
  RunLoopTesting::advance(0.5);
  ASSERT_TRUE(screen->tempBtn());
  // The band starts 64 down, under the navigation bar, and covers 200 points of the list.
  EXPECT_EQ(screen->tempBtn()->frame().origin.y, 64);
  EXPECT_EQ(screen->tempBtn()->frame().size.height, 200);
  ASSERT_TRUE(Finger::tap(screen->tempBtn()));
  RunLoopTesting::advance(0.5);
  EXPECT_FALSE(field->isFirstResponder());
  // Closing the keyboard removes the band, and the bar drops back to rest.
  EXPECT_FALSE(screen->tempBtn());
  EXPECT_EQ(screen->buttonPanel()->frame().origin.y, viewHeight(screen) - 44);

  ASSERT_TRUE(field->becomeFirstResponder());
  RunLoopTesting::advance(0.5);
  EXPECT_LT(screen->buttonPanel()->frame().origin.y, viewHeight(screen) - 44);
  // Setting the offset is enough. The scroll closes the keyboard and lowers the bar before any
  // run-loop turn.
  screen->tableView()->setContentOffset(CGPointMake(0, 40));
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(screen->buttonPanel()->frame().origin.y, viewHeight(screen) - 44);
}

TEST_F(CommentViewControllerTest, ADeletedWorkTakesTheListAway) {
  const auto screen = open(kSquareWork, comments(1, 1));
  // Another work's deletion (settled late, its answer lost) leaves the list.
  NSNotificationCenter::defaultCenter().postNotificationName(DeleteItem::kDeleteSucceededNotification, "other");
  RunLoopTesting::advance(1);
  EXPECT_EQ(top(), screen);
  NSNotificationCenter::defaultCenter().postNotificationName(DeleteItem::kDeleteSucceededNotification, kGroup);
  RunLoopTesting::advance(1);
  // The matching notice pops the screen off the top.
  EXPECT_NE(top(), screen);

  // Under another screen it leaves alone, and the screen above stays.
  const auto again = open(kSquareWork, comments(1, 1));
  const auto above = std::make_shared<UIViewController>();
  push(above);
  NSNotificationCenter::defaultCenter().postNotificationName(DeleteItem::kDeleteSucceededNotification, kGroup);
  RunLoopTesting::advance(1);
  EXPECT_EQ(top(), above);
  const auto& stack = navigation->viewControllers();
  // The covered screen is taken out of the stack, while the screen above it stays on top.
  EXPECT_EQ(std::find(stack.begin(), stack.end(), again), stack.end());
}

}  // namespace
