#pragma once
// A row of the picker's search results, from the layout file
// "MultiSelectSearchResultTableViewCell": the person's picture and name, and
// a tip shown for people already chosen or not choosable.

#include <memory>

#include "platform/ui/UITableViewCell.h"

class UIImageView;
class UILabel;

class MultiSelectSearchResultTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "MultiSelectSearchResultTableViewCell";

  // The file's last object; a bare cell (logged) when the file cannot be read.
  static std::shared_ptr<MultiSelectSearchResultTableViewCell> instanceFromNib();
  static void registerLayoutClass();

  MultiSelectSearchResultTableViewCell() : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier) {}

  std::shared_ptr<UIImageView> cellImageView() const { return cellImageView_.lock(); }
  void setCellImageView(const std::shared_ptr<UIImageView>& view) { cellImageView_ = view; }
  std::shared_ptr<UILabel> contentLabel() const { return contentLabel_.lock(); }
  void setContentLabel(const std::shared_ptr<UILabel>& view) { contentLabel_ = view; }
  std::shared_ptr<UILabel> addedTipsLabel() const { return addedTipsLabel_.lock(); }
  void setAddedTipsLabel(const std::shared_ptr<UILabel>& view) { addedTipsLabel_ = view; }

  // Black name of one blank, no picture, the tip hidden.
  void reset();
  void awakeFromNib() override;
  void prepareForReuse() override;

 private:
  std::weak_ptr<UIImageView> cellImageView_;
  std::weak_ptr<UILabel> contentLabel_;
  std::weak_ptr<UILabel> addedTipsLabel_;
};
