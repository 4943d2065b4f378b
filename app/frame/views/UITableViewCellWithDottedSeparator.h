#pragma once
// The base of the list rows that may close with a dotted line: grey dashes
// of one point, five points apart, along the bottom edge. Off until the
// owner switches it on (a redraw follows every change).
//
//   cell->setDottedSeparator(indexPath.row + 1 < rows);

#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class UITableViewCellWithDottedSeparator : public UITableViewCell {
 public:
  static std::shared_ptr<UITableViewCellWithDottedSeparator> initWithStyle_reuseIdentifier(
      UITableViewCellStyle style, const std::string& reuseIdentifier);
  // Also the layout files' maker.
  explicit UITableViewCellWithDottedSeparator(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                              std::string reuseIdentifier = {})
      : UITableViewCell(style, std::move(reuseIdentifier)) {}

  bool isDottedSeparator() const { return isDottedSeparator_; }
  void setDottedSeparator(bool on);

  void awakeFromNib() override;
  // The line at the bottom of the drawn rectangle, when switched on.
  void drawRect(const CGRect& rect) override;

  // For layout files of subclasses.
  static void registerLayoutClass();

 private:
  bool isDottedSeparator_ = false;
};
