#pragma once
// An activity shown as a banner row inside the square feed: the poster
// across the full width under a dark veil, the title in large white text,
// and the hot and activity badges at the top left. The feed fills the views
// for each row; the cell only builds them.

#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class UIImageView;
class UILabel;
class UIView;

class HuoDongTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "huodongCell";

  static std::shared_ptr<HuoDongTableViewCell> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                             const std::string& reuseIdentifier);
  // Use the factory: it builds the views.
  explicit HuoDongTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                std::string reuseIdentifier = {})
      : UITableViewCell(style, std::move(reuseIdentifier)) {}

  void commit();
  // Plain text: the label's own font, colour and centring apply.
  void setNameLabel(const std::string& text);
  // Nothing for an empty text; nothing in the app calls it.
  void setDescLabel(const std::string& text);

  std::shared_ptr<UIImageView> BGimageView() const { return BGimageView_; }
  void setBGimageView(const std::shared_ptr<UIImageView>& view) { BGimageView_ = view; }
  std::shared_ptr<UIImageView> hotImageView() const { return hotImageView_; }
  void setHotImageView(const std::shared_ptr<UIImageView>& view) { hotImageView_ = view; }
  std::shared_ptr<UIImageView> hdImageView() const { return hdImageView_; }
  void setHdImageView(const std::shared_ptr<UIImageView>& view) { hdImageView_ = view; }
  std::shared_ptr<UIView> maskView() const { return maskView_; }
  void setMaskView(const std::shared_ptr<UIView>& view) { maskView_ = view; }
  std::shared_ptr<UILabel> nameTitle() const { return nameTitle_; }
  void setNameTitle(const std::shared_ptr<UILabel>& label) { nameTitle_ = label; }
  std::shared_ptr<UILabel> timeTitle() const { return timeTitle_; }
  void setTimeTitle(const std::shared_ptr<UILabel>& label) { timeTitle_ = label; }

 private:
  std::shared_ptr<UIImageView> BGimageView_;
  std::shared_ptr<UIView> maskView_;
  std::shared_ptr<UILabel> timeTitle_;
  std::shared_ptr<UILabel> nameTitle_;
  std::shared_ptr<UIImageView> hotImageView_;
  std::shared_ptr<UIImageView> hdImageView_;
};
