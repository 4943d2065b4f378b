/*
 * Builds the world each picker test runs in and drives the picker by finger. SetUp resets the
 * asset library and alerts, writes the sample photo library into a temporary folder that
 * PhotoLibraryFolder is pointed at, calls removeAllIndex on the main console, and puts the host on
 * a navigation stack in a key window. TearDown undoes this roughly in reverse and fails the test
 * for each UI fault still collected. presentPicker stores the picker, openAlbum finds a row
 * through albumRows and stores the opened grid, and tapPhoto needs that grid, so calls go present,
 * open, tap.
 */
#include "tests/app/publishing/picker/PickerTestSupport.h"

#include "app/publishing/picker/ELCConsole.h"
#include "platform/services/ALAssetsLibrary.h"
#include "platform/services/SampleFixtures.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/PhotoLibraryFolder.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

void PickerTest::SetUp() {
  AppTest::SetUp();
  UIFaults::setCollecting(true);
  ALAssetsLibrary::resetForTesting();
  ModalAlert::dismissAllForTesting();
  photos = std::make_unique<TempFolder>();
  ASSERT_TRUE(SampleFixtures::writePhotoLibrary(*photos / "Photos"));
  PhotoLibraryFolder::setPath(*photos / "Photos");
  ELCConsole::mainConsole()->removeAllIndex();
  window = showKeyWindow();
  host = std::make_shared<PickerHost>();
  hostNav = UINavigationController::initWithRootViewController(host);
  window->setRootViewController(hostNav);
  // Settling here lets the window lay out the host before a test touches it.
  settle();
}

void PickerTest::TearDown() {
  // The grid and the picker go first, and the settle lets their queued work finish, so any fault
  // they raise is collected before the check below.
  grid.reset();
  picker.reset();
  settle();
  for (const auto& f : UIFaults::take()) ADD_FAILURE() << "unexpected fault " << f.kind << ": " << f.message;
  UIFaults::setCollecting(false);
  ModalAlert::dismissAllForTesting();
  window.reset();
  hostNav.reset();
  host.reset();
  settle();
  PhotoLibraryFolder::setPath("");
  PhotoLibraryFolder::forgetScans();
  ALAssetsLibrary::resetForTesting();
  // The temporary folder is dropped last, after the library path is cleared and nothing is left
  // reading from it.
  photos.reset();
  AppTest::TearDown();
}

std::shared_ptr<ELCImagePickerController> PickerTest::presentPicker(long long maximum, bool originalImage,
                                                                    bool onOrder) {
  picker = ELCImagePickerController::initImagePicker();
  picker->setMaximumImagesCount(maximum);
  picker->setReturnsImage(true);
  picker->setReturnsOriginalImage(originalImage);
  picker->setOnOrder(onOrder);
  // The host is the delegate, so its results and cancels record what this picker reports.
  picker->setImagePickerDelegate(host);
  host->presentViewController_animated_completion(picker, true);
  settle();
  return picker;
}

std::vector<std::string> PickerTest::albumRows() const {
  std::vector<std::string> rows;
  const auto albums = picker->albumPicker();
  const auto table = albums->tableView();
  for (NSInteger row = 0; row < table->numberOfRowsInSection(0); ++row) {
    const auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0));
    // A row whose cell is not shown gets a placeholder text, so each entry's position still equals
    // its row number.
    rows.push_back(cell ? cell->textLabel()->text() : "(not shown)");
  }
  return rows;
}

std::shared_ptr<ELCAssetCollectionPicker> PickerTest::openAlbum(const std::string& name) {
  const auto rows = albumRows();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // rfind(..., 0) is a prefix test, and the " (" after the name keeps "Camera" from matching
    // "Camera Roll (12)" while "Camera Roll" does match it.
    if (rows[row].rfind(name + " (", 0) != 0) continue;
    EXPECT_TRUE(picker->albumPicker()->tableView()->tapRowAtIndexPath(
        NSIndexPath::indexPathForRow_inSection(static_cast<NSInteger>(row), 0)));
    settle();
    // If the picker's top screen is not an ELCAssetCollectionPicker, the cast yields null and grid
    // is left null.
    grid = std::dynamic_pointer_cast<ELCAssetCollectionPicker>(picker->topViewController());
    return grid;
  }
  ADD_FAILURE() << "no album row " << name;
  return nullptr;
}

void PickerTest::tapPhoto(int item) {
  // A failed ASSERT here returns from tapPhoto only, and the calling test goes on.
  ASSERT_TRUE(grid);
  EXPECT_TRUE(grid->collectionView()->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)))
      << Finger::lastError();
  settle();
}

std::vector<std::string> PickerTest::titlesOfAlerts() {
  std::vector<std::string> texts;
  // An alert with an empty message still shows up as "title|".
  for (const auto& alert : ModalAlert::visibleAlerts()) texts.push_back(alert->title() + "|" + alert->message());
  return texts;
}
