#pragma once
// A fixed row of the message centre: the row's picture (the cell's own image
// view), its text 60 points from the left edge and, at the right, a round red
// dot with the unread count, hidden while the count is "0".

#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class AvatarImageView;
class UILabel;

class UITableViewCellWithRedTip : public UITableViewCell {
 public:
  static constexpr CGFloat kLabelLeft = 60;
  static constexpr CGFloat kDotSide = 20;
  static constexpr CGFloat kDotRightMargin = 10;

  static std::shared_ptr<UITableViewCellWithRedTip> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                                 const std::string& reuseIdentifier);
  // Use the factory: it adds the subviews.
  UITableViewCellWithRedTip(UITableViewCellStyle style, std::string reuseIdentifier)
      : UITableViewCell(style, std::move(reuseIdentifier)) {}

  const std::shared_ptr<UILabel>& staticLabel() const { return staticLabel_; }
  const std::shared_ptr<AvatarImageView>& redDot() const { return redDot_; }
  const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }
  const std::string& tipCount() const { return tipCount_; }
  // Shows the count in the dot; the dot hides exactly when the count is "0".
  void setTipCount(const std::string& count);

  void layoutSubviews() override;

 private:
  void setUp();

  std::shared_ptr<UILabel> staticLabel_;
  std::shared_ptr<AvatarImageView> redDot_;
  std::shared_ptr<UILabel> countLabel_;
  std::string tipCount_;
};
