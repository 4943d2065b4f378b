#pragma once
// The head row of a notice: the acting user's avatar, nickname and time,
// with a reply button or a report toggle at the right, each made on first
// use. It stands in for the shared avatar rows of the table cell family
// until that family is built; it keeps their geometry and names.

#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class AvatarImageView;
class DigButton;
class UIButton;
class UILabel;

class NoticeUserCell : public UITableViewCell {
 public:
  static constexpr CGFloat kMargin = 8;
  static constexpr CGSize kReplyButtonSize{52, 28};
  static constexpr CGSize kAccusationButtonSize{60, 20};

  static std::shared_ptr<NoticeUserCell> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                      const std::string& reuseIdentifier);
  // Use the factory: it adds the subviews.
  NoticeUserCell(UITableViewCellStyle style, std::string reuseIdentifier)
      : UITableViewCell(style, std::move(reuseIdentifier)) {}

  const std::shared_ptr<AvatarImageView>& avatar() const { return avatar_; }
  const std::shared_ptr<UILabel>& nickNameLabel() const { return nickNameLabel_; }
  const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
  // "回复", light grey with a light-grey border; made on first use.
  const std::shared_ptr<UIButton>& replyButton();
  // The report toggle " 举报" / " 已举报"; made on first use.
  const std::shared_ptr<DigButton>& AccusationButton();

 private:
  void setUp();

  std::shared_ptr<AvatarImageView> avatar_;
  std::shared_ptr<UILabel> nickNameLabel_;
  std::shared_ptr<UILabel> timeLabel_;
  std::shared_ptr<UIButton> replyButton_;
  std::shared_ptr<DigButton> accusationButton_;
};
