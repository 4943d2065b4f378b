#pragma once
// A user row with a grid of their photos and follow and report buttons, from
// the layout file "UITableViewCellWithCollectionView" (recommended users,
// address-book friends, search results). The grid takes no touches (a tap
// selects the row); the owner is its data source, dequeuing
// ImageCollectionViewCell under "GradientCell". The follow button turns its
// border grey while selected; the owner adds its own follow action, which
// runs after that.
//
//   cell->followButton()->setDigStatus(user.isFollow ? 1 : 0);
//   cell->collectionView()->setDataSource(self);
//   cell->setCollectionViewFrameWithImageCount(covers.size());
//   height = 60 + UITableViewCellWithCollectionView::getCollectionViewSizeWithImageCount(covers.size()).height;

#include <memory>

#include "platform/ui/UITableViewCell.h"

class AvatarImageView;
class DigButton;
class UICollectionView;
class UIControl;

class UITableViewCellWithCollectionView : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "UITableViewCellWithCollectionView";
  static constexpr const char* kImageCellIdentifier = "GradientCell";

  static constexpr CGFloat kGap = 2.5;
  // One column: three columns and the two gaps between them fill the main
  // screen's width, so the third photo ends at the screen's edge.
  static CGFloat columnWidth();
  // Photos in columns of columnWidth() with gaps of kGap: one row for up to
  // three, two for up to six, three from seven on.
  static CGSize getCollectionViewSizeWithImageCount(NSInteger count);
  // One photo fills a square of the row's width; more take the size above.
  void setCollectionViewFrameWithImageCount(NSUInteger count);

  void setupUI();
  // The follow button's own reaction to its toggle: grey border while selected.
  void follow(UIControl& sender);

  std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }
  void setCollectionView(const std::shared_ptr<UICollectionView>& view) { collectionView_ = view; }
  std::shared_ptr<DigButton> followButton() const { return followButton_.lock(); }
  void setFollowButton(const std::shared_ptr<DigButton>& button) { followButton_ = button; }
  std::shared_ptr<DigButton> accusationButton() const { return accusationButton_.lock(); }
  void setAccusationButton(const std::shared_ptr<DigButton>& button) { accusationButton_ = button; }
  std::shared_ptr<AvatarImageView> avatar() const { return avatar_.lock(); }
  void setAvatar(const std::shared_ptr<AvatarImageView>& view) { avatar_ = view; }

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  std::weak_ptr<UICollectionView> collectionView_;
  std::weak_ptr<DigButton> followButton_;
  std::weak_ptr<DigButton> accusationButton_;
  std::weak_ptr<AvatarImageView> avatar_;
};
