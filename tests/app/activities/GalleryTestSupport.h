#pragma once
// A stand-in for the activity list around the gallery: it answers the
// gallery's data source and flow delegate as the list does (item 0 empty,
// item 1 240 high, later items 100), fills tiles with GalleryTileFilling and
// records what the tiles ask of it.

#include <memory>
#include <string>
#include <vector>

#include "app/activities/GalleryTileOwner.h"
#include "app/activities/ZZGallerySliderCell.h"
#include "app/activities/ZZGallerySliderLayout.h"
#include "app/base/model/HuoDongObject.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "tests/app/base/AppTestSupport.h"

class TestGalleryList : public GalleryTileOwner,
                        public UICollectionViewDataSource,
                        public UICollectionViewDelegateFlowLayout,
                        public std::enable_shared_from_this<TestGalleryList> {
 public:
  NSInteger collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& path) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                     const NSIndexPath& path) override;

  // Records "joinedGame:<tag>" and marks the button selected, as the list
  // does after a successful join.
  void joinedGame(UIButton& sender) override;
  void publishingImage(UIButton& sender) override;
  void push(UIButton& sender) override;
  std::optional<NSInteger> userIDForAvatarImageVIew(AvatarImageView& avatar) override;

  std::vector<std::shared_ptr<HuoDongObject>> activities;
  std::vector<std::string> calls;
};

// An activity as the server sends one: not joined, sign-up open, running.
std::shared_ptr<HuoDongObject> makeActivity(const std::string& id);
// `count` participants with user ids 101, 102, ...
void addParticipants(HuoDongObject& activity, int count);

class GalleryTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A gallery of `count` activities under the navigation bar, as the list
  // makes it (screen-wide, screen height - 64 high), laid out at offset 0.
  void showGallery(std::size_t count);
  // Moves the gallery and lays it out (one pass).
  void scrollTo(CGFloat offset);
  // Another layout pass at the same offset.
  void layOutAgain();
  std::shared_ptr<ZZGallerySliderCell> tile(NSInteger item) const;

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<TestGalleryList> list;
  std::shared_ptr<ZZGallerySliderLayout> layout;
  std::shared_ptr<UICollectionView> gallery;
};
