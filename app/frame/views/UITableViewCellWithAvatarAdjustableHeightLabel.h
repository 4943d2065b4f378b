#pragma once
// A text row headed by its author: avatar, nickname, clock and time, then
// the text with its links (tags open the tag page, mentions the profile)
// sized to its height. The activity box under the text stays hidden unless
// the owner shows activityLabel and activityImage.
//
//   cell->nickNameLabel()->setText(user.userName);
//   cell->timeLabel()->setText(comment.create_format_time);
//   cell->avatar()->setDelegate(self);
//   cell->setTextForContent(comment.content);
//   height = 66 + UITableViewCellWithAvatarAdjustableHeightLabel::getContentLabelSizeWithText(text).height + 8;

#include <memory>
#include <string>

#include "app/frame/views/UITableViewCellWithDottedSeparator.h"

class AvatarImageView;
class UIImageView;
class UILabel;
class ZavoActivityLabel;
class ZavoAtLabel;

class UITableViewCellWithAvatarAdjustableHeightLabel : public UITableViewCellWithDottedSeparator {
 public:
  static constexpr CGFloat kFontSize = 15;
  static constexpr CGFloat kIndentation = 8;
  // Where the text starts, under the author.
  static constexpr CGFloat kContentTop = 66;

  static std::shared_ptr<UITableViewCellWithAvatarAdjustableHeightLabel> initWithStyle_reuseIdentifier(
      UITableViewCellStyle style, const std::string& reuseIdentifier);
  // Use the factory: it builds the row.
  explicit UITableViewCellWithAvatarAdjustableHeightLabel(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                          std::string reuseIdentifier = {})
      : UITableViewCellWithDottedSeparator(style, std::move(reuseIdentifier)) {}

  // The size of the text at 15 points in the key window's width less 16. The
  // text is measured as it is: blanks take one line.
  static CGSize getContentLabelSizeWithText(const std::string& text);
  static CGSize getContentLabelSizeWithText_fontSize_indentation(const std::string& text, CGFloat fontSize,
                                                                 CGFloat indentation);

  const std::string& textForContent() const { return textForContent_; }
  // Shows the text at (8, 66), sized to it, with the shared link behaviour.
  void setTextForContent(const std::string& text);
  const std::string& textForActivity() const { return textForActivity_; }
  // Lays the activity box out under the text; its hidden state is kept.
  void setTextForActivity(const std::string& text);

  std::shared_ptr<AvatarImageView> avatar();
  void setAvatar(const std::shared_ptr<AvatarImageView>& view) { avatar_ = view; }
  std::shared_ptr<UILabel> nickNameLabel();
  void setNickNameLabel(const std::shared_ptr<UILabel>& label) { nickNameLabel_ = label; }
  std::shared_ptr<UILabel> timeLabel();
  void setTimeLabel(const std::shared_ptr<UILabel>& label) { timeLabel_ = label; }
  std::shared_ptr<UIImageView> clockImageView();
  void setClockImageView(const std::shared_ptr<UIImageView>& view) { clockImageView_ = view; }
  std::shared_ptr<ZavoAtLabel> contentLabel();
  void setContentLabel(const std::shared_ptr<ZavoAtLabel>& label) { contentLabel_ = label; }
  std::shared_ptr<ZavoActivityLabel> activityLabel();
  void setActivityLabel(const std::shared_ptr<ZavoActivityLabel>& label) { activityLabel_ = label; }
  std::shared_ptr<UIImageView> activityImage();
  void setActivityImage(const std::shared_ptr<UIImageView>& view) { activityImage_ = view; }

 protected:
  void setUp();

 private:
  std::string textForContent_;
  std::string textForActivity_;
  std::shared_ptr<AvatarImageView> avatar_;
  std::shared_ptr<UILabel> nickNameLabel_;
  std::shared_ptr<UILabel> timeLabel_;
  std::shared_ptr<UIImageView> clockImageView_;
  std::shared_ptr<ZavoAtLabel> contentLabel_;
  std::shared_ptr<ZavoActivityLabel> activityLabel_;
  std::shared_ptr<UIImageView> activityImage_;
};
