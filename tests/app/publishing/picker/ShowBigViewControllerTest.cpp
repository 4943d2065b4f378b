// The full-size preview: over the compose screen's photos (page titles, the
// count on its button, deleting with a confirmation, the last photo) and over
// the grid's selection (selection order, upright, changing nothing).

#include <gtest/gtest.h>

#include "app/publishing/picker/ELCConsole.h"
#include "app/publishing/picker/ShowBigViewController.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScrollView.h"
#include "tests/app/base/ReachCheck.h"
#include "tests/app/publishing/picker/PickerTestSupport.h"

namespace {

// A picture whose width tells it apart.
std::shared_ptr<UIImage> pictureOfWidth(std::size_t width) {
  // The height is fixed at 10 and every byte has the same value, so width alone tells pictures
  // apart; RGB8 takes 3 bytes a pixel, so width 11 needs 11 × 10 × 3 = 330 bytes.
  return UIImage::imageWithPixels(width, 10, CGPixelFormat::RGB8, Bytes(width * 10 * 3, 0x40));
}

class ShowBigViewControllerTest : public PickerTest {
 protected:
  // The compose screen's way in: three photos and a deletion callback.
  std::shared_ptr<ShowBigViewController> openFromCompose(std::size_t count) {
    std::vector<std::shared_ptr<UIImage>> images;
    std::vector<PickedPhotoInfo> infos;
    for (std::size_t i = 0; i < count; ++i) {
      // Three photos get widths 10, 11 and 12, so pageWidths shows which photos remain and in what
      // order.
      images.push_back(pictureOfWidth(10 + i));
      PickedPhotoInfo info;
      info.mediaType = ALAssetTypePhoto;
      info.originalImage = images.back();
      infos.push_back(info);
    }
    composeImages = images;
    auto preview = ShowBigViewController::init();
    preview->setReturArray(infos);
    // false is the compose screen's path; the grid's path below expects fromEL true and no delete
    // button.
    preview->setFromEL(false);
    preview->setArrayOK(images);
    // Like the compose screen, the block records the position it is told and erases that photo, so
    // tests can check both the callback and what remains. The position must be less than
    // composeImages' size, or the erase goes past the end.
    preview->setSelectBlock([this](NSInteger position) {
      deleted.push_back(position);
      composeImages.erase(composeImages.begin() + position);
    });
    // The preview is pushed onto the host's stack, so closing it brings the host back on top.
    hostNav->pushViewController_animated(preview, true);
    settle();
    return preview;
  }
  // Widths of the pages on screen, left to right.
  static std::vector<double> pageWidths(const ShowBigViewController& preview) {
    std::vector<double> widths;
    for (const auto& view : preview.scrollerview()->subviews()) {
      // Only image views count as pages; the scroller's other subviews are skipped.
      if (const auto page = std::dynamic_pointer_cast<UIImageView>(view)) widths.push_back(page->image()->size().width);
    }
    return widths;
  }
  static std::string buttonTitle(const ShowBigViewController& preview) {
    // A button with no title compares as an empty string.
    return preview.btnOK()->titleForState(UIControlStateNormal).value_or("");
  }
  // One page to the right, as a finger flicks.
  static void flickToNextPage(ShowBigViewController& preview) {
    const auto scroll = preview.scrollerview();
    // The drag ends 100 points past the current page with a sideways velocity of 1; the "a short
    // flick" case below shows such a flick comes to rest on the next page, although 100 points
    // alone is under half a page.
    scroll->drag(CGPointMake(scroll->contentOffset().x + 100, 0), CGPointMake(1, 0));
  }
  // The delete button in the navigation bar, then the alert's button, by finger.
  void confirmDeletion(ShowBigViewController& preview, NSInteger button) {
    ASSERT_TRUE(Finger::tap(preview.rightbtn())) << Finger::lastError();
    // The message is empty, so the only alert reads as its title followed by "|".
    ASSERT_EQ(titlesOfAlerts(), std::vector<std::string>{"确认删除这张图片？|"});
    EXPECT_EQ(ModalAlert::topAlert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    // Button 1 confirms and button 0 cancels, following the title order checked above.
    ASSERT_TRUE(Finger::tapAlertButton(button)) << Finger::lastError();
    settle();
  }

  std::vector<std::shared_ptr<UIImage>> composeImages;
  std::vector<NSInteger> deleted;
};

TEST_F(ShowBigViewControllerTest, ThreePhotosPageSidewaysUnderTheirNumbers) {
  const auto preview = openFromCompose(3);
  EXPECT_EQ(preview->title(), "1/3");
  EXPECT_EQ(buttonTitle(*preview), "确定(3)");
  // The view starts below the navigation bar (504 high).
  EXPECT_EQ(preview->btnOK()->frame(), CGRectMake(244, 504 - 50 + 9, 61, 32));
  EXPECT_EQ(preview->btnOK()->backgroundImageForState(UIControlStateNormal)->name(), "finishGreen.png");
  EXPECT_EQ(preview->scrollerview()->frame(), CGRectMake(0, 0, 320, 504 - 50));
  // Three pages of 320 make 960; a content height of 0 leaves nothing to scroll up or down.
  EXPECT_EQ(preview->scrollerview()->contentSize(), CGSizeMake(960, 0));
  EXPECT_EQ(pageWidths(*preview), (std::vector<double>{10, 11, 12}));
  ASSERT_TRUE(preview->rightbtn());
  EXPECT_EQ(preview->rightbtn()->frame().size, CGSizeMake(22, 22));
  flickToNextPage(*preview);
  EXPECT_EQ(preview->title(), "2/3");
  flickToNextPage(*preview);
  EXPECT_EQ(preview->title(), "3/3");

  ASSERT_TRUE(Finger::tap(preview->btnOK())) << Finger::lastError();
  settle();
  // OK closes the preview and the host is on top again.
  EXPECT_EQ(hostNav->topViewController(), host);
}

// Each page fills the space between the navigation bar and the button's
// strip, so a photo shows whole (fitted) with nothing under the bar, and
// nothing of it lies where the pages cannot be scrolled.
TEST_F(ShowBigViewControllerTest, EachPageShowsWholeBetweenTheBarAndTheButtonStrip) {
  const auto preview = openFromCompose(2);
  const auto window = preview->view()->window();
  ASSERT_TRUE(window);
  const auto scroll = preview->scrollerview();
  EXPECT_EQ(scroll->contentInset(), UIEdgeInsets{}) << "no inset pushes the pages down";
  // 64 is where the area under the navigation bar begins, and 454 is 504 − 50; 64 + 454 = 518,
  // which leaves the bottom 50 of the 568-high window for the button strip.
  EXPECT_EQ(scroll->convertRect_toView(scroll->bounds(), window), CGRectMake(0, 64, 320, 454));
  std::vector<CGRect> pages;
  for (const auto& view : scroll->subviews())
    if (std::dynamic_pointer_cast<UIImageView>(view)) pages.push_back(view->convertRect_toView(view->bounds(), window));
  EXPECT_EQ(pages, (std::vector<CGRect>{CGRectMake(0, 64, 320, 454), CGRectMake(320, 64, 320, 454)}));
  const CGRect button = preview->btnOK()->convertRect_toView(preview->btnOK()->bounds(), window);
  EXPECT_GE(CGRectGetMinY(button), 64 + 454) << "the button lies in its strip below the pages";
  EXPECT_LE(CGRectGetMaxY(button), 568);
  // A page does not move up or down under a finger: there is nothing more of it.
  scroll->drag(CGPointMake(0, 64), CGPointMake(0, 0));
  settle();
  EXPECT_EQ(scroll->contentOffset().y, 0);
  EXPECT_EQ(ReachCheck::faults(window), std::vector<std::string>{}) << ScreenDump::describe(window);
}

// Wherever the pages come to rest, the title names that page and "delete"
// removes the photo on screen, however the finger let go.
TEST_F(ShowBigViewControllerTest, TheTitleAndTheDeletionFollowThePageTheDragRestsOn) {
  struct Drag {
    CGFloat offset;
    CGFloat velocity;
  };
  const struct {
    const char* name;
    std::vector<Drag> drags;
    const char* title;
    NSInteger deleted;
    std::vector<double> left;
  } cases[] = {
      {"exactly one page, let go still", {{320, 0}}, "2/3", 1, {10, 12}},
      {"one page and then another, let go still", {{320, 0}, {640, 0}}, "3/3", 2, {10, 11}},
      {"past half a page, let go still", {{200, 0}}, "2/3", 1, {10, 12}},
      {"under half a page, let go still", {{100, 0}}, "1/3", 0, {11, 12}},
      {"a short flick", {{60, 1}}, "2/3", 1, {10, 12}},
      {"one page and back, let go still", {{320, 0}, {0, 0}}, "1/3", 0, {11, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto preview = openFromCompose(3);
    for (const auto& drag : c.drags) {
      // Sideways only, as a finger moves across the pages.
      const auto scroll = preview->scrollerview();
      // Keeping the current vertical offset makes each drag purely sideways.
      ASSERT_TRUE(scroll->drag(CGPointMake(drag.offset, scroll->contentOffset().y), CGPointMake(drag.velocity, 0)));
    }
    EXPECT_EQ(preview->title(), c.title);
    confirmDeletion(*preview, 1);
    EXPECT_EQ(deleted, std::vector<NSInteger>{c.deleted});
    EXPECT_EQ(pageWidths(*preview), c.left) << "the photo on screen went, and only it";
    // The preview is popped and deleted is cleared, so the next case starts from a fresh preview;
    // openFromCompose resets composeImages itself.
    hostNav->popToRootViewControllerAnimated(false);
    settle();
    deleted.clear();
  }
}

TEST_F(ShowBigViewControllerTest, DeletingTheSecondPhotoTellsTheComposeScreenFirstAndLeavesTwoPages) {
  const auto preview = openFromCompose(3);
  flickToNextPage(*preview);
  confirmDeletion(*preview, 1);
  EXPECT_EQ(deleted, std::vector<NSInteger>{1});
  ASSERT_EQ(composeImages.size(), 2u);
  // Widths were 10, 11 and 12; once index 1 is erased, the photo 12 wide moves into index 1.
  EXPECT_EQ(composeImages[1]->size().width, 12);
  EXPECT_EQ(pageWidths(*preview), (std::vector<double>{10, 12})) << "nothing of the deleted page stays behind";
  EXPECT_EQ(preview->title(), "2/2");
  EXPECT_EQ(buttonTitle(*preview), "确定(2)");
  EXPECT_EQ(hostNav->topViewController(), preview);
}

TEST_F(ShowBigViewControllerTest, DeletingTheLastPageRestsOnTheNewLastPage) {
  const auto preview = openFromCompose(3);
  flickToNextPage(*preview);
  flickToNextPage(*preview);
  confirmDeletion(*preview, 1);
  EXPECT_EQ(deleted, std::vector<NSInteger>{2});
  EXPECT_EQ(preview->title(), "2/2");
  // Two pages remain, and 320 is where the second one begins (1 × 320).
  EXPECT_EQ(preview->scrollerview()->contentOffset().x, 320);
}

TEST_F(ShowBigViewControllerTest, DeletingTheOnlyPhotoClosesThePreview) {
  const auto preview = openFromCompose(1);
  confirmDeletion(*preview, 1);
  EXPECT_EQ(deleted, std::vector<NSInteger>{0});
  EXPECT_TRUE(composeImages.empty());
  // Once its last photo is deleted, the preview pops itself and the host is on top again.
  EXPECT_EQ(hostNav->topViewController(), host);
}

TEST_F(ShowBigViewControllerTest, CancellingTheConfirmationChangesNothing) {
  const auto preview = openFromCompose(3);
  confirmDeletion(*preview, 0);
  EXPECT_TRUE(deleted.empty());
  EXPECT_EQ(pageWidths(*preview), (std::vector<double>{10, 11, 12}));
  EXPECT_EQ(preview->title(), "1/3");
}

TEST_F(ShowBigViewControllerTest, FromTheGridShowsTheSelectionInItsOrderUprightAndChangesNothing) {
  presentPicker(9);
  ASSERT_TRUE(openAlbum("Camera Roll"));
  // D, A, C, B: the left-turned photo first, then up, down, right-turned.
  const int d = 2, a = 0, c = 1, b = 3;
  // The photos are tapped out of grid order, so the preview's order can only come from the
  // selection order.
  for (const int item : {d, a, c, b}) tapPhoto(item);
  ASSERT_TRUE(grid->originalImageButton()->superview());
  // The test reaches the preview through this button, so it must be in the view hierarchy first.
  ASSERT_TRUE(Finger::tap(grid->originalImageButton())) << Finger::lastError();
  settle();
  const auto preview = std::dynamic_pointer_cast<ShowBigViewController>(picker->topViewController());
  ASSERT_TRUE(preview);
  EXPECT_TRUE(preview->fromEL());
  EXPECT_FALSE(preview->rightbtn()) << "nothing to delete from the grid";
  EXPECT_EQ(preview->title(), "1/4");
  EXPECT_EQ(buttonTitle(*preview), "确定(4)");
  ASSERT_EQ(preview->returArray().size(), 4u);
  const std::vector<int> order = {d, a, c, b};
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Each returned info must carry the first URL of the asset tapped in that position, which
    // checks that the preview follows tap order.
    const auto& asset = grid->elcAssets()[static_cast<std::size_t>(order[i])]->asset();
    EXPECT_EQ(preview->returArray()[i].referenceURL,
              asset->valueForProperty(ALAssetPropertyURLs).begin()->get<std::string>());
  }
  // In tap order d, a, c, b, the two turned photos show 32 wide and the other two 48 wide.
  EXPECT_EQ(pageWidths(*preview), (std::vector<double>{32, 48, 48, 32})) << "upright, at full resolution";

  ASSERT_TRUE(Finger::tap(preview->btnOK())) << Finger::lastError();
  settle();
  ASSERT_EQ(picker->topViewController(), grid);
  EXPECT_EQ(grid->collectionView()->indexPathsForSelectedItems().size(), 4u);
  EXPECT_EQ(ELCConsole::mainConsole()->numOfSelectedElements(), 4) << "the order list holds the four again";
  tapPhoto(5);
  // Four photos are already chosen, so the fifth gets order index 4, counting from 0.
  EXPECT_EQ(grid->elcAssets()[5]->index(), 4);
  tapPhoto(a);
  // Tapping a, which was second in order, takes it out, so photos chosen after it each move down
  // one: item 5 goes from 4 to 3, while d stays first at 0.
  EXPECT_EQ(grid->elcAssets()[5]->index(), 3);
  EXPECT_EQ(grid->elcAssets()[d]->index(), 0);
}

}  // namespace
