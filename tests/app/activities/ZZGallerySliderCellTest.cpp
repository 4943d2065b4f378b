// A gallery tile at rest: its subviews, their geometry and stacking, the
// veil by item, the front tile's look, and the text and count setters.

#include <gtest/gtest.h>

#include <vector>

#include "app/activities/ZZGallerySliderCell.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

using ZZGallerySliderCellTest = AppTest;

// Checks ZZGallerySliderCell on its own, outside any gallery. It covers the frames and stacking
// its initializer gives each subview, and what setIndex picks for the veil, the background and the
// poster's place. It also covers the front look that revisePositionAtFirstCell gives only to a
// tile tagged 1, and how the name, date and count setters show their values. tileAt builds each
// tile 320 wide at a chosen y, and the expected poster frames follow from that y with no scroll
// offset.
std::shared_ptr<ZZGallerySliderCell> tileAt(CGFloat y, CGFloat height = 100) {
  return ZZGallerySliderCell::initWithFrame(CGRectMake(0, y, 320, height));
}

TEST_F(ZZGallerySliderCellTest, ATileIsBuiltAtItsRestingGeometryWithItsControlsOnTop) {
  const auto tile = tileAt(240);
  // The tile clips to its bounds, so the 360-high poster shows only through the tile's own height.
  EXPECT_TRUE(tile->layer()->masksToBounds());
  struct Case {
    const char* name;
    std::shared_ptr<UIView> view;
    CGRect frame;
  };
  // The poster's y comes from the tile's y of 240 with no offset: 240 / −568 × 160 − 30 ≈ −97.6,
  // the same parallax rule the layout applies while scrolling.
  const std::vector<Case> cases = {
      {"poster", tile->imageView(), CGRectMake(0, 240.0 / -568 * 160 - 30, 320, 360)},
      {"hot", tile->hotImageView(), CGRectMake(15, 0, 18, 36)},
      {"mask", tile->maskView(), CGRectMake(0, 0, 320, 250)},
      // Built at half size: 300 x 60 around (160, 90).
      {"name", tile->nameTitle(), CGRectMake(85, 75, 150, 30)},
      {"time", tile->timeTitle(), CGRectMake(10, 200, 250, 20)},
      {"works", tile->photoCountButton(), CGRectMake(205, 200, 55, 30)},
      {"people", tile->zavofanCountButton(), CGRectMake(260, 200, 55, 30)},
      {"join", tile->joinGameButton(), CGRectMake(110, 130, 100, 30)},
      {"publish", tile->pubLishButton(), CGRectMake(110, 130, 100, 30)},
      {"avatar1", tile->avatar1(), CGRectMake(65, 165, 30, 30)},
      {"avatar3", tile->avatar3(), CGRectMake(145, 165, 30, 30)},
      {"avatar5", tile->avatar5(), CGRectMake(225, 165, 30, 30)},
  };
  std::vector<std::shared_ptr<UIView>> order;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.view->frame().origin.x, c.frame.origin.x, 1e-9);
    EXPECT_NEAR(c.view->frame().origin.y, c.frame.origin.y, 1e-9);
    EXPECT_EQ(c.view->frame().size, c.frame.size);
    // Every listed view hangs on the tile itself, which is what lets the stacking check below
    // compare the tile's subviews.
    EXPECT_EQ(c.view->superview(), tile) << "on the tile, not its content view";
  }
  // At rest the veil is 0.6, the date is hidden and each count shows " 0" with its leading space.
  EXPECT_EQ(tile->maskView()->alpha(), 0.6);
  EXPECT_EQ(tile->timeTitle()->alpha(), 0);
  EXPECT_EQ(tile->photoCountButton()->titleForState(UIControlStateNormal), " 0");
  EXPECT_TRUE(tile->avatar2()->isUserInteractionEnabled());

  // Bottom to top: poster, badge, mask, name, time, counts, join, publish, avatars.
  const std::vector<std::shared_ptr<UIView>> expected = {
      tile->imageView(),      tile->hotImageView(),  tile->maskView(),           tile->nameTitle(),
      tile->timeTitle(),      tile->photoCountButton(), tile->zavofanCountButton(), tile->joinGameButton(),
      tile->pubLishButton(),  tile->avatar1(),       tile->avatar2(),            tile->avatar3(),
      tile->avatar4(),        tile->avatar5()};
  std::vector<std::shared_ptr<UIView>> shown;
  // contentView is among the tile's subviews as well; it is skipped so that only the listed views
  // are compared in order.
  for (const auto& view : tile->subviews())
    if (view != tile->contentView()) shown.push_back(view);
  EXPECT_EQ(shown, expected);
}

TEST_F(ZZGallerySliderCellTest, TheVeilAndBackgroundFollowTheItemAndThePosterItsPlace) {
  struct Case {
    NSUInteger index;
    CGFloat mask;
    UIColor background;
  };
  const UIColor page = UIColor::colorWithRed_green_blue_alpha(0.937255, 0.937255, 0.956863, 1);
  // Item 0 gets no veil and a light grey background; item 1 gets a 0.2 veil; item 2 and every
  // later one, 9 included, get the resting 0.6, all on the page colour.
  for (const Case& c : {Case{0, 0, UIColor::lightGrayColor()}, Case{1, 0.2, page}, Case{2, 0.6, page},
                        Case{9, 0.6, page}}) {
    SCOPED_TRACE(c.index);
    const auto tile = tileAt(0);
    tile->setFrame(CGRectMake(0, 568, 320, 100));  // moved since it was made
    tile->setIndex(c.index);
    EXPECT_EQ(tile->cellIndex(), c.index);
    EXPECT_EQ(tile->maskView()->alpha(), c.mask);
    EXPECT_EQ(tile->backgroundColor(), c.background);
    // The poster follows the tile's new y of 568, not the 0 it was built at: (0 − 568) / 568 × 160
    // − 30 = −190.
    EXPECT_EQ(tile->imageView()->frame(), CGRectMake(0, -160 - 30, 320, 360));
  }
}

TEST_F(ZZGallerySliderCellTest, OnlyTheTileTaggedOneTakesTheFrontLook) {
  for (const NSInteger tag : {1, 2}) {
    SCOPED_TRACE(tag);
    const auto tile = tileAt(0, 240);
    tile->setTag(tag);
    tile->setDescLabel("2015-03-01-2015-03-31");
    // The date label is moved away first, so the test can see the front look put it back at (10,
    // 200) while keeping its 200 × 30 size.
    tile->timeTitle()->setFrame(CGRectMake(40, 10, 200, 30));
    tile->revisePositionAtFirstCell();
    // A tile tagged 2 keeps its built look: the date stays hidden, the name stays at half scale,
    // and the join button keeps the centre of its built frame (110, 130, 100, 30).
    if (tag != 1) {
      EXPECT_EQ(tile->timeTitle()->alpha(), 0);
      EXPECT_EQ(tile->nameTitle()->layer()->transform().m11, 0.5);
      EXPECT_EQ(tile->joinGameButton()->center(), CGPointMake(160, 145));
      continue;
    }
    EXPECT_EQ(tile->timeTitle()->frame(), CGRectMake(10, 200, 200, 30));
    EXPECT_EQ(tile->timeTitle()->alpha(), 0.85);
    EXPECT_EQ(tile->nameTitle()->frame(), CGRectMake(10, 30, 300, 60));
    for (const auto& button : {tile->joinGameButton(), tile->pubLishButton()}) {
      // In the front look the join and publish buttons rise 15 points to a centre of (160, 130),
      // and the five avatars sit 40 apart on y 179 at full scale.
      EXPECT_EQ(button->frame(), CGRectMake(110, 115, 100, 30));
    }
    const std::vector<CGFloat> xs = {80, 120, 160, 200, 240};
    for (std::size_t i = 0; i < xs.size(); ++i) {
      EXPECT_EQ(tile->avatars()[i]->center(), CGPointMake(xs[i], 179));
      EXPECT_EQ(tile->avatars()[i]->layer()->transform(), CATransform3DIdentity);
    }
  }
}

TEST_F(ZZGallerySliderCellTest, TextsAndCountsAsTheyShow) {
  const auto tile = tileAt(0);
  tile->setNameLabel("春日街拍");
  EXPECT_EQ(tile->nameTitle()->text(), "春日街拍");
  // The name is stored as attributed text, yet text() still returns the plain string.
  EXPECT_TRUE(tile->nameTitle()->hasAttributedText());

  // An absent or empty date text leaves the label alone.
  tile->setDescLabel(std::nullopt);
  tile->setDescLabel("");
  EXPECT_EQ(tile->timeTitle()->text(), "");
  // Neither call touched the label: its text stays empty and it keeps its built 250 × 20 size.
  EXPECT_EQ(tile->timeTitle()->frame().size, CGSizeMake(250, 20));
  tile->setDescLabel("3.1-3.31");
  EXPECT_EQ(tile->timeTitle()->text(), "3.1-3.31");
  // A real date text resizes the label to 200 × 30 at (10, 200).
  EXPECT_EQ(tile->timeTitle()->frame(), CGRectMake(10, 200, 200, 30));

  struct Case {
    std::string count, title;
  };
  // Counts under ten thousand show as given and larger ones in units of 万 (10,000) or 亿
  // (100,000,000). 12345 gives 1.2345, shown as 1.2万. 1234567 gives 123.4567, shown as 123万 with
  // no decimal. 987654321 gives 9.87654321, shown as 9.8亿, so the decimal is cut rather than
  // rounded. An empty count shows as 0.
  for (const Case& c : {Case{"", " 0"}, Case{"0", " 0"}, Case{"7", " 7"}, Case{"9999", " 9999"},
                        Case{"12345", " 1.2万"}, Case{"1234567", " 123万"}, Case{"987654321", " 9.8亿"}}) {
    SCOPED_TRACE(c.count);
    tile->setPhotoCount(c.count);
    tile->setZavofanCount(c.count);
    // The getters return the raw string as it was set, not the shown title.
    EXPECT_EQ(tile->photoCount(), c.count);
    EXPECT_EQ(tile->zavofanCount(), c.count);
    EXPECT_EQ(tile->photoCountButton()->titleForState(UIControlStateNormal), c.title);
    EXPECT_EQ(tile->zavofanCountButton()->titleForState(UIControlStateNormal), c.title);
  }

  tile->setNameLabel("x");
  // reset clears both texts and drops the poster's image.
  tile->reset();
  EXPECT_EQ(tile->nameTitle()->text(), "");
  EXPECT_EQ(tile->timeTitle()->text(), "");
  EXPECT_FALSE(tile->imageView()->image());
}

}  // namespace
