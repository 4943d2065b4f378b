#pragma once
// A row of the profile editor with a grey label and a text field, and an
// invisible button lying over the field (the nickname row opens the editor
// rather than the keyboard). Subviews are made on first use, their frames
// fixed from the cell's size at that moment.

#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class UIButton;
class UILabel;
class UITextField;

class TableViewCellWithTextField : public UITableViewCell {
 public:
  using UITableViewCell::UITableViewCell;
  static constexpr const char* kReuseIdentifier = "textFieldCell";

  static std::shared_ptr<TableViewCellWithTextField> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                                   const std::string& reuseIdentifier);

  std::shared_ptr<UITextField> textField();
  std::shared_ptr<UILabel> staticLabel();
  std::shared_ptr<UIButton> btn();

 private:
  std::shared_ptr<UITextField> textField_;
  std::shared_ptr<UILabel> staticLabel_;
  std::shared_ptr<UIButton> btn_;
};
