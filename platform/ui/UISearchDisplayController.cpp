/*
 * Runs the older search flow around a bar the caller supplies and a contents screen held weakly. A
 * plain results table is built on first use; while active with text it lies over the contents view
 * below the bar, and otherwise it is removed but kept. Editing the bar activates the controller,
 * each text change reloads the table unless the delegate declines and then shows or hides it, and
 * cancel clears the text and deactivates. The results data source and delegate are kept weakly and
 * handed to the table when it is made or when they are set.
 */
#include "platform/ui/UISearchDisplayController.h"

#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

std::shared_ptr<UISearchDisplayController> UISearchDisplayController::initWithSearchBar_contentsController(
    const std::shared_ptr<UISearchBar>& searchBar, const std::shared_ptr<UIViewController>& contentsController) {
  auto controller = std::make_shared<UISearchDisplayController>(searchBar, contentsController);
  // The bar keeps the controller only weakly, so the caller must hold the returned pointer for the
  // controller to keep working.
  if (searchBar) searchBar->addListener(controller);
  return controller;
}

UISearchDisplayController::UISearchDisplayController(std::shared_ptr<UISearchBar> searchBar,
                                                     const std::shared_ptr<UIViewController>& contents)
    : searchBar_(std::move(searchBar)), contents_(contents) {}

std::shared_ptr<UITableView> UISearchDisplayController::searchResultsTableView() {
  if (!resultsTable_) {
    auto contents = searchContentsController();
    // If the contents screen is gone, the table starts at 320 by 568.
    const CGRect frame = contents ? contents->view()->bounds() : CGRectMake(0, 0, 320, 568);
    resultsTable_ = UITableView::initWithFrame_style(frame, UITableViewStyle::Plain);
    // Passes whatever the weak references still hold, which may be null.
    resultsTable_->setDataSource(resultsDataSource_.lock());
    resultsTable_->setDelegate(resultsDelegate_.lock());
  }
  return resultsTable_;
}

void UISearchDisplayController::setSearchResultsDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource) {
  resultsDataSource_ = dataSource;
  // Before the table exists the value is only stored, and it is applied when the table is made.
  if (resultsTable_) resultsTable_->setDataSource(dataSource);
}

void UISearchDisplayController::setSearchResultsDelegate(const std::shared_ptr<UITableViewDelegate>& delegate) {
  resultsDelegate_ = delegate;
  if (resultsTable_) resultsTable_->setDelegate(delegate);
}

// Any superview counts as showing.
bool UISearchDisplayController::isShowingResults() const { return resultsTable_ && resultsTable_->superview(); }

void UISearchDisplayController::showResults(bool show) {
  auto contents = searchContentsController();
  // Hiding, or having no contents screen, removes the table but keeps it for reuse.
  if (!show || !contents) {
    if (resultsTable_) resultsTable_->removeFromSuperview();
    return;
  }
  auto table = searchResultsTableView();
  auto container = contents->view();
  // Below the bar, over the rest of the contents screen.
  CGFloat top = 0;
  if (searchBar_ && searchBar_->window() && searchBar_->window() == container->window()) {
    const CGRect bar = searchBar_->convertRect_toView(searchBar_->bounds(), container);
    // Measured from the bounds origin, which may be non-zero. With origin y 100 and the bar ending
    // at 144 in container coordinates, top is 44, so the table sits at y 144 with the height
    // reduced by 44; a negative result is clamped to 0.
    top = std::max<CGFloat>(CGRectGetMaxY(bar) - container->bounds().origin.y, 0);
  }
  const CGRect b = container->bounds();
  table->setFrame(CGRectMake(b.origin.x, b.origin.y + top, b.size.width, std::max<CGFloat>(b.size.height - top, 0)));
  // Re-adding is skipped when the table is already in the container.
  if (table->superview() != container) container->addSubview(table);
}

void UISearchDisplayController::setActive_animated(bool active, bool) {
  if (active == active_) return;
  auto keep = shared_from_this();
  if (active) {
    if (auto d = delegate()) d->searchDisplayControllerWillBeginSearch(*this);
    active_ = true;
    if (searchBar_) searchBar_->setShowsCancelButton(true);
    // Activation shows results only if the bar already holds text.
    showResults(searchBar_ && !searchBar_->text().empty());
    if (auto d = delegate()) d->searchDisplayControllerDidBeginSearch(*this);
    return;
  }
  if (auto d = delegate()) d->searchDisplayControllerWillEndSearch(*this);
  active_ = false;
  // The table leaves the screen before the bar is resigned.
  showResults(false);
  if (searchBar_) {
    searchBar_->setShowsCancelButton(false);
    searchBar_->resignFirstResponder();
  }
  if (auto d = delegate()) d->searchDisplayControllerDidEndSearch(*this);
}

void UISearchDisplayController::searchBarDidBeginEditing(UISearchBar&) { setActive_animated(true, true); }

void UISearchDisplayController::searchBarDidChangeText(UISearchBar& bar) {
  auto keep = shared_from_this();
  // Activates first, which may already show results; the reload and placement below still follow.
  if (!active_) setActive_animated(true, true);
  auto d = delegate();
  // Reloads when there is no delegate or its answer is nullopt; this call also creates the table
  // if needed.
  if (!d || d->searchDisplayController_shouldReloadTableForSearchString(*this, bar.text()).value_or(true))
    searchResultsTableView()->reloadData();
  showResults(!bar.text().empty());
}

void UISearchDisplayController::searchBarDidPressCancel(UISearchBar& bar) {
  // setText is silent, so no text-change callback follows.
  bar.setText("");
  setActive_animated(false, true);
}
