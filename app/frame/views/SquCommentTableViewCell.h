#pragma once
// One inline comment line under a work ("name : comment"), from the layout
// file "SquCommentTableViewCell". The name and every @-mention show in the
// link colour, the rest in black; each stretch of one colour is a link, so
// the owner's selection handler tells them apart by their text (the square
// opens the comments for a link that starts with the colon, a profile for
// any other).
//
//   cell->textForSquCommet()->setSelectionHandler(...);
//   cell->setInTextForSquCommet(name + " : " + AppUtils::replaceTextWithEmoji(comment));
//   height = SquCommentTableViewCell::getContentLabelSizeWithText(line).height + 4;

#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class LinkLabel;

class SquCommentTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "SquCommentTableViewCell";
  static constexpr CGFloat kFontSize = 15;
  static constexpr CGFloat kIndentation = 8;

  // The text at 15 points in the key window's width less 16, as it is.
  static CGSize getContentLabelSizeWithText(const std::string& text);
  static CGSize getContentLabelSizeWithText_fontSize_indentation(const std::string& text, CGFloat fontSize,
                                                                 CGFloat indentation);

  // Colours the line, makes its links and sizes the label to it. A line
  // without ":" has no name link.
  void setInTextForSquCommet(const std::string& text);
  const std::string& inTextForSquCommet() const { return inTextForSquCommet_; }

  std::shared_ptr<LinkLabel> textForSquCommet() const { return textForSquCommet_; }
  void setTextForSquCommet(const std::shared_ptr<LinkLabel>& label) { textForSquCommet_ = label; }
  const std::string& incommentName() const { return incommentName_; }
  void setIncommentName(const std::string& name) { incommentName_ = name; }
  const UIColor& linkColor() const { return linkColor_; }
  void setLinkColor(const UIColor& color) { linkColor_ = color; }

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  std::shared_ptr<LinkLabel> textForSquCommet_;
  std::string inTextForSquCommet_;
  std::string incommentName_;
  UIColor linkColor_;
};
