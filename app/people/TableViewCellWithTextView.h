#pragma once
// The intro row of the profile editor: a grey label, a text view beside it
// and an invisible button over the whole text that opens the editor. Subviews are
// made on first use, their frames fixed from the cell's size at that moment.

#include <memory>

#include "platform/ui/UITableViewCell.h"

class UIButton;
class UILabel;
class UITextView;

class TableViewCellWithTextView : public UITableViewCell {
 public:
  using UITableViewCell::UITableViewCell;
  static constexpr const char* kReuseIdentifier = "textViewCell";
  static constexpr CGFloat kTextViewTop = 5;
  static constexpr CGFloat kTextViewHeight = 80;

  static std::shared_ptr<TableViewCellWithTextView> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                                  const std::string& reuseIdentifier);

  std::shared_ptr<UITextView> textView();
  std::shared_ptr<UILabel> staticLabel();
  std::shared_ptr<UIButton> btn();

 private:
  std::shared_ptr<UITextView> textView_;
  std::shared_ptr<UILabel> staticLabel_;
  std::shared_ptr<UIButton> btn_;
};
