#pragma once
// A person of the interest page, from the layout file "InteristTableViewCell":
// avatar, nickname and a strip of three photos that takes no touches.

#include <memory>

#include "platform/ui/UITableViewCell.h"

class AvatarImageView;
class UICollectionView;
class UILabel;

class InteristTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "InteristTableViewCell";
  static constexpr const char* kStripCellIdentifier = "cell";

  std::shared_ptr<AvatarImageView> avatar() const { return avatar_; }
  void setAvatar(const std::shared_ptr<AvatarImageView>& view) { avatar_ = view; }
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }
  void setNameLabel(const std::shared_ptr<UILabel>& label) { nameLabel_ = label; }
  std::shared_ptr<UICollectionView> collectionView() const { return collectionView_; }
  void setCollectionView(const std::shared_ptr<UICollectionView>& view) { collectionView_ = view; }

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  std::shared_ptr<AvatarImageView> avatar_;
  std::shared_ptr<UILabel> nameLabel_;
  std::shared_ptr<UICollectionView> collectionView_;
};
