/*
 * Manages a scrolling view whose layout object supplies frames and whose data source supplies
 * counts and views. Counts are read lazily into counts_ on first use (tracked by loaded_).
 * layoutSubviews prepares the layout when it is invalid or when a bounds change asks for it, then
 * realise turns the attributes inside the visible rect into views, putting those that left into
 * per-key reuse queues. A generation counter, bumped by reloads and updates, lets a layout pass
 * stop when a data source or delegate callback changes the data mid-pass. Selection and highlight
 * are kept by index path and remapped or dropped on updates; batched changes collect in pending_
 * until the outermost batch ends.
 */
#include "platform/ui/UICollectionView.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UINib.h"

namespace {

// Upper bound on queued views per reuse key; a recycled view beyond 32 is not queued, so the queue
// never holds it.
constexpr std::size_t kReuseQueueLimit = 32;

// Sets the referenced flag for its scope and clears it on every exit, including early returns and
// exceptions, so inLayout_ cannot stay stuck at true.
class LayoutGuard {
 public:
  explicit LayoutGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~LayoutGuard() { flag_ = false; }
  LayoutGuard(const LayoutGuard&) = delete;
  LayoutGuard& operator=(const LayoutGuard&) = delete;

 private:
  bool& flag_;
};

// A view with positive width and height meets the rect when the two overlap. A zero-size element
// counts only if its origin lies inside, with min edges inclusive and max edges exclusive: against
// (0,0,320,480), an origin of (0,0) meets it, (320,10) does not.
bool meets(const CGRect& element, const CGRect& rect) {
  if (element.size.width > 0 && element.size.height > 0) return CGRectIntersectsRect(element, rect);
  return element.origin.x >= CGRectGetMinX(rect) && element.origin.x < CGRectGetMaxX(rect) &&
         element.origin.y >= CGRectGetMinY(rect) && element.origin.y < CGRectGetMaxY(rect);
}

// Builds the registration and queue key for supplementary views, e.g. kind "header" with
// identifier "h1" gives "header/h1"; cells use their bare identifier.
std::string supplementaryKey(const std::string& kind, const std::string& identifier) { return kind + "/" + identifier; }

}  // namespace

std::shared_ptr<UICollectionView> UICollectionView::initWithFrame_collectionViewLayout(
    const CGRect& frame, const std::shared_ptr<UICollectionViewLayout>& layout) {
  // attachLayout runs after construction because shared_from_this is not usable inside the
  // constructor.
  auto view = std::make_shared<UICollectionView>(frame, layout);
  view->attachLayout();
  return view;
}

// A null layout falls back to a new flow layout, so layout_ is never null after construction.
UICollectionView::UICollectionView(const CGRect& frame, std::shared_ptr<UICollectionViewLayout> layout)
    : UIScrollView(frame), layout_(layout ? std::move(layout) : UICollectionViewFlowLayout::init()) {}

UICollectionView::UICollectionView() : UICollectionView(CGRectZero, nullptr) {}

void UICollectionView::attachLayout() {
  // Only re-points the layout when it refers to some other view or none, so repeated calls from
  // prepareIfNeeded are cheap.
  if (layout_ && layout_->collectionView().get() != this)
    layout_->setCollectionView(std::static_pointer_cast<UICollectionView>(shared_from_this()));
}

void UICollectionView::setCollectionViewLayout(const std::shared_ptr<UICollectionViewLayout>& layout) {
  // A null layout or the current one is ignored. The old layout is detached only if it still
  // points at this view, so a layout already moved to another view keeps that link.
  if (!layout || layout == layout_) return;
  if (layout_ && layout_->collectionView().get() == this) layout_->setCollectionView({});
  layout_ = layout;
  attachLayout();
  invalidateLayout();
}

void UICollectionView::setDataSource(const std::shared_ptr<UICollectionViewDataSource>& dataSource) {
  // Setting the same source again keeps the loaded counts. A different one only clears loaded_;
  // counts and visible views stay until the next load, which runs at the next layout pass or
  // query.
  if (dataSource_.lock() == dataSource) return;
  dataSource_ = dataSource;
  loaded_ = false;
  setNeedsLayout();
}

void UICollectionView::setDelegate(const std::shared_ptr<UICollectionViewDelegate>& delegate) {
  // Kept as a weak pointer both here and in the scroll view base; the layout is then invalidated
  // so it is prepared again with the new delegate in place.
  collectionDelegate_ = delegate;
  UIScrollView::setDelegate(delegate);
  invalidateLayout();
}

void UICollectionView::invalidateLayout() {
  layoutValid_ = false;
  setNeedsLayout();
}

// ---- Reuse

void UICollectionView::registerClass_forCellWithReuseIdentifier(CellFactory factory, const std::string& identifier) {
  // Assigning into the map means a later registration for the same key replaces any earlier class
  // or nib.
  registrations_[identifier] = Registration{std::move(factory), nullptr, nullptr};
}

void UICollectionView::registerNib_forCellWithReuseIdentifier(const std::shared_ptr<UINib>& nib,
                                                              const std::string& identifier) {
  registrations_[identifier] = Registration{nullptr, nullptr, nib};
}

void UICollectionView::registerClass_forSupplementaryViewOfKind_withReuseIdentifier(ViewFactory factory,
                                                                                    const std::string& kind,
                                                                                    const std::string& identifier) {
  // Registered under the composite kind/identifier key, so the same identifier may be used by
  // several kinds.
  registrations_[supplementaryKey(kind, identifier)] = Registration{nullptr, std::move(factory), nullptr};
}

void UICollectionView::registerNib_forSupplementaryViewOfKind_withReuseIdentifier(const std::shared_ptr<UINib>& nib,
                                                                                  const std::string& kind,
                                                                                  const std::string& identifier) {
  registrations_[supplementaryKey(kind, identifier)] = Registration{nullptr, nullptr, nib};
}

// Creates a fresh view for a registration key; returns null for an unknown key or a nib that
// yields no reusable view, and callers then report the fault and substitute a plain view.
std::shared_ptr<UICollectionReusableView> UICollectionView::make(const std::string& key, const NSIndexPath& path) {
  auto it = registrations_.find(key);
  if (it == registrations_.end()) return nullptr;
  const auto& r = it->second;
  // As the platform does, a new cell starts with its item's frame.
  if (r.cellFactory) {
    // Only cells get a starting frame; a supplementary factory receives CGRectZero and the dequeue
    // call applies the real attributes afterwards.
    const auto a = layout_->layoutAttributesForItemAtIndexPath(path);
    return r.cellFactory(a ? a->frame() : CGRectZero);
  }
  if (r.viewFactory) return r.viewFactory(CGRectZero);
  if (!r.nib) return nullptr;
  NSError error;
  auto view = std::dynamic_pointer_cast<UICollectionReusableView>(r.nib->instantiateLastTopLevelObject(nullptr, &error));
  // Prefers the nib's own error text and falls back to a message naming the layout file.
  if (!view)
    UIFaults::report(UIFaults::LayoutFile, error.localizedDescription.empty()
                                               ? "layout file " + r.nib->name() + " holds no collection view cell"
                                               : error.localizedDescription);
  return view;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier_forIndexPath(
    const std::string& identifier, const NSIndexPath& path) {
  std::shared_ptr<UICollectionViewCell> cell;
  // operator[] creates an empty queue on first use of an identifier. This queue is filled by the
  // cell overload of recycle, which is why the static cast below is used.
  auto& queue = reuseQueue_[identifier];
  if (!queue.empty()) {
    cell = std::static_pointer_cast<UICollectionViewCell>(queue.back());
    queue.pop_back();
    // Queued cells keep the reuse identifier they were given on creation, so only new cells set
    // it.
    cell->prepareForReuse();
  } else {
    cell = std::dynamic_pointer_cast<UICollectionViewCell>(make(identifier, path));
    if (!cell) {
      UIFaults::report(UIFaults::InternalInconsistency, "could not dequeue a view of kind UICollectionElementKindCell "
                                                        "with identifier " + identifier +
                                                            " - must register a nib or a class for the identifier");
      // The fallback cell still receives the identifier below, so once recycled it is handed out
      // again from the queue without a second fault report.
      cell = UICollectionViewCell::initWithFrame(CGRectZero);
    }
    cell->setReuseIdentifier(identifier);
  }
  // Attributes are applied on every dequeue, so a reused cell arrives at the new item's frame even
  // before realise applies them again.
  if (auto a = layout_->layoutAttributesForItemAtIndexPath(path)) apply(*cell, *a);
  return cell;
}

std::shared_ptr<UICollectionReusableView>
UICollectionView::dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(const std::string& kind,
                                                                                         const std::string& identifier,
                                                                                         const NSIndexPath& path) {
  const std::string key = supplementaryKey(kind, identifier);
  std::shared_ptr<UICollectionReusableView> view;
  auto& queue = reuseQueue_[key];
  if (!queue.empty()) {
    view = queue.back();
    queue.pop_back();
    view->prepareForReuse();
  } else {
    view = make(key, path);
    if (!view) {
      UIFaults::report(UIFaults::InternalInconsistency, "could not dequeue a view of kind " + kind +
                                                            " with identifier " + identifier +
                                                            " - must register a nib or a class for the identifier");
      view = UICollectionReusableView::initWithFrame(CGRectZero);
    }
    // Stores the bare identifier rather than the composite key; recycle rebuilds the key from the
    // kind plus this identifier.
    view->setReuseIdentifier(identifier);
  }
  if (auto a = layout_->layoutAttributesForSupplementaryViewOfKind_atIndexPath(kind, path)) apply(*view, *a);
  return view;
}

void UICollectionView::recycle(const std::shared_ptr<UICollectionViewCell>& cell, const NSIndexPath& path) {
  // Clears a leftover highlight before the cell can be handed out again.
  if (cell->isHighlighted()) cell->setHighlighted(false);
  cell->removeFromSuperview();
  // Cells with an empty identifier, such as ones the data source built without dequeuing, are
  // removed but never queued. The end-of-display callback fires either way.
  if (!cell->reuseIdentifier().empty()) {
    auto& queue = reuseQueue_[cell->reuseIdentifier()];
    if (queue.size() < kReuseQueueLimit) queue.push_back(cell);
  }
  if (auto d = delegate()) d->collectionView_didEndDisplayingCell_forItemAtIndexPath(*this, cell, path);
}

void UICollectionView::recycle(const std::shared_ptr<UICollectionReusableView>& view, const std::string& kind) {
  view->removeFromSuperview();
  // Supplementary views get no end-of-display delegate callback, unlike cells.
  if (view->reuseIdentifier().empty()) return;
  auto& queue = reuseQueue_[supplementaryKey(kind, view->reuseIdentifier())];
  if (queue.size() < kReuseQueueLimit) queue.push_back(view);
}

void UICollectionView::dropAllViews() {
  // Both maps are emptied before any callback runs, so a delegate asking cellForItemAtIndexPath
  // during didEndDisplaying sees no visible cells. The clear calls make the moved-from maps
  // definitely empty.
  auto cells = std::move(visible_);
  visible_.clear();
  for (const auto& [path, cell] : cells) recycle(cell, path);
  auto views = std::move(supplementary_);
  supplementary_.clear();
  for (const auto& [key, view] : views) recycle(view, key.first);
}

// ---- Data

std::vector<NSInteger> UICollectionView::askCounts() {
  std::vector<NSInteger> counts;
  auto ds = dataSource();
  if (!ds) return counts;
  // A missing section count means one section; negative counts are clamped, so -3 sections gives
  // none and a section reporting -2 items has 0. With no data source there are zero sections.
  const NSInteger sections = std::max<NSInteger>(ds->numberOfSectionsInCollectionView(*this).value_or(1), 0);
  for (NSInteger s = 0; s < sections; ++s)
    counts.push_back(std::max<NSInteger>(ds->collectionView_numberOfItemsInSection(*this, s), 0));
  return counts;
}

void UICollectionView::reloadData() {
  // Holds this view alive while data source and delegate callbacks run.
  auto keep = shared_from_this();
  // loaded_ is set before asking counts, so a data source that calls numberOfItemsInSection during
  // askCounts gets the old counts_ rather than recursing into reloadData.
  loaded_ = true;
  // Bumping the generation makes any realise pass still running in an outer call stop and schedule
  // a new pass.
  ++generation_;
  dropAllViews();
  selected_.clear();
  highlighted_.reset();
  counts_ = askCounts();
  invalidateLayout();
}

void UICollectionView::loadIfNeeded() {
  if (!loaded_) reloadData();
}

NSInteger UICollectionView::numberOfSections() {
  loadIfNeeded();
  return static_cast<NSInteger>(counts_.size());
}

NSInteger UICollectionView::numberOfItemsInSection(NSInteger section) {
  loadIfNeeded();
  // Out-of-range sections, negative ones included, report 0 items.
  if (section < 0 || section >= static_cast<NSInteger>(counts_.size())) return 0;
  return counts_[static_cast<std::size_t>(section)];
}

// Checks against the cached counts without loading, so it stays const; callers that need fresh
// counts call loadIfNeeded first.
bool UICollectionView::isValid(const NSIndexPath& path) const {
  return path.section >= 0 && path.section < static_cast<NSInteger>(counts_.size()) && path.row >= 0 &&
         path.row < counts_[static_cast<std::size_t>(path.section)];
}

// ---- Layout

void UICollectionView::prepareIfNeeded() {
  attachLayout();
  loadIfNeeded();
  const CGRect b = bounds();
  // The layout is asked about invalidation only when the bounds differ from the last prepared
  // ones; preparedBounds_ is updated on both paths so the same bounds are not asked about twice.
  const bool moved = b != preparedBounds_;
  if (layoutValid_ && !(moved && layout_->shouldInvalidateLayoutForBoundsChange(b))) {
    preparedBounds_ = b;
    return;
  }
  layoutValid_ = true;
  preparedBounds_ = b;
  layout_->prepareLayout();
  // The content size is taken after prepareLayout so it matches the freshly computed layout.
  setContentSize(layout_->collectionViewContentSize());
}

void UICollectionView::layoutNow() {
  // A call from inside a layout pass (e.g. from a delegate callback) returns at once instead of
  // nesting a second pass.
  if (inLayout_) return;
  // Marks the view so layoutIfNeeded has a pending pass to run when data or layout is stale.
  if (!loaded_ || !layoutValid_) setNeedsLayout();
  layoutIfNeeded();
}

void UICollectionView::layoutSubviews() {
  if (inLayout_) return;
  // Keeps this view alive while realise calls out to the data source and delegate.
  auto keep = shared_from_this();
  LayoutGuard guard(inLayout_);
  prepareIfNeeded();
  // The attributes are fetched before any cell changes, so a layout that reads visible cells while
  // computing them sees the previous pass's cells.
  realise(layout_->layoutAttributesForElementsInRect(bounds()));
}

void UICollectionView::apply(UICollectionReusableView& view, const UICollectionViewLayoutAttributes& a) {
  const auto& layer = view.layer();
  // The transform is reset before setting the frame so the frame is applied to an untransformed
  // layer; the layout's transform is then put on top.
  layer->setTransform(CATransform3DIdentity);
  view.setFrame(a.frame());
  layer->setTransform(a.transform3D());
  view.setAlpha(a.alpha());
  view.setHidden(a.isHidden());
  layer->setZPosition(static_cast<CGFloat>(a.zIndex()));
  // Called last so a subclass sees the view with every attribute already applied.
  view.applyLayoutAttributes(a);
}

void UICollectionView::realise(const std::vector<UICollectionViewLayout::Attributes>& attributes) {
  const CGRect visibleRect = bounds();
  std::map<NSIndexPath, UICollectionViewLayout::Attributes> cells;
  std::map<SupplementaryKey, UICollectionViewLayout::Attributes> views;
  for (const auto& a : attributes) {
    // Elements outside the visible rect, cells whose path is beyond counts_, and supplementary
    // views in unknown sections are skipped. If the layout returns two attributes for the same
    // key, the later one wins in the map.
    if (!a || !meets(a->frame(), visibleRect)) continue;
    if (a->representedElementCategory() == UICollectionElementCategory::Cell) {
      if (isValid(a->indexPath())) cells[a->indexPath()] = a;
    } else if (a->representedElementCategory() == UICollectionElementCategory::SupplementaryView) {
      if (a->indexPath().section >= 0 && a->indexPath().section < static_cast<NSInteger>(counts_.size()))
        views[{a->representedElementKind(), a->indexPath()}] = a;
    }
  }
  // First pass: every visible cell whose path has no attributes in this pass goes back to the
  // reuse queue.
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (cells.count(it->first)) {
      ++it;
      continue;
    }
    auto cell = it->second;
    const auto path = it->first;
    it = visible_.erase(it);
    recycle(cell, path);
  }
  for (auto it = supplementary_.begin(); it != supplementary_.end();) {
    if (views.count(it->first)) {
      ++it;
      continue;
    }
    auto view = it->second;
    const auto kind = it->first.first;
    it = supplementary_.erase(it);
    recycle(view, kind);
  }
  std::map<const UIView*, NSInteger> zIndex;
  auto ds = dataSource();
  const unsigned generation = generation_;
  // Cells already visible only get their attributes re-applied; the data source is asked only for
  // paths entering the rect.
  for (const auto& [path, a] : cells) {
    if (auto it = visible_.find(path); it != visible_.end()) {
      apply(*it->second, *a);
      zIndex[it->second.get()] = a->zIndex();
      continue;
    }
    // Without a data source the loop stops at the first path that would need a new cell.
    if (!ds) break;
    auto cell = ds->collectionView_cellForItemAtIndexPath(*this, path);
    // A data source that reloads or updates inside this call bumps generation_; the collected
    // attributes are then stale, so the pass stops and another is scheduled.
    if (generation != generation_) return setNeedsLayout();
    if (!cell) {
      UIFaults::report(UIFaults::InternalInconsistency,
                       "the collection view's data source returned no cell for item " + path.description());
      cell = UICollectionViewCell::initWithFrame(CGRectZero);
    }
    apply(*cell, *a);
    // Only added when not already a subview of this view, so no redundant subview change is made.
    if (cell->superview().get() != this) addSubview(cell);
    cell->setHighlighted(false);
    cell->setSelected(selected_.count(path) > 0);
    // Stored before will-display so the delegate can find the cell through cellForItemAtIndexPath.
    visible_[path] = cell;
    zIndex[cell.get()] = a->zIndex();
    if (auto d = delegate()) d->collectionView_willDisplayCell_forItemAtIndexPath(*this, cell, path);
    // The delegate callback may also reload or update, so the generation is checked again.
    if (generation != generation_) return setNeedsLayout();
  }
  for (const auto& [key, a] : views) {
    if (auto it = supplementary_.find(key); it != supplementary_.end()) {
      apply(*it->second, *a);
      zIndex[it->second.get()] = a->zIndex();
      continue;
    }
    if (!ds) break;
    auto view = ds->collectionView_viewForSupplementaryElementOfKind_atIndexPath(*this, key.first, key.second);
    if (generation != generation_) return setNeedsLayout();
    if (!view) {
      UIFaults::report(UIFaults::InternalInconsistency, "the collection view's data source returned no view of kind " +
                                                            key.first + " for " + key.second.description());
      // Unlike cells, a missing supplementary view is reported and left out instead of being
      // replaced by a plain view.
      continue;
    }
    apply(*view, *a);
    if (view->superview().get() != this) addSubview(view);
    supplementary_[key] = view;
    zIndex[view.get()] = a->zIndex();
    if (auto d = delegate())
      d->collectionView_willDisplaySupplementaryView_forElementKind_atIndexPath(*this, view, key.first, key.second);
  }
  stackByZIndex(zIndex);
}

void UICollectionView::stackByZIndex(const std::map<const UIView*, NSInteger>& zIndex) {
  struct Entry {
    NSInteger z;
    int kind;
    NSIndexPath path;
    std::shared_ptr<UIView> view;
  };
  std::vector<Entry> order;
  auto zOf = [&](const UIView* v) {
    auto it = zIndex.find(v);
    return it == zIndex.end() ? NSInteger{0} : it->second;
  };
  for (const auto& [path, cell] : visible_) order.push_back({zOf(cell.get()), 0, path, cell});
  for (const auto& [key, view] : supplementary_) order.push_back({zOf(view.get()), 1, key.second, view});
  // Order: lower z first; at equal z, cells before supplementary views; then by index path. For
  // example cells (0,0) and (0,1) at z 0 and a header at z 0 go to positions 0, 1 and 2.
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    if (a.z != b.z) return a.z < b.z;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.path < b.path;
  });
  // The list's own views stay below whatever else the app added.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto& subs = subviews();
    if (i < subs.size() && subs[i] == order[i].view) continue;
    insertSubview_atIndex(order[i].view, static_cast<NSInteger>(i));
  }
}

// ---- Queries

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() {
  // Lays out first so the result matches the current bounds; cells come back in ascending index
  // path order, the map's order.
  layoutNow();
  std::vector<std::shared_ptr<UICollectionViewCell>> out;
  for (const auto& [path, cell] : visible_) out.push_back(cell);
  return out;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems() {
  layoutNow();
  std::vector<NSIndexPath> out;
  for (const auto& [path, cell] : visible_) out.push_back(path);
  return out;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(const NSIndexPath& path) const {
  auto it = visible_.find(path);
  return it == visible_.end() ? nullptr : it->second;
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell& cell) const {
  // Linear search by object identity over the visible cells; a cell that is off screen or queued
  // has no path.
  for (const auto& [path, c] : visible_)
    if (c.get() == &cell) return path;
  return std::nullopt;
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint point) {
  // prepareIfNeeded also loads the counts, so isValid below sees current data.
  prepareIfNeeded();
  const auto found = layout_->layoutAttributesForElementsInRect(CGRectMake(point.x, point.y, 1, 1));
  std::optional<NSIndexPath> best;
  NSInteger bestZ = 0;
  for (const auto& a : found) {
    if (!a || a->representedElementCategory() != UICollectionElementCategory::Cell || a->isHidden()) continue;
    if (!CGRectContainsPoint(a->frame(), point) || !isValid(a->indexPath())) continue;
    // Among hidden-free cells that contain the point, the highest zIndex wins, and because of >= a
    // tie goes to the later attributes: overlapping cells at z 0 and z 1 give the z 1 cell.
    if (!best || a->zIndex() >= bestZ) {
      best = a->indexPath();
      bestZ = a->zIndex();
    }
  }
  return best;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::supplementaryViewForElementKind_atIndexPath(
    const std::string& kind, const NSIndexPath& path) const {
  auto it = supplementary_.find({kind, path});
  return it == supplementary_.end() ? nullptr : it->second;
}

UICollectionViewLayout::Attributes UICollectionView::layoutAttributesForItemAtIndexPath(const NSIndexPath& path) {
  prepareIfNeeded();
  return layout_->layoutAttributesForItemAtIndexPath(path);
}

void UICollectionView::scrollToItemAtIndexPath_atScrollPosition_animated(const NSIndexPath& path,
                                                                         std::uint32_t position, bool animated) {
  prepareIfNeeded();
  // The path is validated against counts_ first, so the layout is never asked about an item that
  // does not exist.
  auto a = isValid(path) ? layout_->layoutAttributesForItemAtIndexPath(path) : nullptr;
  if (!a) {
    UIFaults::report(UIFaults::InvalidArgument, "scrollToItemAtIndexPath: invalid index path " + path.description());
    return;
  }
  const CGRect f = a->frame();
  const CGRect b = bounds();
  const UIEdgeInsets in = contentInset();
  CGPoint target = b.origin;
  const bool vertical = position & (UICollectionViewScrollPositionTop | UICollectionViewScrollPositionCenteredVertically |
                                    UICollectionViewScrollPositionBottom);
  const bool horizontal = position & (UICollectionViewScrollPositionLeft |
                                      UICollectionViewScrollPositionCenteredHorizontally |
                                      UICollectionViewScrollPositionRight);
  // When both a vertical top and bottom flag are set, the later assignment wins. Example for
  // centred vertically: an item at y 500 with height 100 in bounds 400 high gives target.y = 550 -
  // 200 = 350, before clamping.
  if (position & UICollectionViewScrollPositionTop) target.y = CGRectGetMinY(f) - in.top;
  if (position & UICollectionViewScrollPositionCenteredVertically) target.y = CGRectGetMidY(f) - b.size.height / 2;
  if (position & UICollectionViewScrollPositionBottom) target.y = CGRectGetMaxY(f) - b.size.height + in.bottom;
  if (position & UICollectionViewScrollPositionLeft) target.x = CGRectGetMinX(f) - in.left;
  if (position & UICollectionViewScrollPositionCenteredHorizontally) target.x = CGRectGetMidX(f) - b.size.width / 2;
  if (position & UICollectionViewScrollPositionRight) target.x = CGRectGetMaxX(f) - b.size.width + in.right;
  // With no position flag only the minimal scroll that brings the frame into view is made.
  if (!vertical && !horizontal) {
    scrollRectToVisible_animated(f, animated);
    return;
  }
  setContentOffset_animated(clampedOffset(target), animated);
}

CGPoint UICollectionView::restingOffsetForRelease(CGPoint offset, CGPoint velocity) {
  const CGPoint natural = UIScrollView::restingOffsetForRelease(offset, velocity);
  // With paging on, the scroll view's own resting offset stands; otherwise the layout may snap the
  // natural offset, and the result is clamped to the content.
  if (isPagingEnabled()) return natural;
  prepareIfNeeded();
  return clampedOffset(layout_->targetContentOffsetForProposedContentOffset_withScrollingVelocity(natural, velocity));
}

// ---- Selection

void UICollectionView::select(const NSIndexPath& path, bool notify) {
  // Single selection deselects every other path first, passing notify through, so a user tap sends
  // didDeselect for the previous item before didSelect. A copy is iterated because deselect erases
  // from selected_.
  if (!allowsMultipleSelection_) {
    const auto others = selected_;
    for (const auto& other : others)
      if (other != path) deselect(other, notify);
  }
  // Re-selecting an already selected path changes nothing in the set, but with notify the delegate
  // is still told again.
  selected_.insert(path);
  if (auto cell = cellForItemAtIndexPath(path)) cell->setSelected(true);
  if (notify)
    if (auto d = delegate()) d->collectionView_didSelectItemAtIndexPath(*this, path);
}

void UICollectionView::deselect(const NSIndexPath& path, bool notify) {
  // An unselected path returns early with no cell change and no callback.
  if (!selected_.erase(path)) return;
  if (auto cell = cellForItemAtIndexPath(path)) cell->setSelected(false);
  if (notify)
    if (auto d = delegate()) d->collectionView_didDeselectItemAtIndexPath(*this, path);
}

void UICollectionView::selectItemAtIndexPath_animated_scrollPosition(const NSIndexPath& path, bool,
                                                                     std::uint32_t position) {
  loadIfNeeded();
  // An invalid path is ignored silently here, unlike scrollTo, which reports it.
  if (!isValid(path)) return;
  select(path, false);
  if (position != UICollectionViewScrollPositionNone)
    scrollToItemAtIndexPath_atScrollPosition_animated(path, position, false);
}

void UICollectionView::deselectItemAtIndexPath_animated(const NSIndexPath& path, bool) { deselect(path, false); }

void UICollectionView::cellTouchBegan(UICollectionViewCell& cell) {
  const auto path = indexPathForCell(cell);
  // Only visible cells can highlight, and nothing highlights when selection is off. An empty
  // answer from shouldHighlight counts as yes.
  if (!path || !allowsSelection_) return;
  auto d = delegate();
  if (d && !d->collectionView_shouldHighlightItemAtIndexPath(*this, *path).value_or(true)) return;
  highlighted_ = path;
  cell.setHighlighted(true);
  // The delegate is read again, since it is held weakly and the earlier callback may have replaced
  // or released it.
  if (d = delegate(); d) d->collectionView_didHighlightItemAtIndexPath(*this, *path);
}

void UICollectionView::cellTouchEnded(UICollectionViewCell& cell, bool selectItem) {
  const auto path = indexPathForCell(cell);
  // The end must match the highlighted path, so a touch that never highlighted, or whose highlight
  // a reload or update cleared, does nothing.
  if (!path || highlighted_ != path) return;
  auto keep = shared_from_this();
  highlighted_.reset();
  cell.setHighlighted(false);
  auto d = delegate();
  if (d) d->collectionView_didUnhighlightItemAtIndexPath(*this, *path);
  if (!selectItem) return;
  d = delegate();
  // In multiple selection a tap on a selected item toggles it off. In single selection a tap on
  // the selected item selects it again and resends didSelect.
  if (allowsMultipleSelection_ && selected_.count(*path)) {
    if (!d || d->collectionView_shouldDeselectItemAtIndexPath(*this, *path).value_or(true)) deselect(*path, true);
    return;
  }
  if (!d || d->collectionView_shouldSelectItemAtIndexPath(*this, *path).value_or(true)) select(*path, true);
}

bool UICollectionView::tapItemAtIndexPath(const NSIndexPath& path) {
  loadIfNeeded();
  if (!isValid(path)) return false;
  // Passing no position scrolls just enough to bring the item into view; layoutNow then realises
  // its cell.
  scrollToItemAtIndexPath_atScrollPosition_animated(path, UICollectionViewScrollPositionNone, false);
  layoutNow();
  auto cell = cellForItemAtIndexPath(path);
  if (!cell) return false;
  // In a window the tap goes through Finger; off-window the touch methods are called directly, and
  // a cell that was not realised returns false.
  if (window()) return Finger::tap(cell);
  cellTouchBegan(*cell);
  cellTouchEnded(*cell, true);
  return true;
}

// ---- Updates

void UICollectionView::recordUpdate(const std::function<void(ListUpdate&)>& change) {
  change(pending_);
  // Inside a batch the change only accumulates. Otherwise pending_ is copied and cleared before
  // applying, so an update made from a callback during applyUpdate starts a fresh record.
  if (updateDepth_ > 0) return;
  const ListUpdate update = pending_;
  pending_.clear();
  applyUpdate(update);
}

void UICollectionView::insertItemsAtIndexPaths(const std::vector<NSIndexPath>& paths) {
  recordUpdate([&](ListUpdate& u) { u.insertedRows.insert(paths.begin(), paths.end()); });
}

void UICollectionView::deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& paths) {
  recordUpdate([&](ListUpdate& u) { u.deletedRows.insert(paths.begin(), paths.end()); });
}

void UICollectionView::reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& paths) {
  recordUpdate([&](ListUpdate& u) { u.reloadedRows.insert(paths.begin(), paths.end()); });
}

void UICollectionView::insertSections(const NSIndexSet& sections) {
  recordUpdate([&](ListUpdate& u) { u.insertedSections.insert(sections.begin(), sections.end()); });
}

void UICollectionView::deleteSections(const NSIndexSet& sections) {
  recordUpdate([&](ListUpdate& u) { u.deletedSections.insert(sections.begin(), sections.end()); });
}

void UICollectionView::reloadSections(const NSIndexSet& sections) {
  recordUpdate([&](ListUpdate& u) { u.reloadedSections.insert(sections.begin(), sections.end()); });
}

void UICollectionView::performBatchUpdates_completion(const std::function<void()>& updates,
                                                      std::function<void(bool)> completion) {
  auto keep = shared_from_this();
  ++updateDepth_;
  if (updates) updates();
  // Only the outermost batch applies the collected changes; nested batches just add to pending_.
  if (--updateDepth_ == 0) {
    const ListUpdate update = pending_;
    pending_.clear();
    applyUpdate(update);
  }
  // The completion always receives true and runs on a later run-loop turn, even when updates is
  // empty.
  if (completion) NSRunLoop::mainRunLoop().performBlock([completion = std::move(completion)] { completion(true); });
}

void UICollectionView::applyUpdate(const ListUpdate& update) {
  auto keep = shared_from_this();
  // Before the first load there is nothing to diff against, so the update becomes a full reload.
  if (!loaded_) {
    reloadData();
    layoutNow();
    return;
  }
  const auto after = askCounts();
  // The recorded changes are checked against the old and new counts; a mismatch is reported and
  // turned into a full reload instead of a partial update.
  if (auto problem = update.check(counts_, after, {"collection view", "item"})) {
    UIFaults::report(UIFaults::InternalInconsistency, *problem);
    reloadData();
    layoutNow();
    return;
  }
  ++generation_;
  std::map<NSIndexPath, std::shared_ptr<UICollectionViewCell>> kept;
  auto cells = std::move(visible_);
  visible_.clear();
  for (const auto& [path, cell] : cells) {
    // Visible cells whose path maps to a new one are kept under it; the rest are recycled. Kept
    // cells get their new attributes at the next pass.
    if (auto moved = update.newIndexPath(path))
      kept[*moved] = cell;
    else
      recycle(cell, path);
  }
  visible_ = std::move(kept);
  auto views = std::move(supplementary_);
  supplementary_.clear();
  // All supplementary views are recycled and requested again at the next pass.
  for (const auto& [key, view] : views) recycle(view, key.first);
  std::set<NSIndexPath> selected;
  // Selected paths are remapped the same way; a path with no new index path drops out of the
  // selection.
  for (const auto& path : selected_)
    if (auto moved = update.newIndexPath(path)) selected.insert(*moved);
  selected_ = std::move(selected);
  highlighted_.reset();
  counts_ = after;
  invalidateLayout();
  layoutNow();
}
