#pragma once
// A collection view: its layout places the items and supplementary views;
// the view realises those whose attributes meet the visible rect, asking the
// data source only for items that enter it (announced with will-display) and
// reusing the views of items that leave. Each layout pass asks the layout for
// the attributes in the visible rect first, so a layout that touches the
// visible cells during the pass sees the cells of the previous pass. Cells
// stack by z-index. A drag comes to rest where the layout's target offset
// says. Updates are checked like a table's (see UITableView.h).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/ListUpdate.h"
#include "platform/ui/UICollectionReusableView.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegate.h"
#include "platform/ui/UICollectionViewLayout.h"
#include "platform/ui/UIScrollView.h"

class UINib;

enum UICollectionViewScrollPosition : std::uint32_t {
  UICollectionViewScrollPositionNone = 0,
  UICollectionViewScrollPositionTop = 1u << 0,
  UICollectionViewScrollPositionCenteredVertically = 1u << 1,
  UICollectionViewScrollPositionBottom = 1u << 2,
  UICollectionViewScrollPositionLeft = 1u << 3,
  UICollectionViewScrollPositionCenteredHorizontally = 1u << 4,
  UICollectionViewScrollPositionRight = 1u << 5,
};

class UICollectionView : public UIScrollView {
 public:
  using CellFactory = std::function<std::shared_ptr<UICollectionViewCell>(const CGRect&)>;
  using ViewFactory = std::function<std::shared_ptr<UICollectionReusableView>(const CGRect&)>;

  static std::shared_ptr<UICollectionView> initWithFrame_collectionViewLayout(
      const CGRect& frame, const std::shared_ptr<UICollectionViewLayout>& layout);
  // Attaches the layout to the view; use the factory or call attachLayout().
  UICollectionView(const CGRect& frame, std::shared_ptr<UICollectionViewLayout> layout);
  // The layout-file path: a flow layout.
  UICollectionView();

  const std::shared_ptr<UICollectionViewLayout>& collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(const std::shared_ptr<UICollectionViewLayout>& layout);
  void setCollectionViewLayout_animated(const std::shared_ptr<UICollectionViewLayout>& layout, bool) {
    setCollectionViewLayout(layout);
  }
  void attachLayout();

  std::shared_ptr<UICollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  // A new data source makes the view load again at its next layout pass.
  void setDataSource(const std::shared_ptr<UICollectionViewDataSource>& dataSource);
  std::shared_ptr<UICollectionViewDelegate> delegate() const { return collectionDelegate_.lock(); }
  void setDelegate(const std::shared_ptr<UICollectionViewDelegate>& delegate);
  std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
  void setBackgroundView(const std::shared_ptr<UIView>& view) { backgroundView_ = view; }

  // ---- Reuse
  void registerClass_forCellWithReuseIdentifier(CellFactory factory, const std::string& identifier);
  // A class with its own static initWithFrame.
  template <typename Cell>
  void registerClass_forCellWithReuseIdentifier(const std::string& identifier);
  void registerNib_forCellWithReuseIdentifier(const std::shared_ptr<UINib>& nib, const std::string& identifier);
  void registerClass_forSupplementaryViewOfKind_withReuseIdentifier(ViewFactory factory, const std::string& kind,
                                                                    const std::string& identifier);
  void registerNib_forSupplementaryViewOfKind_withReuseIdentifier(const std::shared_ptr<UINib>& nib,
                                                                  const std::string& kind,
                                                                  const std::string& identifier);
  // A queued cell (after prepareForReuse) or a new one; an unregistered
  // identifier is a fault (and a plain cell).
  std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier_forIndexPath(
      const std::string& identifier, const NSIndexPath& path);
  std::shared_ptr<UICollectionReusableView> dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(
      const std::string& kind, const std::string& identifier, const NSIndexPath& path);

  // ---- Data (counts are asked at once, views at the next layout pass)
  void reloadData();
  NSInteger numberOfSections();
  NSInteger numberOfItemsInSection(NSInteger section);
  void reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& paths);
  void reloadSections(const NSIndexSet& sections);
  void insertItemsAtIndexPaths(const std::vector<NSIndexPath>& paths);
  void deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& paths);
  void insertSections(const NSIndexSet& sections);
  void deleteSections(const NSIndexSet& sections);
  // The changes made in `updates` form one batch; the completion runs on the
  // next run-loop turn.
  void performBatchUpdates_completion(const std::function<void()>& updates, std::function<void(bool)> completion);
  // Prepares the layout again at the next pass.
  void invalidateLayout();

  // ---- The visible rect (these lay the view out first)
  std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells();
  std::vector<NSIndexPath> indexPathsForVisibleItems();
  // The visible cell of the item now, without laying out: a layout may call
  // it during the pass.
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const NSIndexPath& path) const;
  std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCell& cell) const;
  std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint point);
  std::shared_ptr<UICollectionReusableView> supplementaryViewForElementKind_atIndexPath(const std::string& kind,
                                                                                       const NSIndexPath& path) const;
  UICollectionViewLayout::Attributes layoutAttributesForItemAtIndexPath(const NSIndexPath& path);
  // An invalid item is a fault.
  void scrollToItemAtIndexPath_atScrollPosition_animated(const NSIndexPath& path, std::uint32_t position,
                                                         bool animated);

  // ---- Selection
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool on) { allowsSelection_ = on; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
  std::vector<NSIndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
  // By code: no delegate callbacks.
  void selectItemAtIndexPath_animated_scrollPosition(const NSIndexPath& path, bool animated, std::uint32_t position);
  void deselectItemAtIndexPath_animated(const NSIndexPath& path, bool animated);

  // ---- Drivers: a finger on the item (scrolled into view when needed).
  bool tapItemAtIndexPath(const NSIndexPath& path);

  // ---- Used by cells
  void cellTouchBegan(UICollectionViewCell& cell);
  void cellTouchEnded(UICollectionViewCell& cell, bool selectItem);

  void layoutSubviews() override;

 protected:
  CGPoint restingOffsetForRelease(CGPoint offset, CGPoint velocity) override;
  void contentOffsetDidChange() override { setNeedsLayout(); }

 private:
  struct Registration {
    CellFactory cellFactory;
    ViewFactory viewFactory;
    std::shared_ptr<UINib> nib;
  };
  using SupplementaryKey = std::pair<std::string, NSIndexPath>;

  void loadIfNeeded();
  std::vector<NSInteger> askCounts();
  void prepareIfNeeded();
  void layoutNow();
  void apply(UICollectionReusableView& view, const UICollectionViewLayoutAttributes& attributes);
  void realise(const std::vector<UICollectionViewLayout::Attributes>& attributes);
  void stackByZIndex(const std::map<const UIView*, NSInteger>& zIndex);
  void recycle(const std::shared_ptr<UICollectionViewCell>& cell, const NSIndexPath& path);
  void recycle(const std::shared_ptr<UICollectionReusableView>& view, const std::string& kind);
  void dropAllViews();
  void recordUpdate(const std::function<void(ListUpdate&)>& change);
  void applyUpdate(const ListUpdate& update);
  bool isValid(const NSIndexPath& path) const;
  std::shared_ptr<UICollectionReusableView> make(const std::string& key, const NSIndexPath& path);
  void select(const NSIndexPath& path, bool notify);
  void deselect(const NSIndexPath& path, bool notify);

  std::shared_ptr<UICollectionViewLayout> layout_;
  std::weak_ptr<UICollectionViewDataSource> dataSource_;
  std::weak_ptr<UICollectionViewDelegate> collectionDelegate_;
  std::shared_ptr<UIView> backgroundView_;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;

  bool loaded_ = false;
  bool layoutValid_ = false;
  bool inLayout_ = false;
  unsigned generation_ = 0;
  CGRect preparedBounds_;
  std::vector<NSInteger> counts_;
  std::map<NSIndexPath, std::shared_ptr<UICollectionViewCell>> visible_;
  std::map<SupplementaryKey, std::shared_ptr<UICollectionReusableView>> supplementary_;
  // Keyed by identifier for cells, by kind + "/" + identifier for supplementary views.
  std::unordered_map<std::string, Registration> registrations_;
  std::unordered_map<std::string, std::vector<std::shared_ptr<UICollectionReusableView>>> reuseQueue_;
  std::set<NSIndexPath> selected_;
  std::optional<NSIndexPath> highlighted_;
  int updateDepth_ = 0;
  ListUpdate pending_;
};

template <typename Cell>
void UICollectionView::registerClass_forCellWithReuseIdentifier(const std::string& identifier) {
  static_assert(std::is_same_v<decltype(Cell::initWithFrame(CGRectZero)), std::shared_ptr<Cell>>,
                "the cell class must declare its own static initWithFrame");
  registerClass_forCellWithReuseIdentifier([](const CGRect& frame) { return Cell::initWithFrame(frame); },
                                           identifier);
}
