#include "app/people/CoverRow.h"

#include <algorithm>

#include "app/base/model/ReadingRules.h"
#include "app/base/model/ZavoFanObject.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithCollectionView.h"
#include "app/works/WorkOpener.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIScreen.h"

namespace {

// Pushes a row's separator off screen.
constexpr UIEdgeInsets kHiddenSeparator = UIEdgeInsetsMake(0, 3000, 0, 0);

}  // namespace

namespace CoverRow {

CGFloat side() { return UITableViewCellWithCollectionView::columnWidth(); }

std::size_t shownCovers(const ZavoFanObject& user) {
  return user.cover_list.is_array() ? std::min(user.cover_list.size(), kMaxCovers) : 0;
}

void configure(UITableViewCellWithCollectionView& cell, const std::shared_ptr<UICollectionViewDataSource>& dataSource,
               const std::shared_ptr<UICollectionViewDelegate>& delegate, NSInteger tag, bool hasCovers) {
  cell.setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell.setSeparatorInset(kHiddenSeparator);
  if (const auto avatar = cell.avatar()) avatar->setHidden(true);
  if (const auto button = cell.followButton()) button->setHidden(true);
  const auto covers = cell.collectionView();
  if (!covers) return;
  if (const auto holder = covers->superview(); holder && holder.get() != cell.contentView().get()) {
    holder->setFrame(CGRectMake(0, 0, holder->frame().size.width, holder->frame().size.height));
  }
  covers->setDelegate(delegate);
  covers->setDataSource(dataSource);
  covers->setUserInteractionEnabled(true);
  covers->setTag(tag);
  cell.setCollectionViewFrameWithImageCount(hasCovers ? 3 : 0);
  covers->reloadData();
}

void openWork(const Value& cover, const std::shared_ptr<UIViewController>& opener) {
  // The id goes to the server: a cover without one in plain text opens nothing.
  auto id = Reading::plain(cover, "group_id");
  if (!id) id = Reading::plain(cover, "groupId");
  if (!id) return;
  WorkOpener::open(*id, Reading::plain(cover, "table") == WorkOpener::kActivityWorkTable, opener);
}

}  // namespace CoverRow
