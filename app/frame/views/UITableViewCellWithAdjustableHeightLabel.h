#pragma once
// A text row whose label takes the height of its text: the work's text (with
// its @-mentions and #tags# as links that open what they name, through
// linkSelectionHandler unless the owner gives another) and, below it, an
// optional activity box with a tag icon. Owners set the content text before the activity text
// (the box sits under the content label) and take the row height from
// getContentLabelSizeWithText.
//
//   auto cell = UITableViewCellWithAdjustableHeightLabel::initWithStyle_reuseIdentifier(Default, "text");
//   cell->contentLabel()->setSelectionHandler(linkSelectionHandler);
//   cell->setTextForContent(work.content);
//   cell->setTextForActivity(work.activity_Title);
//   height = UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText(work.content).height + 16;

#include <memory>
#include <string>

#include "app/frame/views/UITableViewCellWithDottedSeparator.h"

class UIImageView;
class ZavoActivityLabel;
class ZavoAtLabel;

class UITableViewCellWithAdjustableHeightLabel : public UITableViewCellWithDottedSeparator {
 public:
  static constexpr CGFloat kFontSize = 15;
  static constexpr CGFloat kIndentation = 8;

  static std::shared_ptr<UITableViewCellWithAdjustableHeightLabel> initWithStyle_reuseIdentifier(
      UITableViewCellStyle style, const std::string& reuseIdentifier);
  // Use the factory: it builds the row.
  explicit UITableViewCellWithAdjustableHeightLabel(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                    std::string reuseIdentifier = {})
      : UITableViewCellWithDottedSeparator(style, std::move(reuseIdentifier)) {}

  // The size of the text at 15 points in the main screen's width less 16;
  // an empty text, or one of blanks and line breaks only, measures zero.
  static CGSize getContentLabelSizeWithText(const std::string& text);
  static CGSize getContentLabelSizeWithText_fontSize_indentation(const std::string& text, CGFloat fontSize,
                                                                 CGFloat indentation);

  const std::string& textForContent() const { return textForContent_; }
  // Shows the text and sizes the content label to it (at x 12 and the key
  // window's width less 24 for a forwarded text).
  void setTextForContent(const std::string& text);
  const std::string& textForActivity() const { return textForActivity_; }
  // Shows the text in a rounded box 10 points under the content label, with
  // the tag icon at its left.
  void setTextForActivity(const std::string& text);

  bool isForward() const { return isForward_; }
  void setIsForward(bool forward) { isForward_ = forward; }
  const UIColor& linkColor() const { return linkColor_; }
  void setLinkColor(const UIColor& color) { linkColor_ = color; }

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
  bool isForward_ = false;
  UIColor linkColor_;
  std::shared_ptr<ZavoAtLabel> contentLabel_;
  std::shared_ptr<ZavoActivityLabel> activityLabel_;
  std::shared_ptr<UIImageView> activityImage_;
};
