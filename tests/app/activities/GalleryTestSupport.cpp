/*
 * Serves as the data source and flow-layout delegate for a gallery under test, and provides a
 * fixture that builds that gallery on a key window. Item 0 is always a placeholder filled with no
 * activity, and item n shows activities[n-1]. Tile actions only append strings to calls, so tests
 * read back what each tile asked for. The fixture collects UI faults from SetUp through TearDown
 * and reports any that a test left untaken. showGallery must run before scrollTo, layOutAgain or
 * tile, since all three use the gallery it creates.
 */
#include "tests/app/activities/GalleryTestSupport.h"

#include "app/activities/GalleryTileFilling.h"
#include "app/frame/views/AvatarImageView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UIScreen.h"

NSInteger TestGalleryList::collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) {
  // One more than the activities, for the empty item 0: three activities give four items.
  return static_cast<NSInteger>(activities.size()) + 1;
}

std::shared_ptr<UICollectionViewCell> TestGalleryList::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& path) {
  // "CELL" is registered as ZZGallerySliderCell in showGallery, which is why this cast can be
  // dereferenced below.
  auto tile = std::dynamic_pointer_cast<ZZGallerySliderCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath("CELL", path));
  const auto item = static_cast<NSUInteger>(path.row);
  // Row 0 gets no activity and row 2 gets activities[1]. shared_from_this needs the list to be
  // owned by a shared_ptr, as showGallery's make_shared ensures.
  GalleryTileFilling::fillTile(*tile, item, item == 0 ? nullptr : activities[item - 1],
                               shared_from_this());
  return tile;
}

std::optional<CGSize> TestGalleryList::collectionView_layout_sizeForItemAtIndexPath(UICollectionView&,
                                                                                   UICollectionViewLayout&,
                                                                                   const NSIndexPath& path) {
  const CGFloat width = UIScreen::mainScreen().bounds().size.width;
  // Every item is screen-wide. Heights are 0 for row 0, 240 for row 1 and 100 for each later row.
  return CGSizeMake(width, path.row == 0 ? 0 : path.row == 1 ? 240 : 100);
}

void TestGalleryList::joinedGame(UIButton& sender) {
  calls.push_back("joinedGame:" + std::to_string(sender.tag()));
  sender.setSelected(true);
}

void TestGalleryList::publishingImage(UIButton& sender) {
  calls.push_back("publishingImage:" + std::to_string(sender.tag()));
}

void TestGalleryList::push(UIButton& sender) { calls.push_back("push:" + std::to_string(sender.tag())); }

std::optional<NSInteger> TestGalleryList::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  calls.push_back("user:" + std::to_string(avatar.tag()));
  // Nothing to open in these tests.
  return 0;
}

// The poster path and title come from the id: id "7" gives "/poster/7.jpg" and "活动7".
std::shared_ptr<HuoDongObject> makeActivity(const std::string& id) {
  auto activity = HuoDongObject::init();
  activity->activity_id = id;
  activity->title = "活动" + id;
  activity->start_time = "2015-03-01";
  activity->end_time = "2015-03-31";
  activity->joinedNumber = "3";
  activity->joinedPhotoNumber = "12";
  activity->postImageURL = "/poster/" + id + ".jpg";
  activity->self_activityRelationship = ActivityRelationshipNotJoined;
  activity->time_status = 1;
  activity->status = 0;
  return activity;
}

void addParticipants(HuoDongObject& activity, int count) {
  for (int i = 0; i < count; ++i) {
    auto participant = HuodongMFObject::init();
    participant->user = UserObject::init();
    // Ids count up from 101, so count 3 gives users 101, 102 and 103, each with a matching avatar
    // path.
    participant->user->user_id = std::to_string(101 + i);
    participant->user->avatarURL = "/avatar/" + std::to_string(101 + i) + ".jpg";
    activity.joinedArray.push_back(participant);
  }
}

void GalleryTest::SetUp() {
  AppTest::SetUp();
  // Faults are gathered from here on so that TearDown can fail the test for any fault left
  // untaken.
  UIFaults::setCollecting(true);
  window = showKeyWindow();
}

void GalleryTest::TearDown() {
  // The views are released and the run loop drained while faults are still being collected, so
  // faults raised by that teardown work are reported too.
  gallery.reset();
  window.reset();
  RunLoopTesting::runUntilIdle();
  for (const auto& fault : UIFaults::take()) ADD_FAILURE() << "untaken UI fault: " << fault.message;
  UIFaults::setCollecting(false);
  AppTest::TearDown();
}

void GalleryTest::showGallery(std::size_t count) {
  list = std::make_shared<TestGalleryList>();
  // Activity ids run "1" to count, so item n shows the activity with id "n".
  for (std::size_t i = 0; i < count; ++i) list->activities.push_back(makeActivity(std::to_string(i + 1)));
  layout = ZZGallerySliderLayout::init();
  const CGRect screen = UIScreen::mainScreen().bounds();
  gallery = UICollectionView::initWithFrame_collectionViewLayout(
      CGRectMake(0, 0, screen.size.width, screen.size.height - 64), layout);
  gallery->registerClass_forCellWithReuseIdentifier<ZZGallerySliderCell>("CELL");
  gallery->setDataSource(list);
  gallery->setDelegate(list);
  layout->setContentSize(count);
  window->addSubview(gallery);
  // A first pass at offset 0 creates the visible tiles before any test step.
  gallery->layoutIfNeeded();
}

void GalleryTest::scrollTo(CGFloat offset) {
  gallery->setContentOffset(CGPointMake(0, offset));
  gallery->layoutIfNeeded();
}

void GalleryTest::layOutAgain() {
  gallery->setNeedsLayout();
  gallery->layoutIfNeeded();
}

std::shared_ptr<ZZGallerySliderCell> GalleryTest::tile(NSInteger item) const {
  // Section 0 only. The result is null whenever the cell is not a ZZGallerySliderCell.
  return std::dynamic_pointer_cast<ZZGallerySliderCell>(gallery->cellForItemAtIndexPath({0, item}));
}
