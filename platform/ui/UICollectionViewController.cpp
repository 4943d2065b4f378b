/*
 * Builds the controller's view as a collection view that uses the controller's layout, unless a
 * nib supplies the view.
 */
#include "platform/ui/UICollectionViewController.h"

#include "platform/ui/UIScreen.h"

std::shared_ptr<UICollectionView> UICollectionViewController::collectionView() {
  return std::dynamic_pointer_cast<UICollectionView>(view());
}

void UICollectionViewController::setCollectionView(const std::shared_ptr<UICollectionView>& collectionView) {
  setView(collectionView);
}

void UICollectionViewController::loadView() {
  // With a nib name, the base class loads the view instead.
  if (!nibName().empty()) {
    UIViewController::loadView();
    return;
  }
  auto view = UICollectionView::initWithFrame_collectionViewLayout(UIScreen::mainScreen().bounds(), layout_);
  // The data source and delegate are set to the controller itself, so the concrete type is needed.
  auto self = std::static_pointer_cast<UICollectionViewController>(shared_from_this());
  view->setDataSource(self);
  view->setDelegate(self);
  view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setView(view);
}
