#pragma once
// The tag page's header, from the layout file "TagHeaderView": the tag, the
// counts of its works and people, the two tab buttons and a green underline
// that slides under the chosen tab.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UITableViewHeaderFooterView.h"

class UIButton;
class UIControl;
class UILabel;

class TagHeaderView : public UITableViewHeaderFooterView {
 public:
  static constexpr const char* kNibName = "TagHeaderView";
  static constexpr CGFloat kLineWidth = 70;
  static constexpr CGFloat kLineHeight = 2;
  static constexpr NSTimeInterval kSlideDuration = 0.2;

  explicit TagHeaderView(std::string reuseIdentifier = {}) : UITableViewHeaderFooterView(std::move(reuseIdentifier)) {}

  const std::optional<std::string>& keyWord() const { return keyWord_; }
  // An absent text shows "#TAG#".
  void setKeyWord(std::optional<std::string> keyWord);
  const std::optional<std::string>& imageCount() const { return imageCount_; }
  // An absent count shows "0"; so does the people count.
  void setImageCount(std::optional<std::string> count);
  const std::optional<std::string>& fansCount() const { return fansCount_; }
  void setFansCount(std::optional<std::string> count);
  NSInteger status() const { return status_; }
  // 0 works, 1 people; the underline slides to that tab.
  void setStatus(NSInteger status);

  void selectImage(UIControl& sender);
  void selectFans(UIControl& sender);

  std::shared_ptr<UIButton> imageButton() const { return imageButton_.lock(); }
  void setImageButton(const std::shared_ptr<UIButton>& button) { imageButton_ = button; }
  std::shared_ptr<UIButton> fansButton() const { return fansButton_.lock(); }
  void setFansButton(const std::shared_ptr<UIButton>& button) { fansButton_ = button; }
  std::shared_ptr<UILabel> imageCountLabel() const { return imageCountLabel_.lock(); }
  void setImageCountLabel(const std::shared_ptr<UILabel>& label) { imageCountLabel_ = label; }
  std::shared_ptr<UILabel> fansCountLabel() const { return fansCountLabel_.lock(); }
  void setFansCountLabel(const std::shared_ptr<UILabel>& label) { fansCountLabel_ = label; }
  std::shared_ptr<UILabel> keyWordLabel() const { return keyWordLabel_.lock(); }
  void setKeyWordLabel(const std::shared_ptr<UILabel>& label) { keyWordLabel_ = label; }
  // Made on first use.
  std::shared_ptr<UIView> line();

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  void moveLine(bool animated);

  std::optional<std::string> keyWord_;
  std::optional<std::string> imageCount_;
  std::optional<std::string> fansCount_;
  NSInteger status_ = 0;
  std::weak_ptr<UIButton> imageButton_;
  std::weak_ptr<UIButton> fansButton_;
  std::weak_ptr<UILabel> imageCountLabel_;
  std::weak_ptr<UILabel> fansCountLabel_;
  std::weak_ptr<UILabel> keyWordLabel_;
  std::shared_ptr<UIView> line_;
};
