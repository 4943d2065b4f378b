#pragma once
// The likers strip under a work in the feeds: small round avatars (30 x 30,
// 8 apart, rows 3 apart) in rows of 38 points, closed by the round count
// bubble. The strip's own layout places them; owners leave size and spacing
// to it. The owner is the inner
// collection view's data source and delegate: avatars dequeue
// LikeListCollectionViewCell under "likeListCell", the bubble
// AllLikeCollectionViewCell (its layout file) under "allLikeCell".
//
//   auto cell = LikeLIstTableViewCell::initWithStyle_reuseIdentifier(Default, "likeList");
//   cell->collectionView()->setDataSource(self);
//   cell->setCollectionViewFrameWithImageCount(likers.size() + 1);
//   height = LikeLIstTableViewCell::getCollectionViewSizeWithImageCount(likers.size() + 1).height;

#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class UICollectionView;

class LikeLIstTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kAvatarCellIdentifier = "likeListCell";
  static constexpr const char* kCountCellIdentifier = "allLikeCell";

  static std::shared_ptr<LikeLIstTableViewCell> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                              const std::string& reuseIdentifier);
  // Use the factory: it places the strip.
  explicit LikeLIstTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                 std::string reuseIdentifier = {})
      : UITableViewCell(style, std::move(reuseIdentifier)) {}

  // (W - 10) / 38 items a row, 38 points a row: one row, two, or as many as
  // the items take.
  static CGSize getCollectionViewSizeWithImageCount(NSInteger count);
  void setCollectionViewFrameWithImageCount(NSUInteger count);

  // Not scrolling, on white; made on first access.
  std::shared_ptr<UICollectionView> collectionView();
  void setCollectionView(const std::shared_ptr<UICollectionView>& view) { collectionView_ = view; }

 private:
  std::shared_ptr<UICollectionView> collectionView_;
};
