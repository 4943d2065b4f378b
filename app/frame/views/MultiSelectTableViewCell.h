#pragma once
// A row of the picker's main list, from the layout file
// "MultiSelectTableViewCell": the person's picture, name and a check image
// that shows the selection state.

#include <memory>

#include "platform/ui/UITableViewCell.h"

class UIImageView;
class UILabel;

class MultiSelectTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "MultiSelectTableViewCell";
  enum SelectState : NSUInteger { NotSelected = 0, Selected = 1, NotSelectable = 2 };

  // The file's last object; a bare cell (logged) when the file cannot be read.
  static std::shared_ptr<MultiSelectTableViewCell> instanceFromNib();
  static void registerLayoutClass();

  MultiSelectTableViewCell() : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier) {}

  std::shared_ptr<UIImageView> cellImageView() const { return cellImageView_.lock(); }
  void setCellImageView(const std::shared_ptr<UIImageView>& view) { cellImageView_ = view; }
  std::shared_ptr<UILabel> label() const { return label_.lock(); }
  void setLabel(const std::shared_ptr<UILabel>& view) { label_ = view; }
  std::shared_ptr<UIImageView> selectImageView() const { return selectImageView_.lock(); }
  void setSelectImageView(const std::shared_ptr<UIImageView>& view) { selectImageView_ = view; }

  NSUInteger selectState() const { return selectState_; }
  // 0 "CellNotSelected", 1 "CellBlueSelected", 2 "CellGraySelected"; any
  // other value is kept and the image stays.
  void setSelectState(NSUInteger state);

  // State 0, no picture, a one-blank name.
  void reset();
  void awakeFromNib() override;
  void prepareForReuse() override;

 private:
  std::weak_ptr<UIImageView> cellImageView_;
  std::weak_ptr<UILabel> label_;
  std::weak_ptr<UIImageView> selectImageView_;
  NSUInteger selectState_ = NotSelected;
};
