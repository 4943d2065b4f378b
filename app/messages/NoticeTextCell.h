#pragma once
// The text row of a notice: one label that takes the height of its text
// (system font 15, 8 points in from each side, @names and #tags# marked as
// links). It stands in for the shared text cell of the table cell family
// until that family is built; it keeps its geometry and names.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UITableViewCell.h"

class ZavoAtLabel;

class NoticeTextCell : public UITableViewCell {
 public:
  static constexpr CGFloat kFontSize = 15;
  static constexpr CGFloat kIndentation = 8;

  static std::shared_ptr<NoticeTextCell> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                      const std::string& reuseIdentifier);
  // Use the factory: it adds the label.
  NoticeTextCell(UITableViewCellStyle style, std::string reuseIdentifier)
      : UITableViewCell(style, std::move(reuseIdentifier)) {}

  const std::shared_ptr<ZavoAtLabel>& contentLabel() const { return contentLabel_; }
  const std::string& textForContent() const { return textForContent_; }
  // Shows the text and sizes the label to it.
  void setTextForContent(const std::string& text);

  // The size of the text in the label's font, at the main screen's width
  // less the two indentations; nothing, or only blanks and line breaks,
  // measures as the empty text.
  static CGSize getContentLabelSizeWithText(const std::optional<std::string>& text);

 private:
  void setUp();

  std::shared_ptr<ZavoAtLabel> contentLabel_;
  std::string textForContent_;
};
