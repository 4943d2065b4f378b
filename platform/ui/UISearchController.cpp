/*
 * Runs the search controller's activation. The factory registers the controller as a weak listener
 * of its own bar and adopts the results screen as a child. Beginning to edit or changing the bar's
 * text activates it. Activation picks a presentation context, lays the controller's view out
 * inside that context's view below the bar, adds it there and asks the updater to update.
 * Deactivation removes the view, drops the weak context_, hides cancel and resigns the bar. When
 * the context is gone, placeResults does nothing.
 */
#include "platform/ui/UISearchController.h"

#include <algorithm>

#include "platform/ui/UIWindow.h"

std::shared_ptr<UISearchController> UISearchController::initWithSearchResultsController(
    const std::shared_ptr<UIViewController>& resultsController) {
  auto controller = std::make_shared<UISearchController>(resultsController);
  // Registration needs shared_from_this, so it must wait until make_shared has run and cannot
  // happen in the constructor. The bar keeps only a weak reference, so it does not keep the
  // controller alive.
  controller->searchBar_->addListener(std::static_pointer_cast<UISearchController>(controller->shared_from_this()));
  if (resultsController) {
    // The child is added first and told of its new parent afterwards, as containment expects.
    controller->addChildViewController(resultsController);
    resultsController->didMoveToParentViewController(controller);
  }
  return controller;
}

UISearchController::UISearchController(std::shared_ptr<UIViewController> resultsController)
    : searchBar_(UISearchBar::initWithFrame(CGRectMake(0, 0, 320, 44))), results_(std::move(resultsController)) {}

std::shared_ptr<UIViewController> UISearchController::presentationContext() const {
  std::shared_ptr<UIViewController> owner;
  // Walks up from the bar to the first view that has an owning controller.
  for (auto v = std::static_pointer_cast<UIView>(searchBar_); v && !owner; v = v->superview())
    owner = v->owningViewController();
  // From that owner, climbs the parent chain to the first controller that defines a presentation
  // context.
  for (auto c = owner; c; c = c->parentViewController())
    if (c->definesPresentationContext()) return c;
  // Without one, the window's root screen wins; the owner is used only when the bar has no window
  // or the window has no root.
  if (auto window = searchBar_->window(); window && window->rootViewController()) return window->rootViewController();
  return owner;
}

void UISearchController::placeResults() {
  auto context = context_.lock();
  if (!context || !results_) return;
  auto container = context->view();
  auto mine = view();
  // The search lies below the bar, never over it: the bar's field, clear
  // and cancel buttons keep taking the finger while the results show.
  const CGRect area = container->bounds();
  // The top moves down to the bar's bottom only when the bar and the container share a window. For
  // container bounds (0,0,320,568) and a bar ending at y 108 in it, the frame is (0,108,320,460).
  CGFloat top = CGRectGetMinY(area);
  if (searchBar_->window() && searchBar_->window() == container->window())
    top = std::max(top, CGRectGetMaxY(searchBar_->convertRect_toView(searchBar_->bounds(), container)));
  // The clamp keeps the height at zero or more when the bar lies below the container.
  top = std::min(top, CGRectGetMaxY(area));
  mine->setFrame(CGRectMake(CGRectGetMinX(area), top, area.size.width, CGRectGetMaxY(area) - top));
  auto resultsView = results_->view();
  resultsView->setFrame(mine->bounds());
  if (resultsView->superview() != mine) mine->addSubview(resultsView);
  // The results stay hidden until the bar holds text.
  resultsView->setHidden(searchBar_->text().empty());
}

void UISearchController::setActive(bool active) {
  // A repeated call to the same state does nothing and sends no callbacks.
  if (active == active_) return;
  auto keep = shared_from_this();
  auto self = std::static_pointer_cast<UISearchController>(keep);
  if (active) {
    // The context is chosen before willPresent, and active_ is set only after it.
    auto context = presentationContext();
    if (auto d = delegate()) d->willPresentSearchController(*this);
    active_ = true;
    context_ = context;
    searchBar_->setShowsCancelButton(true);
    // Without a context no view is shown, but the cancel button, the updater and didPresent still
    // run.
    if (context) {
      placeResults();
      beginAppearanceTransition_animated(true, false);
      context->view()->addSubview(view());
      endAppearanceTransition();
    }
    if (auto u = searchResultsUpdater()) u->updateSearchResultsForSearchController(*this);
    if (auto d = delegate()) d->didPresentSearchController(*this);
    return;
  }
  if (auto d = delegate()) d->willDismissSearchController(*this);
  active_ = false;
  // Checks isViewLoaded first, so view() is only touched when the view exists and is in a
  // superview.
  if (isViewLoaded() && view()->superview()) {
    beginAppearanceTransition_animated(false, false);
    view()->removeFromSuperview();
    endAppearanceTransition();
  }
  context_.reset();
  searchBar_->setShowsCancelButton(false);
  // This resign still asks the bar's delegate, which may refuse and keep focus.
  searchBar_->resignFirstResponder();
  if (auto d = delegate()) d->didDismissSearchController(*this);
}

void UISearchController::searchBarDidBeginEditing(UISearchBar&) { setActive(true); }

void UISearchController::searchBarDidChangeText(UISearchBar&) {
  auto keep = shared_from_this();
  // The first change while inactive activates, and activation already asks the updater, so
  // returning avoids a second update.
  if (!active_) {
    setActive(true);
    return;
  }
  placeResults();
  if (auto u = searchResultsUpdater()) u->updateSearchResultsForSearchController(*this);
}

void UISearchController::searchBarDidPressCancel(UISearchBar& bar) {
  // setText does not notify, so clearing here does not re-enter searchBarDidChangeText.
  bar.setText("");
  setActive(false);
}

// The animated flag is ignored; the completion runs synchronously after deactivation.
void UISearchController::dismissWithoutPresentation(bool, std::function<void()> completion) {
  setActive(false);
  if (completion) completion();
}
