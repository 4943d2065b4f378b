#pragma once
// A table row's view: a content view that holds what the row shows, the
// style's built-in labels and image view (made on first use), an accessory,
// background views, and the selected and highlighted states the table sets.
// A new cell is 320 x 44; the table gives it the row's frame. A finger on the
// cell highlights it and, lifted inside, selects the row through the table.
// A left swipe on a row that can be deleted gives the cell a delete button at
// its right end, with the content slid left by the button's width (the table
// shows and hides it).

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/UITableViewTypes.h"
#include "platform/ui/UIView.h"

class UIButton;
class UILabel;
class UIImageView;
class UITableView;

class UITableViewCell : public UIView {
 public:
  static std::shared_ptr<UITableViewCell> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                        const std::string& reuseIdentifier);
  explicit UITableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                           std::string reuseIdentifier = {});

  UITableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // Set by the layout-file loader (a file's cell names its identifier).
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

  std::shared_ptr<UIView> contentView();
  std::shared_ptr<UILabel> textLabel();
  // None for the default style.
  std::shared_ptr<UILabel> detailTextLabel();
  std::shared_ptr<UIImageView> imageView();

  UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(UITableViewCellAccessoryType type);
  std::shared_ptr<UIView> accessoryView() const { return accessoryView_; }
  void setAccessoryView(const std::shared_ptr<UIView>& view);
  UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(UITableViewCellSelectionStyle s) { selectionStyle_ = s; }
  std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
  void setBackgroundView(const std::shared_ptr<UIView>& view);
  std::shared_ptr<UIView> selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(const std::shared_ptr<UIView>& view);
  UIEdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(UIEdgeInsets i) { separatorInset_ = i; }
  UIEdgeInsets layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(UIEdgeInsets i) { layoutMargins_ = i; }
  bool preservesSuperviewLayoutMargins() const { return preservesMargins_; }
  void setPreservesSuperviewLayoutMargins(bool on) { preservesMargins_ = on; }

  bool isSelected() const { return selected_; }
  void setSelected(bool on) { setSelected_animated(on, false); }
  virtual void setSelected_animated(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool on) { setHighlighted_animated(on, false); }
  virtual void setHighlighted_animated(bool highlighted, bool animated);
  bool isEditing() const { return editing_; }
  virtual void setEditing_animated(bool editing, bool animated);

  // The delete button a left swipe shows, or none. The table shows it with
  // its title and what a tap on it does, and hides it.
  std::shared_ptr<UIButton> deleteConfirmationButton() const { return deleteButton_; }
  void showDeleteConfirmation(const std::string& title, std::function<void()> onTap);
  void hideDeleteConfirmation();

  // Runs when the table hands the cell out again (dequeue), before the data
  // source fills it.
  virtual void prepareForReuse() {}

  // The table the cell is a row of.
  std::shared_ptr<UITableView> tableView() const;

  void layoutSubviews() override;
  void touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void touchesCancelled_withEvent(const UITouchSet& touches, UIEvent* event) override;
  void describeForDump(DumpLine& line) const override;

 private:
  CGFloat accessoryWidth() const;
  void layoutBuiltInViews(CGSize content);
  void showSelectionBackground();

  UITableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UILabel> textLabel_;
  std::shared_ptr<UILabel> detailTextLabel_;
  std::shared_ptr<UIImageView> imageView_;
  UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryType::None;
  std::shared_ptr<UIView> accessoryView_;
  UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyle::Default;
  std::shared_ptr<UIView> backgroundView_;
  std::shared_ptr<UIView> selectedBackgroundView_;
  std::shared_ptr<UIButton> deleteButton_;
  UIEdgeInsets separatorInset_{0, 15, 0, 0};
  UIEdgeInsets layoutMargins_{8, 8, 8, 8};
  bool preservesMargins_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool editing_ = false;
  bool touchMoved_ = false;
};
