// The photo grid: its layout and bar, the limit, the order numbers kept
// without gaps, the bar's texts, a large album opening at its end, a library
// change while it shows, and the photos it hands back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/publishing/picker/ELCConsole.h"
#include "platform/ui/Finger.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/services/ALAssetsLibrary.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/PhotoLibraryFolder.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "app/publishing/picker/ELCAssetCollectionViewCell.h"
#include "tests/app/publishing/picker/PickerTestSupport.h"

namespace {

class ELCAssetCollectionPickerTest : public PickerTest {
 protected:
  std::vector<std::int32_t> selectedIndexes() const {
    std::vector<std::int32_t> indexes;
    // Unselected records become -1, so comparing this vector checks which photos are selected and
    // their order numbers at once.
    for (const auto& record : grid->elcAssets()) indexes.push_back(record->selected() ? record->index() : -1);
    return indexes;
  }
  std::string nextTitle() const { return grid->nextButton()->titleForState(UIControlStateNormal).value_or(""); }
  std::size_t selectedItems() const { return grid->collectionView()->indexPathsForSelectedItems().size(); }
  std::string overlayOf(int item) const {
    const auto cell = std::dynamic_pointer_cast<ELCAssetCollectionViewCell>(
        grid->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)));
    return cell && cell->overlayImageView()->image() ? cell->overlayImageView()->image()->name() : "(none)";
  }
  // An album of `count` small photos named 000.jpg, 001.jpg, ...
  void writeAlbum(const std::string& name, int count) {
    // Each photo is a uniform grey 4×4 RGB8 picture, so the buffer needs 4 × 4 × 3 = 48 bytes. The
    // JPEG is encoded once and written to every file.
    const auto picture = UIImage::imageWithPixels(4, 4, CGPixelFormat::RGB8, Bytes(4 * 4 * 3, 0x80));
    const Bytes jpeg = UIImageJPEGRepresentation(picture, 0.5);
    const std::string folder = *photos / ("Photos/" + name);
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) {
      char file[16];
      // The zero padding makes names sort in creation order, so item 7 is written as 007.jpg.
      std::snprintf(file, sizeof file, "%03d.jpg", i);
      // The temporary stream closes at the end of the statement, so each file is complete before
      // the next is written.
      std::ofstream(folder + "/" + file, std::ios::binary)
          .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
  }
};

TEST_F(ELCAssetCollectionPickerTest, FourColumnsOnANarrowScreenUnderABarFixedAtTheBottom) {
  presentPicker();
  ASSERT_TRUE(openAlbum("Camera Roll"));
  const auto cv = grid->collectionView();
  EXPECT_EQ(grid->title(), "选择图片");
  EXPECT_TRUE(cv->allowsMultipleSelection());
  // The bottom inset equals the bar's 45-point height, so the last row can scroll above the bar
  // instead of staying hidden behind it.
  EXPECT_EQ(cv->contentInset().bottom, 45);
  // These are four 78.5-point columns with 2-point gaps: 0, 80.5, 161 and 241.5. The last column
  // ends at 241.5 + 78.5 = 320, the screen width.
  const CGFloat xs[] = {0, 80.5, 161, 241.5};
  for (int item = 0; item < 5; ++item) {
    SCOPED_TRACE(item);
    const CGRect frame = cv->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0))->frame();
    EXPECT_EQ(frame.size, CGSizeMake(78.5, 78.5));
    EXPECT_EQ(frame.origin.x, xs[item % 4]);
    // The first row starts 4 points down. Item 4 wraps to the second row at 4 + 78.5 + 2 = 84.5.
    EXPECT_EQ(frame.origin.y, item < 4 ? 4 : 4 + 78.5 + 2);
  }

  const auto bar = grid->bar();
  ASSERT_TRUE(bar);
  // The bar sits at y = 568 − 45 = 523, flush with the bottom of the 320×568 screen.
  EXPECT_EQ(bar->frame(), CGRectMake(0, 568 - 45, 320, 45));
  EXPECT_EQ(bar->superview(), grid->view()) << "beside the grid, so it does not scroll with it";
  EXPECT_EQ(grid->originalImageButton()->frame(), CGRectMake(14, 8, 80, 30));
  EXPECT_TRUE(grid->originalImageButton()->isHidden());
  EXPECT_EQ(grid->sizeLabel()->frame(), CGRectMake(104, 8, 100, 30));
  EXPECT_EQ(grid->sizeLabel()->text(), "");
  EXPECT_EQ(grid->nextButton()->frame(), CGRectMake(238, 8, 74, 30));
  EXPECT_EQ(nextTitle(), "下一步");

  // Scrolling to the furthest offset must leave the bar's frame unchanged, which shows the bar
  // does not move with the content.
  cv->scrollTo(CGPointMake(0, cv->maximumContentOffset().y));
  EXPECT_EQ(bar->frame(), CGRectMake(0, 568 - 45, 320, 45));
}

TEST_F(ELCAssetCollectionPickerTest, ALargeAlbumOpensAtItsEndWithTheLastRowClearOfTheBar) {
  // 300 photos make 75 rows of four, far taller than one screen, so the opening offset is
  // meaningful.
  writeAlbum("Many", 300);
  presentPicker();
  ASSERT_TRUE(openAlbum("Many"));
  const auto cv = grid->collectionView();
  ASSERT_EQ(cv->numberOfItemsInSection(0), 300);
  const CGRect last = cv->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(299, 0))->frame();
  // The bottom of item 299 minus the scroll offset lands exactly at 523, the top of the bar.
  EXPECT_EQ(CGRectGetMaxY(last) - cv->contentOffset().y, 568 - 45) << "the last row just above the bar";
  EXPECT_GT(cv->maximumContentOffset().y, cv->contentOffset().y) << "and it can scroll clear of it";
}

TEST_F(ELCAssetCollectionPickerTest, ATenthPhotoBeyondALimitOfNineAlertsAndSelectsNothing) {
  presentPicker(9);
  ASSERT_TRUE(openAlbum("Camera Roll"));
  // Nine taps fill the limit of nine, and the title shows the count in parentheses.
  for (int item = 0; item < 9; ++item) tapPhoto(item);
  EXPECT_EQ(nextTitle(), "下一步(9)");
  tapPhoto(9);
  EXPECT_EQ(titlesOfAlerts(), std::vector<std::string>{"|最多选择9张图片"});
  EXPECT_EQ(ModalAlert::topAlert()->buttonTitles(), std::vector<std::string>{"好的"});
  // The refused tap leaves the selection at nine, and item 9 keeps its unselected overlay.
  EXPECT_EQ(selectedItems(), 9u);
  EXPECT_FALSE(grid->elcAssets()[9]->selected());
  EXPECT_EQ(overlayOf(9), "overlayImageUnselected");
  // The alert must be dismissed before further taps, or it would still be listed at the next
  // check.
  ASSERT_TRUE(ModalAlert::topAlert()->tapButtonAtIndex(0));
  settle();

  // Freeing item 4 leaves eight selected, numbered 0 to 7. Item 9 can then be selected without an
  // alert and takes order number 8.
  tapPhoto(4);
  tapPhoto(9);
  EXPECT_TRUE(titlesOfAlerts().empty());
  EXPECT_TRUE(grid->elcAssets()[9]->selected());
  EXPECT_EQ(grid->elcAssets()[9]->index(), 8);
  EXPECT_EQ(overlayOf(9), "overlayImageSelected");
}

TEST_F(ELCAssetCollectionPickerTest, OrderNumbersCloseTheirGapsWhenAPhotoIsDeselected) {
  presentPicker();
  ASSERT_TRUE(openAlbum("Camera Roll"));
  // Tapping 5, 1 and 3 numbers them 0, 1 and 2. Deselecting 5 shifts 1 to 0 and 3 to 1, so d then
  // gets 2.
  const int a = 5, b = 1, c = 3, d = 0;
  for (const int item : {a, b, c}) tapPhoto(item);
  tapPhoto(a);
  EXPECT_EQ(grid->elcAssets()[b]->index(), 0);
  EXPECT_EQ(grid->elcAssets()[c]->index(), 1);
  EXPECT_FALSE(grid->elcAssets()[a]->selected());
  EXPECT_EQ(ELCConsole::mainConsole()->numOfSelectedElements(), 2);
  EXPECT_EQ(nextTitle(), "下一步(2)");
  tapPhoto(d);
  EXPECT_EQ(grid->elcAssets()[d]->index(), 2);

  // This copy holds the records the taps used, for reading their URLs after Next is tapped.
  const auto records = grid->elcAssets();
  ASSERT_TRUE(Finger::tap(grid->nextButton())) << Finger::lastError();
  ASSERT_EQ(host->results.size(), 1u);
  ASSERT_EQ(host->results[0].size(), 3u);
  const auto urlOf = [&](int item) {
    return records[static_cast<std::size_t>(item)]->asset()->valueForProperty(ALAssetPropertyURLs).begin()->get<std::string>();
  };
  // Results follow the order numbers, not grid position: d is item 0 but comes back last.
  EXPECT_EQ(host->results[0][0].referenceURL, urlOf(b));
  EXPECT_EQ(host->results[0][1].referenceURL, urlOf(c));
  EXPECT_EQ(host->results[0][2].referenceURL, urlOf(d));
}

TEST_F(ELCAssetCollectionPickerTest, TheBarFollowsTheSelection) {
  // beach.jpg grown to exactly 1.5 MiB (bytes after the picture's end).
  const std::string beach = *photos / "Photos/Travel/beach.jpg";
  // 3 × 512 × 1024 = 1,572,864 bytes = 1.5 × 1024 × 1024, which the label shows as 1.50 MB.
  std::filesystem::resize_file(beach, 3 * 512 * 1024);
  // The library is scanned again so the grid reads the enlarged file size.
  PhotoLibraryFolder::forgetScans();
  presentPicker();
  ASSERT_TRUE(openAlbum("Travel"));
  ASSERT_EQ(grid->elcAssets().size(), 2u);
  // The second photo's size is read from the library, so the expected sum needs no fixed byte
  // count.
  const auto cityBytes = static_cast<double>(grid->elcAssets()[1]->asset()->defaultRepresentation()->size());

  tapPhoto(0);
  EXPECT_EQ(grid->sizeLabel()->text(), "大小：1.50 MB");
  EXPECT_EQ(nextTitle(), "下一步(1)");
  EXPECT_FALSE(grid->originalImageButton()->isHidden());
  tapPhoto(1);
  // Two selected photos show the sum of both sizes in MiB, to two decimals.
  EXPECT_EQ(grid->sizeLabel()->text(), format("大小：%0.2f MB", {1.5 + cityBytes / 1024 / 1024}));
  EXPECT_EQ(nextTitle(), "下一步(2)");
  // Deselecting both photos returns the bar to its empty state.
  tapPhoto(0);
  tapPhoto(1);
  EXPECT_EQ(grid->sizeLabel()->text(), "") << "cleared, not 0.00";
  EXPECT_EQ(nextTitle(), "下一步");
  EXPECT_TRUE(grid->originalImageButton()->isHidden());
}

TEST_F(ELCAssetCollectionPickerTest, APhotoAddedWhileTheGridShowsReloadsItWithNothingSelected) {
  presentPicker();
  ASSERT_TRUE(openAlbum("Travel"));
  tapPhoto(0);
  tapPhoto(1);
  const auto before = grid->elcAssets();
  // The new file changes the library. Advancing the run loop by one poll interval lets the change
  // be noticed, and settle runs the reload it starts.
  std::filesystem::copy_file(*photos / "Photos/Travel/beach.jpg", *photos / "Photos/Travel/dune.jpg");
  RunLoopTesting::advance(ALAssetsLibrary::kChangePollInterval);
  settle();
  // The album handed over earlier is read again: fresh records, none selected.
  ASSERT_EQ(grid->elcAssets().size(), before.size());
  // Pointer inequality shows the records were rebuilt rather than reused.
  EXPECT_NE(grid->elcAssets()[0], before[0]);
  EXPECT_EQ(selectedIndexes(), (std::vector<std::int32_t>{-1, -1}));
  EXPECT_EQ(selectedItems(), 0u);
  EXPECT_EQ(nextTitle(), "下一步");
  EXPECT_EQ(grid->sizeLabel()->text(), "");
  EXPECT_EQ(overlayOf(0), "overlayImageUnselected");
  EXPECT_EQ(ELCConsole::mainConsole()->numOfSelectedElements(), 0);
  tapPhoto(1);
  EXPECT_EQ(grid->elcAssets()[1]->index(), 0) << "numbering starts afresh";
}

TEST_F(ELCAssetCollectionPickerTest, ASelectionDoesNotCarryOverToAnotherAlbum) {
  presentPicker();
  ASSERT_TRUE(openAlbum("Travel"));
  tapPhoto(0);
  // Going back to the album list and into another album must start with an empty selection.
  picker->popViewControllerAnimated(false);
  settle();
  ASSERT_TRUE(openAlbum("Camera Roll"));
  EXPECT_EQ(selectedItems(), 0u);
  EXPECT_EQ(ELCConsole::mainConsole()->numOfSelectedElements(), 0);
  tapPhoto(3);
  // Order number 0 shows numbering did not continue from the photo chosen in Travel.
  EXPECT_EQ(grid->elcAssets()[3]->index(), 0);
}

TEST_F(ELCAssetCollectionPickerTest, NoPhotosAndNoTitleUntilTheAlbumHasBeenRead) {
  presentPicker();
  const auto table = picker->albumPicker()->tableView();
  // Row 1 is tapped directly, not through openAlbum, so the grid can be inspected before the
  // album's reading has finished.
  ASSERT_TRUE(table->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)));
  grid = std::dynamic_pointer_cast<ELCAssetCollectionPicker>(picker->topViewController());
  ASSERT_TRUE(grid);
  // Touching the view loads it. Until settle runs the pending read, there are no records and no
  // title.
  grid->view();
  EXPECT_TRUE(grid->elcAssets().empty());
  EXPECT_EQ(grid->title(), "");
  settle();
  EXPECT_EQ(grid->elcAssets().size(), 2u);
  EXPECT_EQ(grid->title(), "选择图片");
}

}  // namespace
