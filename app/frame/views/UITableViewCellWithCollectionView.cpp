/*
 * Lays out a user row loaded from a layout file. The four views arrive through registerLayoutClass
 * as weak outlets and are styled once, in awakeFromNib, through setupUI. Every use of an outlet
 * first checks that it is still there. The photo grid's size comes from the static sizing
 * functions, which owners call both to size the grid and to work out row heights. The follow
 * button's own action, added here, only recolours its border from its digStatus.
 */
#include "app/frame/views/UITableViewCellWithCollectionView.h"

#include <mutex>

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/CellMeasure.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/image/UIImage.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UICollectionView.h"

// On a 375-point screen: (375 - 5) / 3 ≈ 123.33.
CGFloat UITableViewCellWithCollectionView::columnWidth() { return (CellMeasure::mainScreenWidth() - 2 * kGap) / 3; }

// With that column of 123.33, five photos give 375 wide by 249.17 high, two rows of three. Any
// count above six, however large, gets the three-by-three size.
CGSize UITableViewCellWithCollectionView::getCollectionViewSizeWithImageCount(NSInteger count) {
  const CGFloat column = columnWidth();
  const CGFloat two = 2 * column + kGap;
  const CGFloat three = 3 * column + 2 * kGap;
  if (count <= 0) return CGSizeZero;
  if (count == 1) return CGSizeMake(column, column);
  if (count == 2) return CGSizeMake(two, column);
  if (count == 3) return CGSizeMake(three, column);
  if (count == 4) return CGSizeMake(two, two);
  if (count <= 6) return CGSizeMake(three, two);
  return CGSizeMake(three, three);
}

void UITableViewCellWithCollectionView::setCollectionViewFrameWithImageCount(NSUInteger count) {
  const auto grid = collectionView();
  if (!grid) return;
  // A single photo uses the row's own width, not the column width.
  if (count == 1) {
    const CGFloat side = bounds().size.width;
    grid->setFrame(CGRectMake(0, 0, side, side));
  } else {
    const CGSize size = getCollectionViewSizeWithImageCount(static_cast<NSInteger>(count));
    grid->setFrame(CGRectMake(0, 0, size.width, size.height));
  }
  // Lets the frame just set drive the grid's position and size, instead of it coming from layout
  // constraints.
  grid->setTranslatesAutoresizingMaskIntoConstraints(true);
}

void UITableViewCellWithCollectionView::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  setupUI();
}

void UITableViewCellWithCollectionView::setupUI() {
  setBackgroundColor(ZavoColors::barBackground());
  if (const auto follow = followButton()) {
    follow->setTitle_forState("+关注", UIControlStateNormal);
    follow->setTitle_forState("取消关注", UIControlStateSelected);
    follow->setTitleColor_forState(ZavoColors::accentGreen(), UIControlStateNormal);
    follow->setTitleColor_forState(UIColor::lightGrayColor(), UIControlStateSelected);
    follow->layer()->setBorderWidth(1);
    follow->layer()->setBorderColor(ZavoColors::accentGreen());
    follow->setTintColor(UIColor::clearColor());
    // Weak, so the button's action does not keep the cell alive. shared_from_this needs the cell
    // to be owned by a shared_ptr already when awakeFromNib runs.
    const std::weak_ptr<UITableViewCellWithCollectionView> weak =
        std::static_pointer_cast<UITableViewCellWithCollectionView>(shared_from_this());
    follow->addTarget_action_forControlEvents(shared_from_this(), "follow:", UIControlEventTouchUpInside,
                                              [weak](UIControl& sender) {
                                                if (const auto self = weak.lock()) self->follow(sender);
                                              });
  }
  if (const auto report = accusationButton()) {
    report->layer()->setBorderWidth(0);
    const auto flag = UIImage::imageNamed("accusation");
    report->setImage_forState(flag, UIControlStateNormal);
    report->setImage_forState(flag, UIControlStateSelected);
    report->setTitle_forState(" 举报", UIControlStateNormal);
    report->setTitle_forState(" 已举报", UIControlStateSelected);
    report->setTitleColor_forState(UIColor::redColor(), UIControlStateNormal);
    report->setTitleColor_forState(UIColor::redColor(), UIControlStateSelected);
    report->setTitleColor_forState(UIColor::rgb255(118, 22, 24), UIControlStateHighlighted);
    report->setHidden(true);
  }
  if (const auto picture = avatar()) {
    picture->setImage(UIImage::imageNamed("logo"));
    picture->setUserInteractionEnabled(true);
  }
  if (const auto grid = collectionView()) {
    grid->setScrollEnabled(false);
    grid->setBackgroundColor(ZavoColors::barBackground());
    grid->setUserInteractionEnabled(false);
    // Cells of this grid must be dequeued under kImageCellIdentifier.
    grid->registerClass_forCellWithReuseIdentifier<ImageCollectionViewCell>(kImageCellIdentifier);
  }
}

void UITableViewCellWithCollectionView::follow(UIControl& sender) {
  const auto* button = dynamic_cast<DigButton*>(&sender);
  if (!button) return;
  // A status of 1 gets the grey border and anything else the green one. A sender that is not a
  // DigButton is left alone.
  sender.layer()->setBorderColor(button->digStatus() == 1 ? UIColor::lightGrayColor() : ZavoColors::accentGreen());
}

void UITableViewCellWithCollectionView::registerLayoutClass() {
  static std::once_flag once;
  // Registered only once, however often this is called. Each outlet name is the one the layout
  // file uses to hand its view to the matching setter.
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<UITableViewCellWithCollectionView>("UITableViewCellWithCollectionView",
                                                                          "UITableViewCell")
        .outlet("collectionView", &UITableViewCellWithCollectionView::setCollectionView)
        .outlet("followButton", &UITableViewCellWithCollectionView::setFollowButton)
        .outlet("accusationButton", &UITableViewCellWithCollectionView::setAccusationButton)
        .outlet("avatar", &UITableViewCellWithCollectionView::setAvatar);
  });
}
