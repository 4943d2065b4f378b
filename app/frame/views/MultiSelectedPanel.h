#pragma once
// The picker's bottom strip, from the layout file "MultiSelectedPanel": the
// pictures of the people chosen so far in a table turned on its side (so
// that it runs horizontally), and the confirm button "确认(N)", enabled once
// someone is chosen. The strip shows the very list its owner edits; the
// owner tells it where an entry was added or removed.

#include <memory>

#include "app/frame/views/MultiSelectItem.h"
#include "app/frame/views/MultiSelectedPanelDelegate.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIView.h"

class UIButton;
class UIControl;
class UIImageView;
class UITableView;

class MultiSelectedPanel : public UIView, public UITableViewDataSource, public UITableViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "MultiSelectedPanelTableViewCell";
  static constexpr NSInteger kPictureTag = 999;
  static constexpr CGFloat kRowHeight = 40;

  // The file's last object; a bare panel (logged) when the file cannot be read.
  static std::shared_ptr<MultiSelectedPanel> instanceFromNib();
  static void registerLayoutClass();

  std::shared_ptr<UIImageView> bkgImageView() const { return bkgImageView_.lock(); }
  void setBkgImageView(const std::shared_ptr<UIImageView>& view) { bkgImageView_ = view; }
  std::shared_ptr<UIButton> confirmBtn() const { return confirmBtn_.lock(); }
  void setConfirmBtn(const std::shared_ptr<UIButton>& view) { confirmBtn_ = view; }
  std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
  void setTableView(const std::shared_ptr<UITableView>& view) { tableView_ = view; }
  std::shared_ptr<MultiSelectedPanelDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<MultiSelectedPanelDelegate>& delegate) { delegate_ = delegate; }

  const std::shared_ptr<MultiSelectItemList>& selectedItems() const { return selectedItems_; }
  // Keeps the list (shared with the owner), reloads, updates the button.
  void setSelectedItems(const std::shared_ptr<MultiSelectItemList>& items);

  void setUp();
  void updateConfirmButton();
  void didAddSelectedIndex(NSUInteger index);
  void didDeleteSelectedIndex(NSUInteger index);
  void confirmBtnPressed(UIControl& sender);

  void awakeFromNib() override;

  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                                                   const NSIndexPath& indexPath) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

 private:
  std::size_t count() const { return selectedItems_ ? selectedItems_->size() : 0; }

  std::weak_ptr<UIImageView> bkgImageView_;
  std::weak_ptr<UIButton> confirmBtn_;
  std::weak_ptr<UITableView> tableView_;
  std::weak_ptr<MultiSelectedPanelDelegate> delegate_;
  std::shared_ptr<MultiSelectItemList> selectedItems_;
};
