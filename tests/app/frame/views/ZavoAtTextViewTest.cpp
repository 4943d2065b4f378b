// The comment input colours mentions while the user types, keeps the cursor
// and fonts, waits for a composed syllable, and turns mentions into links
// when it is made read-only.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/frame/views/ReferenceScan.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/ui/Finger.h"
#include "tests/app/frame/views/ViewsTestSupport.h"

namespace {

// Each test gets a fresh view 300 by 100 at (10, 80) with a placeholder, added to the home
// screen's view. The run loop is run until idle so the view is in place before the test starts
// typing.
class ZavoAtTextViewTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    view = ZavoAtTextView::initWithFrame(CGRectMake(10, 80, 300, 100));
    view->setPlaceholder("写评论...");
    home->view()->addSubview(view);
    RunLoopTesting::runUntilIdle();
  }
  void TearDown() override {
    // The view gives up first responder before the fixture drops its reference and the base
    // fixture tears down.
    view->resignFirstResponder();
    view.reset();
    ViewsTest::TearDown();
  }
  // "L" for each UTF-16 unit in the link colour, "." for the rest.
  std::string colours() const {
    const NSAttributedString text = view->attributedText();
    std::string marks;
    // Marks are counted per UTF-16 unit, so "小" gives one mark and an emoji made of a surrogate
    // pair gives two.
    for (unsigned long i = 0; i < text.length(); ++i) {
      const auto colour = attributeAs<UIColor>(text.attributesAtIndex_effectiveRange(i), NSForegroundColorAttributeName);
      // A unit with no foreground colour, or any colour other than the link colour, counts as ".".
      marks += colour && *colour == ZavoColors::link() ? 'L' : '.';
    }
    return marks;
  }

  std::shared_ptr<ZavoAtTextView> view;
};

TEST_F(ZavoAtTextViewTest, TypingColoursMentionsOnlyAndDeletingTheMarkUncoloursThem) {
  EXPECT_TRUE(view->canEdit());
  EXPECT_TRUE(view->isEditable());
  ASSERT_TRUE(view->type("@"));
  EXPECT_EQ(colours(), ".") << "an \"@\" names nobody until a name follows";
  ASSERT_TRUE(view->type("ab"));
  // "@ab" is three units, and all of them take the link colour once a name follows the mark.
  EXPECT_EQ(colours(), "LLL");
  ASSERT_TRUE(view->type(" 好"));
  // The blank ends the mention, so " 好" adds two plain marks.
  EXPECT_EQ(colours(), "LLL..");
  ASSERT_TRUE(view->type(" #夜景# @c"));
  EXPECT_EQ(view->text(), "@ab 好 #夜景# @c");
  // The 13 units are "@ab" (LLL), then " 好 #夜景# " (eight dots), then "@c" (LL).
  EXPECT_EQ(colours(), "LLL........LL") << "tags stay black while typing";

  // Delete the first "@": its name turns black again.
  ASSERT_TRUE(view->setSelection(NSMakeRange(1, 0)));
  // With the cursor at 1, deleteBackward removes the "@" at index 0, so "ab" is no longer a
  // mention.
  ASSERT_TRUE(view->deleteBackward());
  EXPECT_EQ(view->text(), "ab 好 #夜景# @c");
  EXPECT_EQ(colours(), "..........LL");
}

TEST_F(ZavoAtTextViewTest, TheCursorAndTheFontStayWhereTheyWere) {
  // The font is set before any typing, so every unit typed later must come back in the 18-point
  // system font.
  view->setFont(UIFont::systemFontOfSize(18));
  ASSERT_TRUE(view->type("你好世界"));
  ASSERT_TRUE(view->setSelection(NSMakeRange(2, 0)));
  ASSERT_TRUE(view->type("@小"));
  EXPECT_EQ(view->text(), "你好@小世界");
  // "@小世界" has no blank in it, so units 2 to 5 are all coloured.
  EXPECT_EQ(colours(), "..LLLL") << "the mention runs to the next blank";
  // The cursor stays just after the two inserted units at 4; recolouring does not move it to the
  // end of the text.
  EXPECT_EQ(view->selectedRange(), NSMakeRange(4, 0));
  const NSAttributedString text = view->attributedText();
  // Recolouring must keep the font on every unit, not only on the new ones.
  for (unsigned long i = 0; i < text.length(); ++i) {
    const auto font = attributeAs<UIFont>(text.attributesAtIndex_effectiveRange(i), NSFontAttributeName);
    ASSERT_TRUE(font);
    EXPECT_EQ(*font, UIFont::systemFontOfSize(18));
  }
  // The user's own typing goes on at the cursor.
  ASSERT_TRUE(view->type(" "));
  EXPECT_EQ(view->text(), "你好@小 世界");
  // The blank at 4 ends the mention, so "世界" loses its colour: 7 units, with "LL" at 2 and 3.
  EXPECT_EQ(colours(), "..LL...");
}

// Whatever a person does, in whatever order, once no syllable is being
// composed the colours follow the mentions of the whole text: each change
// colours only around itself, so nothing may be left behind elsewhere.
TEST_F(ZavoAtTextViewTest, AfterAnyEditTheColoursFollowTheMentions) {
  // The pieces mix repeated marks, a name, a blank, a newline, a surrogate-pair emoji, a tag mark,
  // a mark inside a word and CJK text.
  const std::vector<std::string> pieces = {"@", "@@", "a", "小明", " ", "\n", "😀", "#", "@小红 ", "x@y", "好 "};
  // A fixed seed makes the 400 steps the same on every run, so the step named in a failure can be
  // replayed.
  std::mt19937 random(20240611);
  const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // The expected marks come from ReferenceScan over the whole text, in the same "L"/"." form as
  // colours(), so the two strings compare directly.
  const auto mentions = [this] {
    const std::u16string units = view->attributedText().utf16();
    std::string marks(units.size(), '.');
    for (const NSRange r : ReferenceScan::scan(units, ReferenceScan::Kinds::MentionsOnly))
      marks.replace(r.location, r.length, r.length, 'L');
    return marks;
  };
  for (int step = 0; step < 400; ++step) {
    const unsigned long length = view->attributedText().length();
    const std::string piece = pieces[pick(pieces.size())];
    // Seven cases with two of them typing, so typing is chosen with chance 2/7 and each other
    // action with 1/7.
    switch (pick(7)) {
      case 0:
      case 1:
        ASSERT_TRUE(view->type(piece));
        break;
      case 2:
        ASSERT_TRUE(view->deleteBackward());
        break;
      case 3:
        // pick(length + 1) can return length itself, which puts the cursor at the end of the text.
        ASSERT_TRUE(view->setSelection(NSMakeRange(pick(length + 1), 0)));
        break;
      case 4: {
        const unsigned long at = pick(length + 1);
        // The selection length is at most length - at, so the selection never runs past the end of
        // the text; the paste then replaces it.
        ASSERT_TRUE(view->setSelection(NSMakeRange(at, pick(length - at + 1))));
        ASSERT_TRUE(view->paste(piece));
        break;
      }
      case 5:
        ASSERT_TRUE(view->setMarkedText(piece));
        break;
      default:
        // The default case either commits the marked text or inserts the piece directly, each half
        // the time.
        ASSERT_TRUE(pick(2) == 0 ? view->unmarkText() : view->insertText(piece));
        break;
    }
    // length was read before the step. Once it exceeds 200 units the text is reset to keep steps
    // cheap, and the new text holds a mention that the check below also covers.
    if (length > 200) view->setText("@重新 开始");
    // Colours are checked only while nothing is being composed, because colouring waits for the
    // composition to be committed.
    if (!view->markedTextRange()) {
      ASSERT_EQ(colours(), mentions()) << "step " << step << ": \"" << view->text() << "\"";
    }
  }
}

TEST_F(ZavoAtTextViewTest, AComposedSyllableIsColouredOnceCommitted) {
  ASSERT_TRUE(view->type("@"));
  ASSERT_TRUE(view->setMarkedText("x"));
  ASSERT_TRUE(view->setMarkedText("xi"));
  // The "@" sits at 0, so the marked "xi" covers units 1 and 2.
  EXPECT_EQ(view->markedTextRange(), NSMakeRange(1, 2)) << "composition goes on";
  // insertText replaces the marked "xi" with "西", which ends the composition.
  ASSERT_TRUE(view->insertText("西"));
  EXPECT_FALSE(view->markedTextRange());
  EXPECT_EQ(view->text(), "@西");
  EXPECT_EQ(colours(), "LL");
  EXPECT_EQ(view->selectedRange(), NSMakeRange(2, 0));
}

TEST_F(ZavoAtTextViewTest, ReadOnlyTheMentionsBecomeLinks) {
  view->setText("来自 @小明 和 @小红\n#街拍#");
  // The text is 17 units: "来自 " (3), "@小明" (3), " 和 " (3), "@小红" (3), then "\n#街拍#" (5).
  EXPECT_EQ(colours(), "...LLL...LLL.....");
  // Turning editing off also makes the view read-only and stops scrolling.
  view->setCanEdit(false);
  EXPECT_FALSE(view->isEditable());
  EXPECT_FALSE(view->isScrollEnabled());
  const NSAttributedString text = view->attributedText();
  // An empty string stands for a unit that has no link attribute.
  const auto linkAt = [&](unsigned long i) {
    const auto link = attributeAs<std::string>(text.attributesAtIndex_effectiveRange(i), NSLinkAttributeName);
    return link ? *link : std::string();
  };
  EXPECT_EQ(linkAt(0), "");
  // The link value is the mention including its "@", and it is the same on every unit of the
  // mention (3 and 5).
  EXPECT_EQ(linkAt(3), "@小明");
  EXPECT_EQ(linkAt(5), "@小明");
  EXPECT_EQ(linkAt(8), "");
  EXPECT_EQ(linkAt(9), "@小红");
  EXPECT_EQ(linkAt(14), "") << "tags are no links";
  // Links are drawn in the link colour without an underline.
  const NSAttributes& style = view->linkTextAttributes();
  ASSERT_TRUE(attributeAs<UIColor>(style, NSForegroundColorAttributeName));
  EXPECT_EQ(*attributeAs<UIColor>(style, NSForegroundColorAttributeName), ZavoColors::link());
  ASSERT_TRUE(attributeAs<NSInteger>(style, NSUnderlineStyleAttributeName));
  EXPECT_EQ(*attributeAs<NSInteger>(style, NSUnderlineStyleAttributeName), NSUnderlineStyleNone);

  // Editable again: setting a text colours it but links nothing.
  view->setCanEdit(true);
  // After editing is turned back on, setText colours the mention but adds no link attribute.
  view->setText("@小明");
  EXPECT_FALSE(attributeAs<std::string>(view->attributedText().attributesAtIndex_effectiveRange(0), NSLinkAttributeName));
  EXPECT_EQ(colours(), "LLL");
}

// Two views are on screen at once; typing "b" in the other view must not recolour or change this
// one.
TEST_F(ZavoAtTextViewTest, AnotherViewsChangesAndAGoneViewAreNoConcern) {
  auto other = ZavoAtTextView::initWithFrame(CGRectMake(10, 200, 300, 100));
  home->view()->addSubview(other);
  ASSERT_TRUE(view->type("@a"));
  ASSERT_TRUE(other->type("b"));
  EXPECT_EQ(colours(), "LL");

  std::weak_ptr<ZavoAtTextView> gone = other;
  other->removeFromSuperview();
  other->resignFirstResponder();
  other.reset();
  // The test's record of posted notifications holds their senders.
  NSNotificationCenter::defaultCenter().takeRecorded();
  EXPECT_TRUE(gone.expired()) << "observing its own changes keeps no view alive";
  ASSERT_TRUE(view->type(" @c"));
  // "@a @c": two mentions separated by a blank give "LL.LL".
  EXPECT_EQ(colours(), "LL.LL");
}

}  // namespace
