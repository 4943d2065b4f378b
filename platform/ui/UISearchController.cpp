#include "platform/ui/UISearchController.h"

#include "platform/ui/UIWindow.h"

std::shared_ptr<UISearchController> UISearchController::initWithSearchResultsController(
    const std::shared_ptr<UIViewController>& resultsController) {
  auto controller = std::make_shared<UISearchController>(resultsController);
  controller->searchBar_->addListener(std::static_pointer_cast<UISearchController>(controller->shared_from_this()));
  if (resultsController) {
    controller->addChildViewController(resultsController);
    resultsController->didMoveToParentViewController(controller);
  }
  return controller;
}

UISearchController::UISearchController(std::shared_ptr<UIViewController> resultsController)
    : searchBar_(UISearchBar::initWithFrame(CGRectMake(0, 0, 320, 44))), results_(std::move(resultsController)) {}

std::shared_ptr<UIViewController> UISearchController::presentationContext() const {
  std::shared_ptr<UIViewController> owner;
  for (auto v = std::static_pointer_cast<UIView>(searchBar_); v && !owner; v = v->superview())
    owner = v->owningViewController();
  for (auto c = owner; c; c = c->parentViewController())
    if (c->definesPresentationContext()) return c;
  if (auto window = searchBar_->window(); window && window->rootViewController()) return window->rootViewController();
  return owner;
}

void UISearchController::placeResults() {
  auto context = context_.lock();
  if (!context || !results_) return;
  auto container = context->view();
  auto mine = view();
  mine->setFrame(container->bounds());
  CGFloat top = 0;
  if (searchBar_->window() && searchBar_->window() == container->window())
    top = std::max<CGFloat>(CGRectGetMaxY(searchBar_->convertRect_toView(searchBar_->bounds(), mine)), 0);
  const CGRect b = mine->bounds();
  auto resultsView = results_->view();
  resultsView->setFrame(CGRectMake(0, top, b.size.width, std::max<CGFloat>(b.size.height - top, 0)));
  if (resultsView->superview() != mine) mine->addSubview(resultsView);
  resultsView->setHidden(searchBar_->text().empty());
}

void UISearchController::setActive(bool active) {
  if (active == active_) return;
  auto keep = shared_from_this();
  auto self = std::static_pointer_cast<UISearchController>(keep);
  if (active) {
    auto context = presentationContext();
    if (auto d = delegate()) d->willPresentSearchController(*this);
    active_ = true;
    context_ = context;
    searchBar_->setShowsCancelButton(true);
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
  if (isViewLoaded() && view()->superview()) {
    beginAppearanceTransition_animated(false, false);
    view()->removeFromSuperview();
    endAppearanceTransition();
  }
  context_.reset();
  searchBar_->setShowsCancelButton(false);
  searchBar_->resignFirstResponder();
  if (auto d = delegate()) d->didDismissSearchController(*this);
}

void UISearchController::searchBarDidBeginEditing(UISearchBar&) { setActive(true); }

void UISearchController::searchBarDidChangeText(UISearchBar&) {
  auto keep = shared_from_this();
  if (!active_) {
    setActive(true);
    return;
  }
  placeResults();
  if (auto u = searchResultsUpdater()) u->updateSearchResultsForSearchController(*this);
}

void UISearchController::searchBarDidPressCancel(UISearchBar& bar) {
  bar.setText("");
  setActive(false);
}

void UISearchController::dismissWithoutPresentation(bool, std::function<void()> completion) {
  setActive(false);
  if (completion) completion();
}
