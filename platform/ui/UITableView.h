#pragma once
// A table: sections of rows laid out from the heights its delegate gives, with
// a visible window computed from the content offset. Only rows that enter the
// window are asked of the data source (and announced with will-display); rows
// that leave it give their cells back to a reuse queue per identifier, from
// which dequeue hands them out again after prepareForReuse.
//
// Updates are checked as the platform checks them: after inserts and deletes
// the data source's counts must equal the counts before plus the inserts minus
// the deletes. A violation is reported as an internal-inconsistency fault (see
// UIFaults.h) and the table reloads in full instead of ending the app.
//
// Section headers and footers: a grouped table uses its default heights when
// the delegate does not answer or answers 0 (so 0.1 means "none"); a plain
// table shows a header only when it has a view or a title, and pins it to the
// top of the window while its section scrolls under it.
//
// Swipe-to-delete, as on the phone, for a data source that commits edits
// (UITableViewEditingDataSource.h): a finger sliding left across a row that
// can be edited with the delete style shows the row's delete button ("删除",
// or the delegate's title) at the row's right end; a tap on it commits the
// delete through the data source. While it shows, a touch anywhere else in
// the table only hides it, and a scroll, a reload or an update hides it too.
//
// Like the phone's, a table bounces up and down even when all its rows fit
// (alwaysBounceVertical starts YES): a finger's stroke on a short list moves
// it and springs back, and its delegate hears the drag. setBounces(NO) or
// setAlwaysBounceVertical(NO) keeps a short one still.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/ListUpdate.h"
#include "platform/ui/TableGeometry.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UITableViewEditingDataSource.h"
#include "platform/ui/UITableViewHeaderFooterView.h"

class SwipeToDeleteRecognizer;
class UINib;

class UITableView : public UIScrollView {
 public:
  using CellFactory = std::function<std::shared_ptr<UITableViewCell>(UITableViewCellStyle, const std::string&)>;
  using HeaderFooterFactory = std::function<std::shared_ptr<UITableViewHeaderFooterView>(const std::string&)>;

  static std::shared_ptr<UITableView> initWithFrame_style(const CGRect& frame, UITableViewStyle style);
  explicit UITableView(const CGRect& frame = CGRectZero, UITableViewStyle style = UITableViewStyle::Plain);

  UITableViewStyle style() const { return style_; }
  // For the layout-file loader, before the table first loads.
  void setStyle(UITableViewStyle style);

  // A new data source or delegate makes the table load again at its next layout pass.
  std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource);
  std::shared_ptr<UITableViewDelegate> delegate() const { return tableDelegate_.lock(); }
  void setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate);

  // ---- Metrics
  CGFloat rowHeight() const { return rowHeight_; }
  void setRowHeight(CGFloat h) { rowHeight_ = h; }
  CGFloat sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(CGFloat h) { sectionHeaderHeight_ = h; }
  CGFloat sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(CGFloat h) { sectionFooterHeight_ = h; }
  std::shared_ptr<UIView> tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(const std::shared_ptr<UIView>& view);
  std::shared_ptr<UIView> tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(const std::shared_ptr<UIView>& view);

  // ---- Appearance (recorded)
  UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(UITableViewCellSeparatorStyle s) { separatorStyle_ = s; }
  std::optional<UIColor> separatorColor() const { return separatorColor_; }
  void setSeparatorColor(std::optional<UIColor> c) { separatorColor_ = c; }
  UIEdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(UIEdgeInsets i) { separatorInset_ = i; }
  UIEdgeInsets layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(UIEdgeInsets i) { layoutMargins_ = i; }
  std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
  void setBackgroundView(const std::shared_ptr<UIView>& view) { backgroundView_ = view; }
  std::optional<UIColor> sectionIndexColor() const { return sectionIndexColor_; }
  void setSectionIndexColor(std::optional<UIColor> c) { sectionIndexColor_ = c; }
  std::optional<UIColor> sectionIndexBackgroundColor() const { return sectionIndexBackground_; }
  void setSectionIndexBackgroundColor(std::optional<UIColor> c) { sectionIndexBackground_ = c; }

  // ---- Cells and reuse
  void registerClass_forCellReuseIdentifier(CellFactory factory, const std::string& identifier);
  // A class with its own static initWithStyle_reuseIdentifier.
  template <typename Cell>
  void registerClass_forCellReuseIdentifier(const std::string& identifier);
  // The file's last top-level object must be a cell.
  void registerNib_forCellReuseIdentifier(const std::shared_ptr<UINib>& nib, const std::string& identifier);
  void registerClass_forHeaderFooterViewReuseIdentifier(HeaderFooterFactory factory, const std::string& identifier);
  void registerNib_forHeaderFooterViewReuseIdentifier(const std::shared_ptr<UINib>& nib, const std::string& identifier);
  // A queued cell (after prepareForReuse), else a new one when the identifier
  // is registered, else none.
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  // Always a cell: an unregistered identifier is a fault (and a plain cell).
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier_forIndexPath(const std::string& identifier,
                                                                                  const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(
      const std::string& identifier);

  // ---- Data
  // Asks the data source for the counts and the delegate for the heights at
  // once; cells come at the next layout pass. Clears the selection.
  void reloadData();
  NSInteger numberOfSections();
  NSInteger numberOfRowsInSection(NSInteger section);
  void reloadRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation a);
  void reloadSections_withRowAnimation(const NSIndexSet& sections, UITableViewRowAnimation a);
  void insertRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation a);
  void deleteRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation a);
  void insertSections_withRowAnimation(const NSIndexSet& sections, UITableViewRowAnimation a);
  void deleteSections_withRowAnimation(const NSIndexSet& sections, UITableViewRowAnimation a);
  // Changes between begin and end form one batch, checked at the outermost end.
  void beginUpdates();
  void endUpdates();

  // ---- Geometry and the visible window (these lay the table out first)
  CGRect rectForSection(NSInteger section);
  CGRect rectForRowAtIndexPath(const NSIndexPath& path);
  CGRect rectForHeaderInSection(NSInteger section);
  CGRect rectForFooterInSection(NSInteger section);
  std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);
  std::optional<NSIndexPath> indexPathForCell(const UITableViewCell& cell) const;
  std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
  std::vector<NSIndexPath> indexPathsForVisibleRows();
  // The cell showing the row, none when the row is not in the window.
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& path);
  std::shared_ptr<UIView> headerViewForSection(NSInteger section);
  std::shared_ptr<UIView> footerViewForSection(NSInteger section);
  // An invalid row is a fault.
  void scrollToRowAtIndexPath_atScrollPosition_animated(const NSIndexPath& path, UITableViewScrollPosition position,
                                                        bool animated);

  // ---- Selection
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool on) { allowsSelection_ = on; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
  std::optional<NSIndexPath> indexPathForSelectedRow() const;
  std::vector<NSIndexPath> indexPathsForSelectedRows() const;
  // By code: no delegate callbacks.
  void selectRowAtIndexPath_animated_scrollPosition(const NSIndexPath& path, bool animated,
                                                    UITableViewScrollPosition position);
  void deselectRowAtIndexPath_animated(const NSIndexPath& path, bool animated);

  // ---- Editing
  bool isEditing() const { return editing_; }
  void setEditing(bool on) { setEditing_animated(on, false); }
  void setEditing_animated(bool editing, bool animated);

  // ---- Swipe-to-delete
  // The row whose delete button shows, if any.
  std::optional<NSIndexPath> indexPathForDeleteConfirmation() const { return deleteConfirmation_; }
  void hideDeleteConfirmation();
  // Used by the table's swipe recogniser: the row at `point` (in the table's
  // coordinates) when a left swipe there may delete it; showing its button;
  // whether a touched view is (inside) the button showing.
  std::optional<NSIndexPath> deletableRowAtPoint(CGPoint point);
  void showDeleteConfirmationForRowAtIndexPath(const NSIndexPath& path);
  bool isDeleteConfirmationButton(const std::shared_ptr<UIView>& view) const;

  // ---- Section index (asked at each reload)
  const std::vector<std::string>& sectionIndexTitles();

  // ---- Drivers (tests and the device shell)
  // A finger on the row: scrolls it into view when needed, then taps it.
  bool tapRowAtIndexPath(const NSIndexPath& path);
  // A finger sliding left across the row (scrolled into view when needed),
  // through the window as a person's: a row that can be deleted then shows
  // its delete button, which a finger taps to delete. NO when the row is not
  // on screen in a window.
  bool swipeLeftOnRowAtIndexPath(const NSIndexPath& path);
  // A finger on the side index.
  bool tapSectionIndexTitleAtIndex(NSInteger index);

  // ---- Used by cells
  void cellTouchBegan(UITableViewCell& cell);
  void cellTouchEnded(UITableViewCell& cell, bool selectRow);

  void layoutSubviews() override;
  void describeForDump(DumpLine& line) const override;

 protected:
  void contentOffsetDidChange() override;

 private:
  struct Registration {
    CellFactory cellFactory;
    std::shared_ptr<UINib> nib;
  };
  struct HeaderRegistration {
    HeaderFooterFactory factory;
    std::shared_ptr<UINib> nib;
  };
  struct Supplementary {
    std::shared_ptr<UIView> view;
    bool header = true;
  };

  void loadIfNeeded();
  void rebuildGeometry(const std::vector<NSInteger>& counts);
  std::vector<NSInteger> askCounts();
  CGFloat headerHeight(NSInteger section);
  CGFloat footerHeight(NSInteger section);
  void layoutTableViews();
  void layoutCells(CGFloat top, CGFloat bottom);
  void layoutSectionViews(CGFloat top, CGFloat bottom);
  std::shared_ptr<UIView> makeSectionView(NSInteger section, bool header);
  void recycle(const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath& path);
  void dropAllViews();
  void recordUpdate(const std::function<void(ListUpdate&)>& change);
  void applyUpdate(const ListUpdate& update);
  bool isValid(const NSIndexPath& path) const { return geometry_.contains(path); }
  void select(const NSIndexPath& path, bool notify);
  void deselect(const NSIndexPath& path, bool notify);
  void layoutNow();
  std::shared_ptr<UITableViewCell> makeCell(const std::string& identifier);
  // The swipe recogniser is on the table while its data source commits edits.
  void updateSwipeToDelete();
  void commitDeleteConfirmation();

  UITableViewStyle style_;
  std::weak_ptr<UITableViewDataSource> dataSource_;
  std::weak_ptr<UITableViewDelegate> tableDelegate_;
  CGFloat rowHeight_ = 44;
  CGFloat sectionHeaderHeight_;
  CGFloat sectionFooterHeight_;
  std::shared_ptr<UIView> tableHeaderView_;
  std::shared_ptr<UIView> tableFooterView_;
  UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyle::SingleLine;
  std::optional<UIColor> separatorColor_;
  UIEdgeInsets separatorInset_{0, 15, 0, 0};
  UIEdgeInsets layoutMargins_{8, 8, 8, 8};
  std::shared_ptr<UIView> backgroundView_;
  std::optional<UIColor> sectionIndexColor_;
  std::optional<UIColor> sectionIndexBackground_;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;
  bool editing_ = false;

  bool loaded_ = false;
  bool inLayout_ = false;
  // Counts reloads and updates, so a layout pass notices one made by a callback.
  unsigned generation_ = 0;
  TableGeometry geometry_;
  std::vector<std::string> indexTitles_;
  std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visible_;
  std::map<std::pair<NSInteger, bool>, std::shared_ptr<UIView>> sectionViews_;
  std::unordered_map<std::string, Registration> registrations_;
  std::unordered_map<std::string, HeaderRegistration> headerRegistrations_;
  std::unordered_map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> reuseQueue_;
  std::unordered_map<std::string, std::vector<std::shared_ptr<UITableViewHeaderFooterView>>> headerQueue_;
  std::set<NSIndexPath> selected_;
  std::optional<NSIndexPath> highlighted_;
  int updateDepth_ = 0;
  ListUpdate pending_;
  std::shared_ptr<SwipeToDeleteRecognizer> swipeToDelete_;
  // The row whose delete button shows, and its cell.
  std::optional<NSIndexPath> deleteConfirmation_;
  std::weak_ptr<UITableViewCell> deleteConfirmationCell_;
};

template <typename Cell>
void UITableView::registerClass_forCellReuseIdentifier(const std::string& identifier) {
  static_assert(
      std::is_same_v<decltype(Cell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, identifier)),
                     std::shared_ptr<Cell>>,
      "the cell class must declare its own static initWithStyle_reuseIdentifier");
  registerClass_forCellReuseIdentifier(
      [](UITableViewCellStyle style, const std::string& id) { return Cell::initWithStyle_reuseIdentifier(style, id); },
      identifier);
}
