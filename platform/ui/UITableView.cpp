/*
 * Implements a scrolling list split into sections. The data source supplies counts and cells, and
 * the delegate supplies heights, section views and event hooks; a TableGeometry built from those
 * answers gives each row, header and footer its vertical span. Loading is lazy: most queries call
 * loadIfNeeded, which runs reloadData after a data source or delegate change, and reloadData drops
 * all shown views, clears selection and rebuilds geometry. Layout recycles cells that leave the
 * bounds into per-identifier reuse queues and asks the data source for newly visible ones. It
 * guards against reentry with inLayout_ and against reloads during callbacks with a generation
 * counter. Selection, highlighting, swipe-to-delete and drivers for taps, swipes and index titles
 * work on that state.
 */
#include "platform/ui/UITableView.h"

#include <algorithm>

#include "platform/ui/Finger.h"
#include "platform/ui/SwipeToDeleteRecognizer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIWindow.h"

namespace {

// Cells kept per identifier for reuse; beyond this the table lets them go
// (a data source that makes a new cell for every row would fill it).
constexpr std::size_t kReuseQueueLimit = 32;
// The identifier of the views the table makes for section titles.
const std::string kTitleViewIdentifier = "UITableViewSectionTitle";
// The delete button's title when the delegate gives none.
constexpr const char* kDeleteTitle = "删除";
// How far inside the row's ends a swiping finger starts and stops.
constexpr CGFloat kSwipeInset = 10;

// Sets the referenced flag for its lifetime and clears it on destruction, so the flag drops on
// every exit path. Copying is deleted so only one guard resets the flag.
class LayoutGuard {
 public:
  explicit LayoutGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~LayoutGuard() { flag_ = false; }
  LayoutGuard(const LayoutGuard&) = delete;
  LayoutGuard& operator=(const LayoutGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

std::shared_ptr<UITableView> UITableView::initWithFrame_style(const CGRect& frame, UITableViewStyle style) {
  return std::make_shared<UITableView>(frame, style);
}

UITableView::UITableView(const CGRect& frame, UITableViewStyle style) : UIScrollView(frame), style_(style) {
  // Called even though the initializer already stored the style, because it also fills the section
  // header and footer heights; loaded_ is still false here, so it does not return early.
  setStyle(style);
  setAlwaysBounceVertical(true);
}

void UITableView::setStyle(UITableViewStyle style) {
  // While the table is loaded the style is kept; it can change again only after a data source or
  // delegate change clears loaded_.
  if (loaded_) return;
  style_ = style;
  // Grouped style uses 18 for both section header and footer height, plain style uses 22.
  sectionHeaderHeight_ = style == UITableViewStyle::Grouped ? 18 : 22;
  sectionFooterHeight_ = style == UITableViewStyle::Grouped ? 18 : 22;
}

void UITableView::setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource) {
  // Setting the same data source again does nothing, so it neither forces a reload nor touches
  // swipe-to-delete.
  if (dataSource_.lock() == dataSource) return;
  dataSource_ = dataSource;
  loaded_ = false;
  // The data source's type decides whether swipe-to-delete exists, so the recognizer is added or
  // removed here.
  updateSwipeToDelete();
  setNeedsLayout();
}

void UITableView::setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate) {
  // The scroll view base always receives the delegate, even when the early return below skips the
  // reload.
  UIScrollView::setDelegate(delegate);
  if (tableDelegate_.lock() == delegate) return;
  tableDelegate_ = delegate;
  loaded_ = false;
  setNeedsLayout();
}

void UITableView::setTableHeaderView(const std::shared_ptr<UIView>& view) {
  if (tableHeaderView_ == view) return;
  // The old header is detached only if it is still this table's subview, so a view moved elsewhere
  // meanwhile stays where it is.
  if (tableHeaderView_ && tableHeaderView_->superview().get() == this) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = view;
  // Index 0 keeps the header below all cells; layoutCells relies on this when it inserts a first
  // cell at index 1.
  if (view) insertSubview_atIndex(view, 0);
  // Only the header height changed the layout, so the stored row counts are reused without asking
  // the data source again.
  if (loaded_) rebuildGeometry(geometry_.rowCounts());
  setNeedsLayout();
}

void UITableView::setTableFooterView(const std::shared_ptr<UIView>& view) {
  if (tableFooterView_ == view) return;
  if (tableFooterView_ && tableFooterView_->superview().get() == this) tableFooterView_->removeFromSuperview();
  tableFooterView_ = view;
  if (view) addSubview(view);
  if (loaded_) rebuildGeometry(geometry_.rowCounts());
  setNeedsLayout();
}

// ---- Cells and reuse

void UITableView::registerClass_forCellReuseIdentifier(CellFactory factory, const std::string& identifier) {
  // A later registration for the same identifier replaces the earlier one, whether class or nib.
  registrations_[identifier] = Registration{std::move(factory), nullptr};
}

void UITableView::registerNib_forCellReuseIdentifier(const std::shared_ptr<UINib>& nib, const std::string& identifier) {
  registrations_[identifier] = Registration{nullptr, nib};
}

void UITableView::registerClass_forHeaderFooterViewReuseIdentifier(HeaderFooterFactory factory,
                                                                   const std::string& identifier) {
  headerRegistrations_[identifier] = HeaderRegistration{std::move(factory), nullptr};
}

void UITableView::registerNib_forHeaderFooterViewReuseIdentifier(const std::shared_ptr<UINib>& nib,
                                                                 const std::string& identifier) {
  headerRegistrations_[identifier] = HeaderRegistration{nullptr, nib};
}

// A class factory takes precedence over a nib. An unregistered identifier, or a registration with
// neither, gives nullptr. A nib that yields no table cell is reported through UIFaults, using the
// loader's error text when it has one.
std::shared_ptr<UITableViewCell> UITableView::makeCell(const std::string& identifier) {
  auto it = registrations_.find(identifier);
  if (it == registrations_.end()) return nullptr;
  if (it->second.cellFactory) return it->second.cellFactory(UITableViewCellStyle::Default, identifier);
  if (!it->second.nib) return nullptr;
  NSError error;
  auto cell = std::dynamic_pointer_cast<UITableViewCell>(it->second.nib->instantiateLastTopLevelObject(nullptr, &error));
  if (!cell) {
    UIFaults::report(UIFaults::LayoutFile, error.localizedDescription.empty()
                                               ? "layout file " + it->second.nib->name() + " holds no table cell"
                                               : error.localizedDescription);
    return nullptr;
  }
  // A nib cell with no identifier of its own takes the registered one, so recycle can return it to
  // that queue.
  if (cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
  return cell;
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  // operator[] creates an empty queue for an unknown identifier; the call then falls through to
  // makeCell.
  auto& queue = reuseQueue_[identifier];
  if (!queue.empty()) {
    // Queues are used last-in first-out, and prepareForReuse runs before the cell is handed back.
    auto cell = queue.back();
    queue.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  return makeCell(identifier);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier_forIndexPath(
    const std::string& identifier, const NSIndexPath& indexPath) {
  auto cell = dequeueReusableCellWithIdentifier(identifier);
  // An unregistered identifier, or a nib that fails, is reported but still yields a default-style
  // cell, so this form never returns nullptr.
  if (!cell) {
    UIFaults::report(UIFaults::InternalInconsistency,
                     "unable to dequeue a cell with identifier " + identifier +
                         " - must register a nib or a class for the identifier");
    cell = UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, identifier);
  }
  // Only the row height is used. The cell gets a frame at the origin with the table's width, and
  // only for a valid path; otherwise it keeps the frame it came with.
  const auto [y, h] = geometry_.row(indexPath);
  (void)y;
  if (isValid(indexPath)) cell->setFrame(CGRectMake(0, 0, bounds().size.width, h));
  return cell;
}

std::shared_ptr<UITableViewHeaderFooterView> UITableView::dequeueReusableHeaderFooterViewWithIdentifier(
    const std::string& identifier) {
  auto& queue = headerQueue_[identifier];
  if (!queue.empty()) {
    auto view = queue.back();
    queue.pop_back();
    view->prepareForReuse();
    return view;
  }
  auto it = headerRegistrations_.find(identifier);
  if (it == headerRegistrations_.end()) return nullptr;
  // A queued view comes back through prepareForReuse. A new one comes from the factory first and
  // otherwise from the nib.
  if (it->second.factory) return it->second.factory(identifier);
  NSError error;
  auto view =
      std::dynamic_pointer_cast<UITableViewHeaderFooterView>(it->second.nib->instantiateLastTopLevelObject(nullptr, &error));
  if (!view) {
    UIFaults::report(UIFaults::LayoutFile, error.localizedDescription.empty()
                                               ? "layout file " + it->second.nib->name() + " holds no header view"
                                               : error.localizedDescription);
    return nullptr;
  }
  if (view->reuseIdentifier().empty()) view->setReuseIdentifier(identifier);
  return view;
}

// Unhighlights the cell, takes down any delete button it shows and detaches it. It queues the cell
// only if it has an identifier and its queue holds fewer than 32. The delegate's end-display hook
// runs last, after the cell has left the table.
void UITableView::recycle(const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath& path) {
  if (cell->isHighlighted()) cell->setHighlighted(false);
  if (deleteConfirmationCell_.lock() == cell) hideDeleteConfirmation();
  cell->removeFromSuperview();
  if (!cell->reuseIdentifier().empty()) {
    auto& queue = reuseQueue_[cell->reuseIdentifier()];
    if (queue.size() < kReuseQueueLimit) queue.push_back(cell);
  }
  if (auto d = delegate()) d->tableView_didEndDisplayingCell_forRowAtIndexPath(*this, cell, path);
}

void UITableView::dropAllViews() {
  // The map is moved out first, so recycle and the delegate hooks it triggers never see the map
  // that is being iterated.
  auto cells = std::move(visible_);
  // A moved-from map is valid but unspecified, so it is cleared explicitly.
  visible_.clear();
  for (const auto& [path, cell] : cells) recycle(cell, path);
  auto views = std::move(sectionViews_);
  sectionViews_.clear();
  for (const auto& [key, view] : views) {
    view->removeFromSuperview();
    // Only header-footer views that have an identifier are queued; other delegate-supplied views
    // are just detached.
    if (auto hf = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(view); hf && !hf->reuseIdentifier().empty()) {
      auto& queue = headerQueue_[hf->reuseIdentifier()];
      if (queue.size() < kReuseQueueLimit) queue.push_back(hf);
    }
  }
}

// ---- Data

std::vector<NSInteger> UITableView::askCounts() {
  std::vector<NSInteger> counts;
  auto ds = dataSource();
  if (!ds) return counts;
  const NSInteger sections = std::max<NSInteger>(ds->numberOfSectionsInTableView(*this).value_or(1), 0);
  counts.reserve(static_cast<std::size_t>(sections));
  for (NSInteger s = 0; s < sections; ++s) counts.push_back(std::max<NSInteger>(ds->tableView_numberOfRowsInSection(*this, s), 0));
  return counts;
}

// With no delegate answer, grouped tables use sectionHeaderHeight_, and plain tables use it only
// when the section has a title, else 0. In grouped style an answer of zero or less becomes the
// default; in plain style a negative answer becomes 0. For example, plain with -5 gives 0, and
// grouped with 0 gives 18 by default.
CGFloat UITableView::headerHeight(NSInteger section) {
  auto d = delegate();
  const auto answered = d ? d->tableView_heightForHeaderInSection(*this, section) : std::nullopt;
  if (!answered) {
    if (style_ == UITableViewStyle::Grouped) return sectionHeaderHeight_;
    auto ds = dataSource();
    return ds && ds->tableView_titleForHeaderInSection(*this, section) ? sectionHeaderHeight_ : 0;
  }
  if (*answered <= 0 && style_ == UITableViewStyle::Grouped) return sectionHeaderHeight_;
  return std::max<CGFloat>(*answered, 0);
}

// Mirrors headerHeight, using footer answers, footer titles and sectionFooterHeight_.
CGFloat UITableView::footerHeight(NSInteger section) {
  auto d = delegate();
  const auto answered = d ? d->tableView_heightForFooterInSection(*this, section) : std::nullopt;
  if (!answered) {
    if (style_ == UITableViewStyle::Grouped) return sectionFooterHeight_;
    auto ds = dataSource();
    return ds && ds->tableView_titleForFooterInSection(*this, section) ? sectionFooterHeight_ : 0;
  }
  if (*answered <= 0 && style_ == UITableViewStyle::Grouped) return sectionFooterHeight_;
  return std::max<CGFloat>(*answered, 0);
}

// Asks header, footer and row heights for each section in counts, then builds the geometry using
// the table header and footer heights from their current frames. The content size is reset to the
// bounds width and the new total height.
void UITableView::rebuildGeometry(const std::vector<NSInteger>& counts) {
  auto d = delegate();
  std::vector<TableGeometry::Section> sections(counts.size());
  for (std::size_t s = 0; s < counts.size(); ++s) {
    const auto section = static_cast<NSInteger>(s);
    auto& out = sections[s];
    out.headerHeight = headerHeight(section);
    out.footerHeight = footerHeight(section);
    out.rowHeights.reserve(static_cast<std::size_t>(counts[s]));
    for (NSInteger r = 0; r < counts[s]; ++r) {
      // A missing delegate and a nullopt answer both fall back to rowHeight_.
      const auto h = d ? d->tableView_heightForRowAtIndexPath(*this, {section, r}) : std::nullopt;
      out.rowHeights.push_back(h.value_or(rowHeight_));
    }
  }
  geometry_.build(tableHeaderView_ ? tableHeaderView_->frame().size.height : 0, std::move(sections),
                  tableFooterView_ ? tableFooterView_->frame().size.height : 0);
  setContentSize(CGSizeMake(bounds().size.width, geometry_.contentHeight()));
}

void UITableView::reloadData() {
  // Holds a strong reference so that callbacks which release the table cannot end its lifetime
  // before this returns.
  auto keep = shared_from_this();
  // Set before any callback runs, so a query made from a data source method during the reload does
  // not start another reload through loadIfNeeded.
  loaded_ = true;
  // Bumping the generation lets layoutCells notice a reload started from inside its own callbacks.
  ++generation_;
  hideDeleteConfirmation();
  // Views are dropped before the geometry is rebuilt, so the end-display hooks still get the old
  // index paths.
  dropAllViews();
  selected_.clear();
  highlighted_.reset();
  rebuildGeometry(askCounts());
  auto ds = dataSource();
  // With no data source, or no answer, there are no section index titles.
  indexTitles_ = ds ? ds->sectionIndexTitlesForTableView(*this).value_or(std::vector<std::string>{})
                    : std::vector<std::string>{};
  setNeedsLayout();
}

void UITableView::loadIfNeeded() {
  if (!loaded_) reloadData();
}

NSInteger UITableView::numberOfSections() {
  loadIfNeeded();
  return geometry_.numberOfSections();
}

NSInteger UITableView::numberOfRowsInSection(NSInteger section) {
  loadIfNeeded();
  return geometry_.numberOfRows(section);
}

// ---- Layout

void UITableView::contentOffsetDidChange() {
  // A scroll puts a delete button away.
  hideDeleteConfirmation();
  setNeedsLayout();
}

// Forces any pending layout to run now. An unloaded table is marked dirty first so that
// layoutIfNeeded does run and loads it. Inside layoutSubviews it returns at once to avoid reentry.
void UITableView::layoutNow() {
  if (inLayout_) return;
  if (!loaded_) setNeedsLayout();
  layoutIfNeeded();
}

void UITableView::layoutSubviews() {
  if (inLayout_) return;
  // keep holds the table alive through delegate and data source callbacks, and guard clears
  // inLayout_ on every exit.
  auto keep = shared_from_this();
  LayoutGuard guard(inLayout_);
  loadIfNeeded();
  const CGRect b = bounds();
  // Only a width change rewrites the content size here; the height comes from the last geometry
  // build.
  if (contentSize().width != b.size.width) setContentSize(CGSizeMake(b.size.width, geometry_.contentHeight()));
  // Cells are laid out before section views, which are then added or brought to the front so
  // headers stay above rows.
  layoutTableViews();
  layoutCells(b.origin.y, b.origin.y + b.size.height);
  layoutSectionViews(b.origin.y, b.origin.y + b.size.height);
}

void UITableView::layoutTableViews() {
  const CGFloat width = bounds().size.width;
  if (tableHeaderView_) {
    const CGFloat h = tableHeaderView_->frame().size.height;
    tableHeaderView_->setFrame(CGRectMake(0, 0, width, h));
  }
  if (tableFooterView_) {
    const CGFloat h = tableFooterView_->frame().size.height;
    tableFooterView_->setFrame(CGRectMake(0, geometry_.tableFooterY(), width, h));
  }
}

// Works in two passes over the rows the geometry puts between top and bottom. First every visible
// cell outside that set is removed and recycled. Then rows already shown get new frames, and
// missing rows are fetched from the data source, placed in row order and announced to the
// delegate.
void UITableView::layoutCells(CGFloat top, CGFloat bottom) {
  const CGFloat width = bounds().size.width;
  const auto wanted = geometry_.rowsIn(top, bottom);
  const std::set<NSIndexPath> wantedSet(wanted.begin(), wanted.end());
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (wantedSet.count(it->first)) {
      ++it;
      continue;
    }
    auto cell = it->second;
    const auto path = it->first;
    // erase returns the next iterator, so the loop stays valid; recycle runs once the map no
    // longer holds the cell.
    it = visible_.erase(it);
    recycle(cell, path);
  }
  auto ds = dataSource();
  const unsigned generation = generation_;
  for (const auto& path : wanted) {
    const auto [y, h] = geometry_.row(path);
    const CGRect frame = CGRectMake(0, y, width, h);
    if (auto it = visible_.find(path); it != visible_.end()) {
      it->second->setFrame(frame);
      continue;
    }
    // Without a data source no new cells can be made, so the remaining rows stay empty.
    if (!ds) break;
    auto cell = ds->tableView_cellForRowAtIndexPath(*this, path);
    if (generation != generation_) {  // the data source reloaded the table meanwhile
      // Later paths may no longer exist after the reload, so the loop stops and a fresh layout is
      // queued.
      setNeedsLayout();
      break;
    }
    if (!cell) {
      UIFaults::report(UIFaults::InternalInconsistency,
                       "UITableView dataSource returned no cell for row " + path.description());
      // An empty identifier means recycle will never queue this cell for reuse.
      cell = UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, "");
    }
    cell->setFrame(frame);
    // Keep the rows in order among the table's subviews, under section views.
    auto next = visible_.upper_bound(path);
    // Example: with rows 0-2 and 0-5 shown, row 0-3 goes below the cell for 0-5. With no later row
    // shown it goes above the previous one, and with no rows shown it goes just above the table
    // header or at the bottom.
    if (next != visible_.end())
      insertSubview_belowSubview(cell, next->second);
    else if (next != visible_.begin())
      insertSubview_aboveSubview(cell, std::prev(next)->second);
    else
      insertSubview_atIndex(cell, tableHeaderView_ && tableHeaderView_->superview().get() == this ? 1 : 0);
    cell->setHighlighted(false);
    // Highlight is cleared and selection restored from selected_, so a reused cell never carries
    // another row's state.
    cell->setSelected(selected_.count(path) > 0);
    if (cell->isEditing() != editing_) cell->setEditing_animated(editing_, false);
    // The cell is in visible_ before the delegate hook runs, so the hook can find it by path.
    visible_[path] = cell;
    if (auto d = delegate()) d->tableView_willDisplayCell_forRowAtIndexPath(*this, cell, path);
    if (generation != generation_) {
      setNeedsLayout();
      break;
    }
  }
}

// A delegate-supplied view takes precedence. Otherwise a title from the data source is shown in a
// title view, and with neither the section gets no view.
std::shared_ptr<UIView> UITableView::makeSectionView(NSInteger section, bool header) {
  auto d = delegate();
  auto view = d ? (header ? d->tableView_viewForHeaderInSection(*this, section)
                          : d->tableView_viewForFooterInSection(*this, section))
                : nullptr;
  if (view) return view;
  auto ds = dataSource();
  const auto title = ds ? (header ? ds->tableView_titleForHeaderInSection(*this, section)
                                  : ds->tableView_titleForFooterInSection(*this, section))
                        : std::nullopt;
  if (!title) return nullptr;
  auto titled = dequeueReusableHeaderFooterViewWithIdentifier(kTitleViewIdentifier);
  // Unless a view is queued or registered under the title identifier, the dequeue gives nullptr
  // and the view is built here.
  if (!titled) titled = UITableViewHeaderFooterView::initWithReuseIdentifier(kTitleViewIdentifier);
  titled->textLabel()->setText(*title);
  return titled;
}

// Picks the headers and footers with positive height in sections that meet the range. It keeps
// those already shown, removes and queues the rest, then places or creates the wanted ones.
void UITableView::layoutSectionViews(CGFloat top, CGFloat bottom) {
  const CGFloat width = bounds().size.width;
  const bool plain = style_ == UITableViewStyle::Plain;
  std::set<std::pair<NSInteger, bool>> wanted;
  for (const NSInteger s : geometry_.sectionsIn(top, bottom)) {
    for (const bool header : {true, false}) {
      const auto [y, h] = header ? geometry_.header(s) : geometry_.footer(s);
      if (h <= 0) continue;
      // In plain style a header is kept even when its own span lies outside the range, because it
      // may be pinned; footers and grouped headers must overlap top..bottom.
      if (!(plain && header) && (y >= bottom || y + h <= top)) continue;
      wanted.insert({s, header});
    }
  }
  for (auto it = sectionViews_.begin(); it != sectionViews_.end();) {
    if (wanted.count(it->first)) {
      ++it;
      continue;
    }
    auto view = it->second;
    it = sectionViews_.erase(it);
    view->removeFromSuperview();
    if (auto hf = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(view); hf && !hf->reuseIdentifier().empty()) {
      auto& queue = headerQueue_[hf->reuseIdentifier()];
      if (queue.size() < kReuseQueueLimit) queue.push_back(hf);
    }
  }
  for (const auto& key : wanted) {
    const auto [s, header] = key;
    auto [y, h] = header ? geometry_.header(s) : geometry_.footer(s);
    if (plain && header) {
      // Pinned to the top of the window while the section passes under it.
      const auto [sectionTop, sectionHeight] = geometry_.section(s);
      // Example: a header at y 100 with height 22, a section starting at 100 with height 300, top
      // 250 and inset 0. min(250, 378) is 250 and max(100, 250) is 250, so the header sits at the
      // top. Once top passes 378 it stays at 378 and leaves with the section's end.
      y = std::max(y, std::min(top + contentInset().top, sectionTop + sectionHeight - h));
    }
    const CGRect frame = CGRectMake(0, y, width, h);
    if (auto it = sectionViews_.find(key); it != sectionViews_.end()) {
      it->second->setFrame(frame);
      // Brought to the front on each pass so a pinned header stays above cells inserted since.
      bringSubviewToFront(it->second);
      continue;
    }
    auto view = makeSectionView(s, header);
    // A section with neither a delegate view nor a title is skipped, and it is asked again on the
    // next layout.
    if (!view) continue;
    view->setFrame(frame);
    addSubview(view);
    sectionViews_[key] = view;
    if (auto d = delegate()) {
      if (header)
        d->tableView_willDisplayHeaderView_forSection(*this, view, s);
      else
        d->tableView_willDisplayFooterView_forSection(*this, view, s);
    }
  }
}

// ---- Geometry

CGRect UITableView::rectForSection(NSInteger section) {
  loadIfNeeded();
  const auto [y, h] = geometry_.section(section);
  return CGRectMake(0, y, bounds().size.width, h);
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& path) {
  loadIfNeeded();
  // An invalid path gives CGRectZero instead of asking the geometry.
  if (!isValid(path)) return CGRectZero;
  const auto [y, h] = geometry_.row(path);
  return CGRectMake(0, y, bounds().size.width, h);
}

CGRect UITableView::rectForHeaderInSection(NSInteger section) {
  loadIfNeeded();
  const auto [y, h] = geometry_.header(section);
  return CGRectMake(0, y, bounds().size.width, h);
}

CGRect UITableView::rectForFooterInSection(NSInteger section) {
  loadIfNeeded();
  const auto [y, h] = geometry_.footer(section);
  return CGRectMake(0, y, bounds().size.width, h);
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point) {
  loadIfNeeded();
  // Points left or right of the bounds match no row; the vertical lookup is left to the geometry.
  if (point.x < 0 || point.x >= bounds().size.width) return std::nullopt;
  return geometry_.rowAt(point.y);
}

// Matches by identity among cells in visible_ only, so a recycled or queued cell gives nullopt.
std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell) const {
  for (const auto& [path, c] : visible_)
    if (c.get() == &cell) return path;
  return std::nullopt;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() {
  // These view queries lay out first so that the result matches the current offset.
  layoutNow();
  std::vector<std::shared_ptr<UITableViewCell>> out;
  out.reserve(visible_.size());
  for (const auto& [path, cell] : visible_) out.push_back(cell);
  return out;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() {
  layoutNow();
  std::vector<NSIndexPath> out;
  out.reserve(visible_.size());
  for (const auto& [path, cell] : visible_) out.push_back(path);
  return out;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& path) {
  layoutNow();
  auto it = visible_.find(path);
  return it == visible_.end() ? nullptr : it->second;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(NSInteger section) {
  layoutNow();
  auto it = sectionViews_.find({section, true});
  return it == sectionViews_.end() ? nullptr : it->second;
}

std::shared_ptr<UIView> UITableView::footerViewForSection(NSInteger section) {
  layoutNow();
  auto it = sectionViews_.find({section, false});
  return it == sectionViews_.end() ? nullptr : it->second;
}

// Computes a target from the row's span and the visible height inside the insets. None scrolls
// only when the row is not fully shown, picking Top if the row is above and Bottom otherwise.
// Example: visible 400, current 0, row at 500 with height 44: None becomes Bottom, target
// 500+44-400 = 144, minus the top inset, then clamped.
void UITableView::scrollToRowAtIndexPath_atScrollPosition_animated(const NSIndexPath& path,
                                                                   UITableViewScrollPosition position, bool animated) {
  loadIfNeeded();
  if (!isValid(path)) {
    UIFaults::report(UIFaults::InvalidArgument,
                     "scrollToRowAtIndexPath: invalid index path " + path.description() + " (" +
                         std::to_string(geometry_.numberOfSections()) + " sections)");
    return;
  }
  const auto [y, h] = geometry_.row(path);
  const UIEdgeInsets inset = contentInset();
  const CGFloat visible = bounds().size.height - inset.top - inset.bottom;
  const CGFloat current = contentOffset().y + inset.top;
  if (position == UITableViewScrollPosition::None) {
    if (y >= current && y + h <= current + visible) return;
    position = y < current ? UITableViewScrollPosition::Top : UITableViewScrollPosition::Bottom;
  }
  CGFloat target = y;
  if (position == UITableViewScrollPosition::Middle) target = y + h / 2 - visible / 2;
  if (position == UITableViewScrollPosition::Bottom) target = y + h - visible;
  setContentOffset_animated(clampedOffset(CGPointMake(contentOffset().x, target - inset.top)), animated);
}

// ---- Selection

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const {
  // Gives the first path in selected_'s iteration order.
  if (selected_.empty()) return std::nullopt;
  return *selected_.begin();
}

std::vector<NSIndexPath> UITableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

// In single-selection mode every other selected row is deselected first, with delegate notice if
// notify is set. The loop walks a copy because deselect erases from selected_.
void UITableView::select(const NSIndexPath& path, bool notify) {
  if (!allowsMultipleSelection_) {
    const auto others = selected_;
    for (const auto& other : others)
      if (other != path) deselect(other, notify);
  }
  selected_.insert(path);
  if (auto it = visible_.find(path); it != visible_.end()) it->second->setSelected(true);
  if (notify)
    if (auto d = delegate()) d->tableView_didSelectRowAtIndexPath(*this, path);
}

void UITableView::deselect(const NSIndexPath& path, bool notify) {
  // A path that is not selected is ignored, so no delegate call fires for it.
  if (!selected_.erase(path)) return;
  if (auto it = visible_.find(path); it != visible_.end()) it->second->setSelected(false);
  if (notify)
    if (auto d = delegate()) d->tableView_didDeselectRowAtIndexPath(*this, path);
}

void UITableView::selectRowAtIndexPath_animated_scrollPosition(const NSIndexPath& path, bool,
                                                               UITableViewScrollPosition position) {
  loadIfNeeded();
  if (!isValid(path)) return;
  // Selection made here calls no delegate selection hooks.
  select(path, false);
  if (position != UITableViewScrollPosition::None)
    scrollToRowAtIndexPath_atScrollPosition_animated(path, position, false);
}

void UITableView::deselectRowAtIndexPath_animated(const NSIndexPath& path, bool) { deselect(path, false); }

// Highlighting needs a visible cell, selection allowed, no editing, and a delegate that does not
// refuse; a missing answer counts as yes.
void UITableView::cellTouchBegan(UITableViewCell& cell) {
  // While a delete button shows, a touch on a row only puts it away.
  if (deleteConfirmation_) return hideDeleteConfirmation();
  const auto path = indexPathForCell(cell);
  if (!path || !allowsSelection_ || editing_) return;
  auto d = delegate();
  if (d && !d->tableView_shouldHighlightRowAtIndexPath(*this, *path).value_or(true)) return;
  highlighted_ = path;
  cell.setHighlighted(true);
  if (d = delegate(); d) d->tableView_didHighlightRowAtIndexPath(*this, *path);
}

void UITableView::cellTouchEnded(UITableViewCell& cell, bool selectRow) {
  const auto path = indexPathForCell(cell);
  // Only the touch that began the current highlight is handled; touches on other rows are ignored.
  if (!path || highlighted_ != path) return;
  auto keep = shared_from_this();
  highlighted_.reset();
  cell.setHighlighted(false);
  if (auto d = delegate()) d->tableView_didUnhighlightRowAtIndexPath(*this, *path);
  if (!selectRow) return;
  // In multiple-selection mode, a tap on a selected row deselects it; otherwise the row is
  // selected with delegate notice.
  if (allowsMultipleSelection_ && selected_.count(*path))
    deselect(*path, true);
  else
    select(*path, true);
}

// ---- Editing

void UITableView::setEditing_animated(bool editing, bool animated) {
  // Any delete button is taken down first. Only visible cells are updated here; layoutCells brings
  // other cells in line as they appear.
  hideDeleteConfirmation();
  editing_ = editing;
  for (const auto& [path, cell] : visible_) cell->setEditing_animated(editing, animated);
}

// ---- Swipe-to-delete

void UITableView::updateSwipeToDelete() {
  // Swipe-to-delete exists only while the data source also implements the editing interface,
  // checked with dynamic_cast.
  const bool commitsEdits = dynamic_cast<UITableViewEditingDataSource*>(dataSource().get()) != nullptr;
  if (commitsEdits && !swipeToDelete_) {
    swipeToDelete_ = std::make_shared<SwipeToDeleteRecognizer>();
    addGestureRecognizer(swipeToDelete_);
  } else if (!commitsEdits && swipeToDelete_) {
    hideDeleteConfirmation();
    removeGestureRecognizer(swipeToDelete_);
    swipeToDelete_.reset();
  }
}

// A row can be swiped only outside editing mode, when the data source can commit edits, does not
// refuse the row, and the delegate's style is Delete or unanswered.
std::optional<NSIndexPath> UITableView::deletableRowAtPoint(CGPoint point) {
  auto ds = dataSource();
  if (!ds || !dynamic_cast<UITableViewEditingDataSource*>(ds.get()) || editing_) return std::nullopt;
  const auto path = indexPathForRowAtPoint(point);
  if (!path || !ds->tableView_canEditRowAtIndexPath(*this, *path).value_or(true)) return std::nullopt;
  auto d = delegate();
  const auto style = d ? d->tableView_editingStyleForRowAtIndexPath(*this, *path) : std::nullopt;
  if (style.value_or(UITableViewCellEditingStyle::Delete) != UITableViewCellEditingStyle::Delete) return std::nullopt;
  return path;
}

void UITableView::showDeleteConfirmationForRowAtIndexPath(const NSIndexPath& path) {
  // Only one delete button shows at a time.
  hideDeleteConfirmation();
  auto cell = cellForRowAtIndexPath(path);
  if (!cell) return;
  auto d = delegate();
  const auto title = d ? d->tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(*this, path) : std::nullopt;
  // The button's action captures a weak reference, so the cell does not keep the table alive and a
  // press after the table is gone does nothing.
  std::weak_ptr<UITableView> weak = std::static_pointer_cast<UITableView>(shared_from_this());
  cell->showDeleteConfirmation(title.value_or(kDeleteTitle), [weak] {
    if (auto table = weak.lock()) table->commitDeleteConfirmation();
  });
  deleteConfirmation_ = path;
  deleteConfirmationCell_ = cell;
}

void UITableView::hideDeleteConfirmation() {
  deleteConfirmation_.reset();
  if (auto cell = deleteConfirmationCell_.lock()) cell->hideDeleteConfirmation();
  deleteConfirmationCell_.reset();
}

bool UITableView::isDeleteConfirmationButton(const std::shared_ptr<UIView>& view) const {
  const auto cell = deleteConfirmationCell_.lock();
  const auto button = cell ? cell->deleteConfirmationButton() : nullptr;
  // A view inside the button also counts as the button.
  return view && button && (view == button || view->isDescendantOfView(button.get()));
}

void UITableView::commitDeleteConfirmation() {
  if (!deleteConfirmation_) return;
  auto keep = shared_from_this();
  // The path is copied before hideDeleteConfirmation clears the optional.
  const NSIndexPath path = *deleteConfirmation_;
  hideDeleteConfirmation();
  auto ds = dataSource();
  auto editing = dynamic_cast<UITableViewEditingDataSource*>(ds.get());
  // A path that is no longer valid is dropped without calling the data source.
  if (!editing || !isValid(path)) return;
  editing->tableView_commitEditingStyle_forRowAtIndexPath(*this, UITableViewCellEditingStyle::Delete, path);
}

const std::vector<std::string>& UITableView::sectionIndexTitles() {
  loadIfNeeded();
  return indexTitles_;
}

// ---- Drivers

bool UITableView::tapRowAtIndexPath(const NSIndexPath& path) {
  loadIfNeeded();
  if (!isValid(path)) return false;
  // Scrolls only if the row is not fully shown, so its cell exists when it is fetched.
  scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::None, false);
  auto cell = cellForRowAtIndexPath(path);
  if (!cell) return false;
  // With a window the tap goes through Finger as a touch, and its result is returned.
  if (window()) return Finger::tap(cell);
  // Off screen (a table under test on its own): the touch goes to the cell directly.
  cellTouchBegan(*cell);
  cellTouchEnded(*cell, true);
  return true;
}

bool UITableView::swipeLeftOnRowAtIndexPath(const NSIndexPath& path) {
  loadIfNeeded();
  // Swipes need a window because Finger works in window coordinates.
  if (!isValid(path) || !window()) return false;
  scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::None, false);
  auto cell = cellForRowAtIndexPath(path);
  CGPoint point;
  if (!cell || !Finger::touchPoint(cell, point)) return false;
  // Across the row's part on screen, from near its right end to near its left.
  const CGRect row = cell->convertRect_toView(cell->bounds(), nullptr);
  const CGRect list = convertRect_toView(bounds(), nullptr);
  // Clipping the row to the table's span keeps both ends on screen; for example, a row 0..320 in a
  // table 0..300 swipes from 290 to 10.
  const CGFloat left = std::max(CGRectGetMinX(row), CGRectGetMinX(list));
  const CGFloat right = std::min(CGRectGetMaxX(row), CGRectGetMaxX(list));
  const CGPoint from = CGPointMake(right - kSwipeInset, point.y);
  const CGPoint to = CGPointMake(left + kSwipeInset, point.y);
  return Finger::swipe(from, to, 5, window());
}

bool UITableView::tapSectionIndexTitleAtIndex(NSInteger index) {
  loadIfNeeded();
  // An out-of-range index or a table with no sections returns false without scrolling.
  if (index < 0 || index >= static_cast<NSInteger>(indexTitles_.size()) || geometry_.numberOfSections() == 0)
    return false;
  auto ds = dataSource();
  const auto& title = indexTitles_[static_cast<std::size_t>(index)];
  // The data source may map the title to another section, and with no answer the index itself is
  // used. The result is clamped, so 7 in a three-section table becomes section 2.
  NSInteger section = ds ? ds->tableView_sectionForSectionIndexTitle_atIndex(*this, title, index).value_or(index) : index;
  section = std::clamp<NSInteger>(section, 0, geometry_.numberOfSections() - 1);
  if (geometry_.numberOfRows(section) > 0) {
    scrollToRowAtIndexPath_atScrollPosition_animated({section, 0}, UITableViewScrollPosition::Top, false);
  } else {
    const CGFloat y = geometry_.header(section).first - contentInset().top;
    setContentOffset(clampedOffset(CGPointMake(contentOffset().x, y)));
  }
  // Lays out at once so the views for the new offset exist when this returns.
  layoutNow();
  return true;
}

void UITableView::describeForDump(DumpLine& line) const {
  UIScrollView::describeForDump(line);
  if (editing_) line.flags.push_back("editing");
}
