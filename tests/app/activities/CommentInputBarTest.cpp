// The comment bar on the keyboard: where it waits and rides, the emoji
// keyboard's insertion and delete, and which texts count as emoji.

#include <gtest/gtest.h>

#include "app/activities/CommentInputBar.h"
#include "app/base/model/SquareObject.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

class CommentInputBarTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = showKeyWindow();
    host = UIView::initWithFrame(CGRectMake(0, 0, 320, 568));
    window->addSubview(host);
    bar = CommentInputBar::initWithHostView(host);
    bar->setOnSend(
        [this](const std::shared_ptr<SquareObject>& work, const std::string& text) { sent.emplace_back(work, text); });
  }
  void TearDown() override {
    bar->hideButtonPanel();
    bar.reset();
    host.reset();
    window.reset();
    settle();
    AppTest::TearDown();
  }
  void place(const std::string& text, unsigned long cursor) {
    bar->textView()->setText(text);
    bar->textView()->setSelectedRange(NSMakeRange(cursor, 0));
  }
  CGFloat barY() const { return bar->buttonPanel()->frame().origin.y; }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIView> host;
  std::shared_ptr<CommentInputBar> bar;
  std::vector<std::pair<std::shared_ptr<SquareObject>, std::string>> sent;
};

TEST_F(CommentInputBarTest, TheBarWaitsBelowAndRidesOnTheKeyboard) {
  EXPECT_GE(barY(), 568);
  const auto work = SquareObject::init();
  bar->comment(3, work);
  RunLoopTesting::advance(1);
  EXPECT_TRUE(bar->textView()->isFirstResponder());
  EXPECT_EQ(barY(), 568 - UIKeyboard::kHeight - 44);
  EXPECT_TRUE(bar->tempBtn() && bar->tempBtn()->superview() == host) << "the band that closes the keyboard";

  bar->textView()->type("好");
  bar->sendComment();
  RunLoopTesting::advance(1);
  EXPECT_EQ(sent, (std::vector<std::pair<std::shared_ptr<SquareObject>, std::string>>{{work, "好"}}));
  EXPECT_EQ(bar->commentIndexButton(), 3);

  // A text that did not go comes back, unless something new was typed.
  bar->restoreText("好");
  EXPECT_EQ(bar->textView()->text(), "好");
  bar->textView()->setText("新的");
  bar->restoreText("好");
  EXPECT_EQ(bar->textView()->text(), "新的");
  bar->textView()->setText("");
  EXPECT_EQ(bar->textView()->text(), "");
  EXPECT_EQ(barY(), 568) << "just below the bottom edge once the keyboard has gone";
  EXPECT_TRUE(bar->iskeyBoard());

  // Nothing to send: the bar hides all the same.
  bar->comment(1, work);
  bar->sendComment();
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_FALSE(bar->textView()->isFirstResponder());
}

TEST_F(CommentInputBarTest, SwitchingKeyboardsKeepsTheTextAndCursor) {
  bar->comment(0, nullptr);
  bar->textView()->type("abc");
  bar->textView()->setSelectedRange(NSMakeRange(1, 0));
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
  const std::string base(138, 'a');
  struct Case {
    std::string emoji;
    bool taken;
  };
  for (const Case& c : {Case{"[ok]", false}, Case{"[]", true}}) {
    SCOPED_TRACE(c.emoji);
    place(base, 2);
    bar->ZavoEmojiKeyboardView_didSelectEmoji(*bar->emojiView(), c.emoji);
    const std::string now = bar->textView()->text();
    if (c.taken) {
      EXPECT_EQ(Text::length(now), 140u);
      EXPECT_EQ(now.substr(0, 4), "aa[]");
      EXPECT_EQ(bar->textView()->selectedRange().location, 4u);
    } else {
      EXPECT_EQ(now, base);
    }
  }
}

TEST_F(CommentInputBarTest, DeleteRemovesAWholeEmojiBeforeTheCursor) {
  struct Case {
    std::string text;
    unsigned long cursor;
    std::string after;
    unsigned long cursorAfter;
  };
  const Case cases[] = {{"ab", 0, "ab", 0}, {"ab", 1, "b", 0}, {"a😄b", 3, "ab", 1}, {"abc", 3, "ab", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " @" + std::to_string(c.cursor));
    place(c.text, c.cursor);
    bar->userdidClickBackButtonForZavoEmojiKeyboardView(*bar->emojiView());
    EXPECT_EQ(bar->textView()->text(), c.after);
    EXPECT_EQ(bar->textView()->selectedRange().location, c.cursorAfter);
  }
}

TEST_F(CommentInputBarTest, ALongTextCannotStartEditingAgain) {
  bar->textView()->setText(std::string(141, 'a'));
  EXPECT_FALSE(bar->textViewShouldBeginEditing(*bar->textView()));
  EXPECT_FALSE(bar->tempBtn()) << "no unseen band is left over the host";
  bar->textView()->setText(std::string(140, 'a'));
  EXPECT_TRUE(bar->textViewShouldBeginEditing(*bar->textView()));
  bar->textViewShouldEndEditing(*bar->textView());
}

TEST(CommentInputBarEmoji, WhatCountsAsEmoji) {
  struct Case {
    const char* text;
    bool emoji;
  };
  const Case cases[] = {{"😄", true},       {"1⃣", true},  {"☀", true},  {"©", true}, {"〽", true},
                        {"⭐", true},        {"a", false},  {"中文", false}, {"", false}, {"é", false},
                        {"abc🀄", true}};
  for (const Case& c : cases) EXPECT_EQ(CommentInputBar::stringContainsEmoji(c.text), c.emoji) << c.text;
}

}  // namespace
