// The two tab-like bars over a work's lists, tapped by a finger in a window:
// the comment-section bar ("评论", "转发", "赞" with the notch under the
// selected one) and the detail page's bar (" 评论", " 喜欢" and the dig and
// down buttons the page takes), their count titles and how each recomputes
// digStatus from its buttons.

#include <gtest/gtest.h>

#include <functional>

#include "app/frame/views/DigButton.h"
#include "app/works/HeaderViewForCommentSection.h"
#include "app/works/HeaderViewWith4DigButton.h"
#include "platform/image/CGContext.h"
#include "platform/image/UIGraphics.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/works/WorksTestSupport.h"

namespace {

// Every bar in these tests is 320 by 44. The notch positions are computed against this width, so
// the like tab's notch at kBarWidth - 35 moves if it changes.
constexpr CGFloat kBarWidth = 320;
constexpr CGFloat kBarHeight = 44;

class SectionBarsTest : public WorksTest {
 protected:
  // The bar laid out across the window, under the navigation bar.
  template <class Bar>
  std::shared_ptr<Bar> show(std::shared_ptr<Bar> bar) {
    // The bar sits at y 100 in the test window. It is laid out before it is returned so its
    // buttons have frames, which the finger taps and drawRect both rely on.
    bar->setFrame(CGRectMake(0, 100, kBarWidth, kBarHeight));
    window->addSubview(bar);
    window->layoutIfNeeded();
    return bar;
  }

  // A failed tap is fatal only inside this helper, so the test goes on and still reports its later
  // expectations.
  static void tap(const std::shared_ptr<UIView>& button) { ASSERT_TRUE(Finger::tap(button)) << Finger::lastError(); }

  // The base line the comment-section bar draws, with its notch.
  static std::vector<CGPoint> drawnLine(HeaderViewForCommentSection& bar) {
    // Draws into a recording context sized to the bar and pushed as the current one. It is popped
    // right after so that no later drawing lands in it.
    const auto context = CGContext::recording(bar.bounds());
    UIGraphicsPushContext(context);
    bar.drawRect(bar.bounds());
    UIGraphicsPopContext();
    // Exactly one stroked operation with a single subpath is expected. Anything else returns an
    // empty vector, which never equals notchedAt, so the comparison fails instead of indexing past
    // the end.
    if (context->operations().size() != 1 || context->operations()[0].path.size() != 1) return {};
    return context->operations()[0].path[0].points;
  }

  static std::vector<CGPoint> notchedAt(CGFloat c) {
    // The notch is 7 points to each side and 8 deep. For c = 35 the points are (0,44), (28,44),
    // (35,36), (42,44), (320,44).
    return {{0, kBarHeight}, {c - 7, kBarHeight}, {c, kBarHeight - 8}, {c + 7, kBarHeight}, {kBarWidth, kBarHeight}};
  }
};

TEST_F(SectionBarsTest, TheCommentSectionBarMovesItsSelectionAndNotchWithTheFinger) {
  const auto bar = show(HeaderViewForCommentSection::init());
  EXPECT_EQ(bar->commentButton()->titleForState(UIControlStateNormal), "评论 0");
  EXPECT_EQ(bar->forwardButton()->titleForState(UIControlStateNormal), "转发 0");
  EXPECT_EQ(bar->digButton()->titleForState(UIControlStateNormal), "赞 0");
  EXPECT_EQ(bar->digStatus(), 0);
  EXPECT_TRUE(bar->commentButton()->isSelected());
  // 70-point buttons: comments at the left, forwards after the line, likes at the right.
  EXPECT_EQ(drawnLine(*bar), notchedAt(35));

  // The rows run in order on the same bar, so each starts from the previous row's selection. "赞
  // again" shows that tapping the selected tab leaves it selected with status 2. The forward notch
  // is checked at 116 and the like notch at 285.
  const struct {
    const char* name;
    std::shared_ptr<DigButton> button;
    NSInteger status;
    CGFloat notch;
  } taps[] = {
      {"赞", bar->digButton(), 2, kBarWidth - 35},
      {"赞 again", bar->digButton(), 2, kBarWidth - 35},
      {"转发", bar->forwardButton(), 1, 116},
      {"评论", bar->commentButton(), 0, 35},
  };
  for (const auto& t : taps) {
    SCOPED_TRACE(t.name);
    tap(t.button);
    EXPECT_EQ(bar->digStatus(), t.status);
    // Compares shared pointers, so exactly the tapped button may be selected and the other two
    // must not be.
    for (const auto& button : {bar->commentButton(), bar->forwardButton(), bar->digButton()}) {
      EXPECT_EQ(button->isSelected(), button == t.button);
    }
    EXPECT_EQ(drawnLine(*bar), notchedAt(t.notch));
  }

  // Status 5 matches none of the three buttons, so the base line is drawn as its two end points
  // only.
  bar->setDigStatus(5);
  EXPECT_EQ(drawnLine(*bar), (std::vector<CGPoint>{{0, kBarHeight}, {kBarWidth, kBarHeight}}))
      << "no notch for a status no button has";
}

TEST_F(SectionBarsTest, TheCommentSectionBarShortensLargeCounts) {
  // Counts are given as strings. 12345 shows as 1.2万, 123456789 as 1.2亿, and "0" stays as it is,
  // while commentCount still returns the raw string.
  const auto bar = HeaderViewForCommentSection::init();
  bar->setCommentCount("12345");
  bar->setForwardCount("0");
  bar->setDigCount("123456789");
  EXPECT_EQ(bar->commentButton()->titleForState(UIControlStateNormal), "评论 1.2万");
  EXPECT_EQ(bar->forwardButton()->titleForState(UIControlStateNormal), "转发 0");
  EXPECT_EQ(bar->digButton()->titleForState(UIControlStateNormal), "赞 1.2亿");
  EXPECT_EQ(bar->commentCount(), "12345");
}

TEST_F(SectionBarsTest, TheCommentSectionBarReadsItsStatusFromItsButtons) {
  // Forwards selected leave the status as it was; anything else but comments means likes.
  const struct {
    const char* name;
    bool comment, forward, like;
    NSInteger status;
  } cases[] = {
      {"comments", true, false, false, 0},
      {"forwards", false, true, false, 9},
      {"likes", false, false, true, 2},
      {"none", false, false, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bar = HeaderViewForCommentSection::init();
    // 9 is a status no button maps to. It tells the case that leaves the status untouched apart
    // from cases that set 0 or 2.
    bar->setDigStatus(9);
    bar->commentButton()->setSelected(c.comment);
    bar->forwardButton()->setSelected(c.forward);
    bar->digButton()->setSelected(c.like);
    // Recomputes digStatus from the buttons' selection. Both out-pointers are null, so only the
    // stored status is checked.
    bar->getDigStatus_range(nullptr, nullptr);
    EXPECT_EQ(bar->digStatus(), c.status);
  }
}

TEST_F(SectionBarsTest, TheDetailPageBarSelectsTheTappedTabAndKeepsItSelected) {
  // Starts with a zero frame; show then gives it the bar's frame.
  const auto bar = show(HeaderViewWith4DigButton::initWithFrame(CGRectZero));
  EXPECT_TRUE(bar->commentButton()->isSelected());
  EXPECT_EQ(bar->digStatus(), 0);
  EXPECT_FALSE(bar->digButton()->superview()) << "the page places the dig and down buttons";
  EXPECT_FALSE(bar->downButton()->superview());

  // A second 喜欢 tap keeps it selected with status 1. The dig button is never selected by these tab
  // taps.
  const struct {
    const char* name;
    std::shared_ptr<DigButton> button;
    NSInteger status;
  } taps[] = {
      {"喜欢", bar->iLikeButton(), 1},
      {"喜欢 again", bar->iLikeButton(), 1},
      {"评论", bar->commentButton(), 0},
  };
  for (const auto& t : taps) {
    SCOPED_TRACE(t.name);
    tap(t.button);
    EXPECT_EQ(bar->digStatus(), t.status);
    EXPECT_EQ(bar->iLikeButton()->isSelected(), t.button == bar->iLikeButton());
    EXPECT_EQ(bar->commentButton()->isSelected(), t.button == bar->commentButton());
    EXPECT_FALSE(bar->digButton()->isSelected());
  }
}

TEST_F(SectionBarsTest, TheDetailPageBarTitlesItsCountsShortAndDropsAnEmptyOne) {
  using Setter = void (HeaderViewWith4DigButton::*)(const std::string&);
  using Getter = std::shared_ptr<DigButton> (HeaderViewWith4DigButton::*)();
  const struct {
    const char* word;
    Setter set;
    Getter button;
  } buttons[] = {
      {" 评论", &HeaderViewWith4DigButton::setCommentCount, &HeaderViewWith4DigButton::commentButton},
      {" 喜欢", &HeaderViewWith4DigButton::setILikeCount, &HeaderViewWith4DigButton::iLikeButton},
      {" 我顶", &HeaderViewWith4DigButton::setDigCount, &HeaderViewWith4DigButton::digButton},
      {" 我踩", &HeaderViewWith4DigButton::setDownCount, &HeaderViewWith4DigButton::downButton},
  };
  // "" and "0" leave the word alone, and counts up to 9999 are shown raw. 12345 becomes " 1.2万"
  // and 123456 becomes " 12万", so " 评论" with "7" reads " 评论 7".
  const struct {
    const char* count;
    const char* shown;
  } counts[] = {{"", ""}, {"0", ""}, {"7", " 7"}, {"9999", " 9999"}, {"12345", " 1.2万"}, {"123456", " 12万"}};
  for (const auto& b : buttons) {
    for (const auto& c : counts) {
      SCOPED_TRACE(std::string(b.word) + " '" + c.count + "'");
      // A fresh bar for each button and count pair, so no earlier count leaks into the titles
      // checked.
      const auto bar = HeaderViewWith4DigButton::initWithFrame(CGRectMake(0, 0, kBarWidth, kBarHeight));
      ((*bar).*b.set)(c.count);
      for (const auto& other : buttons) {
        // A button with no title compares as an empty string.
        const std::string title = ((*bar).*other.button)()->titleForState(UIControlStateNormal).value_or("");
        // The table entries are compared by address to find the one button whose count was set.
        EXPECT_EQ(title, &other == &b ? std::string(b.word) + c.shown : std::string(other.word))
            << "only the button of that count changes";
      }
    }
  }
}

TEST_F(SectionBarsTest, TheDetailPageBarReadsItsStatusFromItsButtons) {
  // Comments win when comments and likes are both selected. Dig alone gives 2, and nothing
  // selected gives 3.
  const struct {
    const char* name;
    bool comment, like, dig;
    NSInteger status;
  } cases[] = {
      {"comments", true, false, false, 0},
      {"comments before likes", true, true, false, 0},
      {"likes", false, true, false, 1},
      {"dig", false, false, true, 2},
      {"none", false, false, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bar = HeaderViewWith4DigButton::initWithFrame(CGRectMake(0, 0, kBarWidth, kBarHeight));
    bar->commentButton()->setSelected(c.comment);
    bar->iLikeButton()->setSelected(c.like);
    bar->digButton()->setSelected(c.dig);
    bar->getDigStatus_range(nullptr, nullptr);
    EXPECT_EQ(bar->digStatus(), c.status);
  }
}

}  // namespace
