// The compose screen: its modes, the photo grid and pickers, text inserts
// and limits, the checks before a work is sent, cancelling, and sending a
// comment, reply or forward.

#include <gtest/gtest.h>

#include "app/base/server/SentWords.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "app/publishing/InnerTopicCollectionViewCell.h"
#include "app/publishing/TopicCollectionView.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "app/publishing/picker/ShowBigViewController.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIToolbar.h"
#include "tests/app/base/ReachCheck.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/frame/views/EmojiKeys.h"
#include "tests/app/publishing/ComposeTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;

// Gathers the selectors of the tool bar's items and skips items with no action, so a mode's tools
// compare as one ordered list.
std::vector<std::string> toolActions(PublishViewController& screen) {
  std::vector<std::string> actions;
  for (const auto& item : screen.toolbar()->items()) {
    if (!item->action().empty()) actions.push_back(item->action());
  }
  return actions;
}

// Fixture for the compose screen; commentsReadable is called before each comment or reply is sent,
// so the screen's read of the latest comments gets an answer.
class PublishViewControllerTest : public ComposeTest {
 protected:
  // The work's latest comments, read before a comment or reply goes.
  void commentsReadable() {
    // replyByDefault gives every read of this action the same empty list, with no users, no pages
    // and a count of zero.
    server.replyByDefault("SjSqu", "comment_squ_list",
                          Reply::json({{"status", 1},
                                       {"data", {{"user_list", Value::array()}, {"total_page", 0}, {"total_count", 0}}}}));
  }
};

// Each case builds the screen through one initializer and checks what that mode sets up before
// anything is typed: only forward starts with send enabled, and only the work mode gets the photo
// and topic tools and the photo area.
TEST_F(PublishViewControllerTest, EachModeHasItsTitlePlaceholderToolsAndSendState) {
  struct Case {
    std::shared_ptr<PublishViewController> screen;
    PublishType type;
    std::string title;
    std::string placeholder;
    bool sendEnabled;
    std::vector<std::string> tools;
  };
  const std::vector<std::string> workTools{"pickImage", "atSomebody", "pickTopic", "pickEmoj", "pressKeyboard"};
  const std::vector<std::string> textTools{"atSomebody", "pickEmoj", "pressKeyboard"};
  const Case cases[] = {
      {PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt), PublishTypeWork, "发布作品",
       "嘿，给你的作品写句话吧！第一张为组作品的封面，并用##号给作品添加标签哟~", false, workTools},
      {PublishViewController::initForCommentWithSourceID_toCommentID_toUID("1", "2", "3"), PublishTypeComment,
       "发评论", "写评论...", false, textTools},
      {PublishViewController::initForForwardWithSourceID_curID("1", "9"), PublishTypeForward, "转发",
       "说说分享心得...", true, textTools},
      {PublishViewController::initForAtMeWithSourceID_toCommentID_toUID("1", "2", "3"), PublishTypeAtMeReply,
       "发评论", "写评论...", false, textTools},
  };
  // Each screen is dismissed without animation and the run loop is advanced, so the next case
  // presents onto a root that has nothing over it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    present(c.screen);
    EXPECT_EQ(compose->publishType(), c.type);
    EXPECT_EQ(compose->title(), c.title);
    EXPECT_EQ(compose->textView()->placeholder(), c.placeholder);
    EXPECT_EQ(compose->sendItem()->isEnabled(), c.sendEnabled);
    EXPECT_EQ(toolActions(*compose), c.tools);
    EXPECT_TRUE(compose->textView()->isFirstResponder()) << "the keyboard opens at once";
    // The photo area counts as shown when it has a superview; that is expected for the work mode
    // alone.
    EXPECT_EQ(compose->accessoryView()->superview() != nullptr, c.type == PublishTypeWork) << "photo area";
    compose->dismissViewControllerAnimated_completion(false);
    RunLoopTesting::advance(1);
  }
}

// The text and the photo strip lie in a list that runs from the navigation
// bar to the tool bar (which rides on the keyboard while it shows), so all
// of it can be scrolled into a finger's reach; the text view ends where the
// photo strip starts, however many lines are typed.
TEST_F(PublishViewControllerTest, TheTextAndPhotosLieBetweenTheBarsWithoutOverlapping) {
  present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
  const auto window = compose->view()->window();
  ASSERT_TRUE(window);
  const auto scroll = compose->scrollView();
  // Frames are compared in window coordinates, because the scroll list, the tool bar and the text
  // view belong to different views.
  const auto inWindow = [&](const UIView& view) { return view.convertRect_toView(view.bounds(), window); };
  const auto expectBetweenTheBars = [&](const char* when) {
    SCOPED_TRACE(when);
    const CGRect list = inWindow(*scroll);
    // The list's top is expected at 64 in every state, and its bottom must meet the tool bar's top
    // so that nothing lies under the bar.
    EXPECT_EQ(CGRectGetMinY(list), 64);
    EXPECT_EQ(CGRectGetMaxY(list), CGRectGetMinY(inWindow(*compose->toolbar()))) << "ends on the tool bar";
    EXPECT_EQ(CGRectGetMaxY(compose->textView()->frame()), CGRectGetMinY(compose->accessoryView()->frame()))
        << "the text view ends where the photos start";
    // The photo strip must end within the content size, or its bottom could never be scrolled into
    // view.
    EXPECT_LE(CGRectGetMaxY(compose->accessoryView()->frame()), scroll->contentSize().height);
    // ReachCheck::faults returns an empty vector when everything is within reach; the screen dump
    // is printed only when the check fails, to show the layout.
    EXPECT_EQ(ReachCheck::faults(window), std::vector<std::string>{}) << ScreenDump::describe(window);
  };
  ASSERT_TRUE(UIKeyboard::shared().isVisible());
  expectBetweenTheBars("keyboard up");
  // Four lines make the text view taller, and the photo strip must move down rather than overlap
  // it.
  type("老街的夜\n雨后的霓虹\n一卷胶片\n#街拍#");
  expectBetweenTheBars("four lines typed");
  pick(4);
  expectBetweenTheBars("four photos picked");
  // A finger dragging the list puts the keyboard away.
  if (!UIKeyboard::shared().isVisible()) tapTool("2");
  ASSERT_TRUE(UIKeyboard::shared().isVisible());
  // scrollTo acts as a finger drag of 10 points, and one second on the run loop lets the keyboard
  // finish hiding.
  ASSERT_TRUE(scroll->scrollTo(CGPointMake(0, 10)));
  RunLoopTesting::advance(1);
  ASSERT_FALSE(UIKeyboard::shared().isVisible());
  expectBetweenTheBars("keyboard down");
  EXPECT_EQ(CGRectGetMaxY(inWindow(*compose->toolbar())), 568);
}

TEST_F(PublishViewControllerTest, TheGridGrowsWithPicksUntilNinePhotosLeaveNoAddCell) {
  present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
  const auto grid = compose->imageCollectionView();
  EXPECT_EQ(grid->numberOfItemsInSection(0), 1) << "only the add cell";
  // The height steps by 98 points as the grid fills: it is 106 with only the add cell, 204 with
  // four cells and 302 with nine.
  EXPECT_EQ(compose->accessoryView()->frame().size.height, 106);

  pick(3);
  EXPECT_EQ(grid->numberOfItemsInSection(0), 4);
  EXPECT_EQ(compose->accessoryView()->frame().size.height, 204);
  EXPECT_EQ(compose->thumbnail(), compose->imageArray().front()) << "the cover is the first photo";

  // The add cell opens the picker for what is left.
  ASSERT_TRUE(grid->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(3, 0))) << Finger::lastError();
  RunLoopTesting::advance(1);
  const auto picker = std::dynamic_pointer_cast<ELCImagePickerController>(compose->presentedViewController());
  ASSERT_TRUE(picker);
  // The picker's limit is what is left of nine, 9 − 3 = 6.
  EXPECT_EQ(picker->maximumImagesCount(), 6);
  picker->dismissViewControllerAnimated_completion(false);
  RunLoopTesting::advance(1);
  pick(6);
  EXPECT_FALSE(compose->presentedViewController()) << "the answer dismisses the picker";
  // With nine photos the grid holds nine cells, and the add cell is gone.
  EXPECT_EQ(grid->numberOfItemsInSection(0), 9) << "nine photos, no add cell";
  EXPECT_EQ(compose->accessoryView()->frame().size.height, 302);

  // With nine photos the "+" tool shows an alert instead of opening a picker.
  tapTool("+");
  ASSERT_TRUE(ModalAlert::topAlert());
  EXPECT_EQ(ModalAlert::topAlert()->message(), "最多能选择9张图片");
  EXPECT_FALSE(compose->presentedViewController()) << "no picker with nine photos";
}

TEST_F(PublishViewControllerTest, DeletingInThePreviewRemovesThePhotoOnScreenFromBothListsAndBringsTheAddCellBack) {
  present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
  // Nine photos are picked, so a delete must bring the add cell back.
  pick(9);
  const auto photos = compose->imageArray();
  const auto firstCell = compose->imageCollectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0));
  ASSERT_TRUE(firstCell);
  ASSERT_TRUE(Finger::tap(firstCell)) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_TRUE(compose->navigationController());
  // The preview is pushed onto the compose screen's navigation controller, so it is read as
  // topViewController; its title counts position/total.
  const auto preview = std::dynamic_pointer_cast<ShowBigViewController>(compose->navigationController()->topViewController());
  ASSERT_TRUE(preview) << "a photo cell pushes the preview";
  EXPECT_EQ(preview->title(), "1/9");

  // One page over, let go without a flick: the second photo is on screen.
  const auto pages = preview->scrollerview();
  // Dragging from one page width to zero moves the offset one page over, and the title follows to
  // "2/9".
  ASSERT_TRUE(pages->drag(CGPointMake(pages->bounds().size.width, pages->contentOffset().y), CGPointZero));
  EXPECT_EQ(preview->title(), "2/9");
  // The right button asks before it deletes, and 确定 confirms.
  ASSERT_TRUE(Finger::tap(preview->rightbtn())) << Finger::lastError();
  ASSERT_TRUE(Finger::tap("确定")) << Finger::lastError();
  RunLoopTesting::advance(1);

  // The expected list is the original minus index 1, the second photo; imageArray and each asset's
  // originalImage must both match it in order.
  auto expected = photos;
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(compose->imageArray(), expected) << "the photo on screen went, and only it";
  ASSERT_EQ(compose->assetArray().size(), 8u);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(compose->assetArray()[i].originalImage, expected[i]) << i;
  // imageCount includes the add cell, so 8 photos + 1 = 9, and the height stays at 302.
  EXPECT_EQ(compose->imageCount(), 9) << "eight photos and the add cell";
  EXPECT_EQ(compose->accessoryView()->frame().size.height, 302);
}

TEST_F(PublishViewControllerTest, InsertsGoAtTheCursorAndTheLimitHolds) {
  present(PublishViewController::initForCommentWithSourceID_toCommentID_toUID("1", "2", "3"));
  type("ab");
  // The cursor goes between "a" and "b" (location 1, length 0), so each insert can be checked to
  // land there.
  ASSERT_TRUE(compose->textView()->setSelection({1, 0}));
  // The @ tool opens the person picker over the screen; a finger on a row picks.
  server.reply("SjUserCenter", "new_follow_list",
               Value{{"status", 1},
                     {"data", {{"followed_list", Value::array({Value{{"user_name", "小红"}, {"user_id", "5"}},
                                                               Value{{"user_name", "阿明"}, {"user_id", "6"}}})},
                               {"total_page", 1},
                               {"total_count", 2}}}});
  // The follow-list reply is set before the tool is tapped because the picker requests the list
  // when it opens; waitForReplies lets the answer arrive so that 小红's row exists.
  tapTool("at2");
  waitForReplies();
  ASSERT_TRUE(Finger::tap("小红")) << Finger::lastError() << ScreenDump::describe(window);
  RunLoopTesting::advance(1);
  EXPECT_FALSE(compose->presentedViewController()) << "the pick closes the picker";
  // The mention is written as "@name " with a trailing blank, which gives "a@小红 b".
  EXPECT_EQ(compose->textView()->text(), "a@小红 b") << "the mention goes where the cursor stood";

  // The emoji keys come with the tool bar's smile.
  tapTool("smile2");
  const auto board = compose->emojiView();
  ASSERT_EQ(compose->textView()->inputView(), board);
  std::string why;
  // pressDelete removes the character before the cursor, which here is the blank after 小红.
  ASSERT_TRUE(EmojiKeys::pressDelete(*board, &why)) << why;
  EXPECT_EQ(compose->textView()->text(), "a@小红b") << "the delete key works at the cursor";

  // Selecting everything and deleting it empties the text; 139 units then leave room for exactly
  // one more.
  ASSERT_TRUE(compose->textView()->setSelection(NSMakeRange(0, Text::length(compose->textView()->text()))));
  ASSERT_TRUE(compose->textView()->deleteBackward());
  type(std::string(139, 'a'));
  ASSERT_TRUE(EmojiKeys::press(*board, "[smile]", &why)) << why;
  EXPECT_EQ(Text::length(compose->textView()->text()), 139u) << "an emoji passing 140 units is not inserted";
  // The cursor is put at the end, location 139, so the next character is appended.
  ASSERT_TRUE(compose->textView()->setSelection({139, 0}));
  ASSERT_TRUE(compose->textView()->type("b"));
  EXPECT_EQ(Text::length(compose->textView()->text()), 140u);
  // The result is not asserted, because this keystroke is expected to be refused.
  compose->textView()->type("c");
  EXPECT_EQ(Text::length(compose->textView()->text()), 140u) << "the 141st unit is refused";
}

TEST_F(PublishViewControllerTest, TheSendItemFollowsTheTextOutsideForwardMode) {
  present(PublishViewController::initForCommentWithSourceID_toCommentID_toUID("1", "2", "3"));
  // Comment mode starts disabled; one character enables the item, and deleting back to empty
  // disables it again.
  EXPECT_FALSE(compose->sendItem()->isEnabled());
  type("好");
  EXPECT_TRUE(compose->sendItem()->isEnabled());
  compose->textView()->deleteBackward();
  EXPECT_FALSE(compose->sendItem()->isEnabled());
}

TEST_F(PublishViewControllerTest, AWorkNeedsAPhotoAndTwoHashMarks) {
  present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
  // The text already holds two hash marks, so the missing photo is the only fault and its toast is
  // the only one shown.
  type("没有照片 #人像#");
  tapSend();
  EXPECT_EQ(toasts(), std::vector<std::string>{"请选择图片"});
  // Five seconds let the first toast go before the next toasts are read.
  RunLoopTesting::advance(5);

  pick(1);
  // A single # is too few; a photo is now present, so only the tag check can fail.
  ASSERT_TRUE(UserInput::typeInto(compose->textView(), "只有一个 # 号"));
  tapSend();
  EXPECT_EQ(toasts(), std::vector<std::string>{"请选择标签"});
  EXPECT_TRUE(compose->isShowingTopic()) << "the tag board opens";
  EXPECT_EQ(compose->textView()->inputView(), compose->topicView());
  // No upload request was made, so the checks stop the send before anything reaches the server.
  EXPECT_TRUE(server.requests("SjSecUserCenter", "uploadImg").empty());
  EXPECT_TRUE(compose->presentingViewController()) << "the screen stays";
}

TEST_F(PublishViewControllerTest, TagsFromTheBoardGoIntoTheTextAndComeOutAgain) {
  present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
  // The text starts with the tag, so the board's first tag can be toggled on and then off.
  type("#人像# ");
  tapTool("#");
  const auto board = compose->topicView();
  ASSERT_EQ(compose->textView()->inputView(), board) << "the tag board takes the keyboard's place";
  // The button is fetched again before each use; layoutIfNeeded lays out the board's collection so
  // that item 0 has a cell, and a missing cell gives null.
  const auto portrait = [&board] {
    board->topicCollectionView()->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<InnerTopicCollectionViewCell>(
        board->topicCollectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0)));
    return cell ? cell->topicButton() : nullptr;
  };
  ASSERT_TRUE(portrait());
  EXPECT_EQ(portrait()->titleForState(UIControlStateNormal), "#人像#");
  // A tap appends the tag and a blank: "#人像# " becomes "#人像# #人像# ".
  ASSERT_TRUE(Finger::tap(portrait())) << Finger::lastError();
  EXPECT_EQ(compose->textView()->text(), "#人像# #人像# ");
  ASSERT_TRUE(Finger::tap(portrait())) << Finger::lastError();
  EXPECT_EQ(compose->textView()->text(), "#人像# ") << "only the first place goes";

  RunLoopTesting::advance(1);  // the page moves with the tag board and takes no touch until it rests
  ASSERT_TRUE(UserInput::typeInto(compose->textView(), "ab"));
  ASSERT_TRUE(compose->textView()->setSelection({1, 0}));
  // The custom tag button puts " ## " at the cursor: with the cursor at 1 in "ab", the text
  // becomes "a ## b" and the cursor lands at 3, between the two marks.
  ASSERT_TRUE(Finger::tap(board->customTopicButton())) << Finger::lastError();
  RunLoopTesting::advance(1);
  EXPECT_EQ(compose->textView()->text(), "a ## b");
  EXPECT_EQ(compose->textView()->selectedRange().location, 3u) << "between the two marks";
}

TEST_F(PublishViewControllerTest, CancellingAsksAndOnlyYesCloses) {
  present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
  pick(2);
  type("草稿");
  // This first 取消 is the navigation bar's, and tapping it asks the question.
  ASSERT_TRUE(Finger::tap("取消", window)) << Finger::lastError();
  RunLoopTesting::advance(1);
  // The question's own 取消 lies over the bar's.
  ASSERT_TRUE(Finger::tap("取消", window)) << Finger::lastError();
  RunLoopTesting::advance(1);
  // Root still presents the compose screen, and both the draft text and the two photos survive.
  EXPECT_TRUE(root->presentedViewController()) << "取消 keeps the screen";
  EXPECT_EQ(compose->textView()->text(), "草稿");
  EXPECT_EQ(compose->imageArray().size(), 2u);

  ASSERT_TRUE(Finger::tap("取消", window)) << Finger::lastError();
  RunLoopTesting::advance(1);
  // 确定 in the question closes the screen and leaves root with nothing presented.
  ASSERT_TRUE(Finger::tap("确定", window)) << Finger::lastError();
  RunLoopTesting::advance(1);
  EXPECT_FALSE(root->presentedViewController());
}

TEST_F(PublishViewControllerTest, CommentReplyAndForwardSendTheirForms) {
  // Each case gives the screen, the text to type, the SjSqu action expected, the exact form
  // fields, and what must be left stored under kCommentContentKey.
  struct Case {
    const char* name;
    std::function<std::shared_ptr<PublishViewController>()> make;
    std::string text;
    std::string action;
    Value expected;
    std::optional<std::string> storedComment;
  };
  const Case cases[] = {
      {"comment", [] { return PublishViewController::initForCommentWithSourceID_toCommentID_toUID("11", "22", "33"); },
       "好看", "add_comment",
       Value{{"access_token", "token-abc"}, {"content", "好看"}, {"source_table", "squgrouppic"},
             {"source_id", "11"}, {"if_share_feed", "0"}, {"to_comment_id", "22"}, {"to_uid", "33"}},
       "好看"},
      {"reply from the notice lists",
       [] {
         // The screen is flagged as a reply to another comment, which puts "回复@小红 ：" in front of
         // the typed text in the sent content.
         auto screen = PublishViewController::initForCommentWithSourceID_toCommentID_toUID_userName_toolAccessoryViewHidden(
             "11", "22", "33", "小红", true);
         screen->setIsCommentOtherComment(true);
         return screen;
       },
       "谢谢", "add_comment",
       Value{{"access_token", "token-abc"}, {"content", "回复@小红 ：谢谢"}, {"source_table", "squgrouppic"},
             {"source_id", "11"}, {"if_share_feed", "0"}, {"to_comment_id", "22"}, {"to_uid", "33"}},
       std::nullopt},
      {"forward with no text", [] { return PublishViewController::initForForwardWithSourceID_curID("11", "44"); }, "",
       "repost_feed",
       Value{{"access_token", "token-abc"}, {"content", ""}, {"source_table", "squgrouppic"}, {"source_id", "11"},
             {"if_share_feed", "0"}, {"cur_table", "feed"}, {"cur_id", "44"}},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The server and the stored comment key are cleared for each case, so requests and text from
    // an earlier case cannot be mistaken for this one's.
    resetServer();
    commentsReadable();
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(PublishViewController::kCommentContentKey);
    server.reply("SjSqu", c.action, Value{{"status", 1}, {"info", "ok"}});
    present(c.make());
    if (!c.text.empty()) type(c.text);
    tapSend();
    // This is checked before waitForReplies, while the request is still outstanding.
    EXPECT_FALSE(compose->sendItem()->isEnabled()) << "disabled while sending";
    waitForReplies();
    RunLoopTesting::advance(1);
    const auto sent = server.requests("SjSqu", c.action);
    ASSERT_EQ(sent.size(), 1u);
    // The request's fields are gathered into one object, so the whole form, with no extra or
    // missing field, is compared in one check.
    Value form = Value::object();
    for (const auto& [key, value] : sent[0].fields) form[key] = value;
    EXPECT_EQ(form, c.expected);
    EXPECT_FALSE(root->presentedViewController()) << "an accepted send closes the screen";
    const auto stored = NSUserDefaults::standardUserDefaults()->objectForKey(PublishViewController::kCommentContentKey);
    // Only the plain comment case leaves its text stored; reply and forward leave nothing, which
    // reads as nullopt, as does a stored value that is not a string.
    EXPECT_EQ(stored && stored->is_string() ? std::optional<std::string>(stored->get<std::string>()) : std::nullopt,
              c.storedComment);
  }
}

TEST_F(PublishViewControllerTest, ARefusedOrLostCommentKeepsTheTextAndEnablesSendAgain) {
  struct Case {
    Reply reply;
    std::string toast;
  };
  // One case is a refusal whose error_info becomes the toast; the other is a dropped connection,
  // shown as the generic network failure.
  const Case cases[] = {
      {Reply::json({{"status", 0}, {"error_info", "评论太频繁"}}), "评论太频繁"},
      {Reply::dropped(), "网络连接失败!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toast);
    resetServer();
    // Each case on its own: words an earlier one kept would come back.
    SentWords::resetForTesting();
    commentsReadable();
    server.reply("SjSqu", "add_comment", c.reply);
    present(PublishViewController::initForCommentWithSourceID_toCommentID_toUID("11", "22", "33"));
    type("再试");
    tapSend();
    waitForReplies();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    // After either failure the send item is enabled again, the typed text is kept and the screen
    // stays presented.
    EXPECT_TRUE(compose->sendItem()->isEnabled());
    EXPECT_EQ(compose->textView()->text(), "再试");
    EXPECT_TRUE(root->presentedViewController());
    // The screen is closed by hand and five seconds pass, so the next case starts with no screen
    // and no toast.
    compose->dismissViewControllerAnimated_completion(false);
    RunLoopTesting::advance(5);
  }
}

}  // namespace
