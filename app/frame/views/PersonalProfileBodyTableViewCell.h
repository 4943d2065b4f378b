#pragma once
// The long-text row of activity and profile pages, from the layout file
// "PersonalProfileBodyTableViewCell": start time, end time and address rows
// with their icons (the owner fills or hides them), then the body text in a
// markup view. A picture inside the body is written
// "<_image>base64:ADDRESS</_image>"; the cell fetches each address through
// the image loader and rewrites the marker to hold the picture itself (JPEG
// at quality 0.5, Base64), which the markup view draws centred in the text.
// Until the pictures are in, the body shows without them; a picture that
// cannot be fetched or decoded (or an address that is not http or https)
// is dropped from the body.
//
//   cell->startLabel()->setText(activity.startTime);
//   cell->setTextForDesrLabel(activity.detailContent);
//   height = 110 + PersonalProfileBodyTableViewCell::getContentLabelSizeWithText(activity.detailContent).height;

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class LinkLabel;
class MarkupTextView;
class UIImageView;
class UILabel;
class UIScrollView;

class PersonalProfileBodyTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "PersonalProfileBodyTableViewCell";
  static constexpr const char* kImageOpening = "<_image>base64:";
  static constexpr const char* kImageClosing = "</_image>";

  // The text at 15 points in the key window's width less 16, as it is.
  static CGSize getContentLabelSizeWithText(const std::string& text);
  static CGSize getContentLabelSizeWithText_fontSize_indentation(const std::string& text, CGFloat fontSize,
                                                                 CGFloat indentation);

  // Turns each escaped "\r\n" into a line break, shows the text and starts
  // fetching its pictures; textForDesrLabel holds the pictures' Base64 once
  // they are in.
  void setTextForDesrLabel(const std::string& text);
  const std::string& textForDesrLabel() const { return textForDesrLabel_; }

  std::shared_ptr<UILabel> startLabel() const { return startLabel_.lock(); }
  void setStartLabel(const std::shared_ptr<UILabel>& label) { startLabel_ = label; }
  std::shared_ptr<UILabel> endLabel() const { return endLabel_.lock(); }
  void setEndLabel(const std::shared_ptr<UILabel>& label) { endLabel_ = label; }
  std::shared_ptr<UILabel> addressLabel() const { return addressLabel_.lock(); }
  void setAddressLabel(const std::shared_ptr<UILabel>& label) { addressLabel_ = label; }
  std::shared_ptr<UIImageView> timeImageView() const { return timeImageView_.lock(); }
  void setTimeImageView(const std::shared_ptr<UIImageView>& view) { timeImageView_ = view; }
  std::shared_ptr<UIImageView> addressImageView() const { return addressImageView_.lock(); }
  void setAddressImageView(const std::shared_ptr<UIImageView>& view) { addressImageView_ = view; }

  // Sized to the text by setTextForDesrLabel, never given it or placed;
  // made on first access when the layout file has none.
  std::shared_ptr<LinkLabel> desrLabel();
  void setDesrLabel(const std::shared_ptr<LinkLabel>& label) { desrLabel_ = label; }
  // Made when the file wakes the cell.
  std::shared_ptr<MarkupTextView> coreTextView() const { return coreTextView_; }
  void setCoreTextView(const std::shared_ptr<MarkupTextView>& view) { coreTextView_ = view; }
  std::shared_ptr<UIScrollView> scrollView() const { return scrollView_; }
  void setScrollView(const std::shared_ptr<UIScrollView>& view) { scrollView_ = view; }

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  void fetchPictures(const std::string& text);

  std::weak_ptr<UILabel> startLabel_;
  std::weak_ptr<UILabel> endLabel_;
  std::weak_ptr<UILabel> addressLabel_;
  std::weak_ptr<UIImageView> timeImageView_;
  std::weak_ptr<UIImageView> addressImageView_;
  std::shared_ptr<LinkLabel> desrLabel_;
  std::shared_ptr<MarkupTextView> coreTextView_;
  std::shared_ptr<UIScrollView> scrollView_;
  std::string textForDesrLabel_;
  // Each new text; answers for an older one are dropped.
  std::uint64_t generation_ = 0;
};
