/*
 * The controller keeps the layout it was created with and hands it to the collection view when
 * loadView builds the view. The collection view it exposes is its view cast to a collection view,
 * so it is null until a view exists or if another kind of view was set. Its own answers report
 * zero items and no cells.
 */
#pragma once
// A screen whose view is a collection view with the given layout, with the
// screen as its data source and delegate.

#include <memory>

#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UIViewController.h"

class UICollectionViewController : public UIViewController,
                                   public UICollectionViewDataSource,
                                   public UICollectionViewDelegateFlowLayout {
 public:
  static std::shared_ptr<UICollectionViewController> initWithCollectionViewLayout(
      const std::shared_ptr<UICollectionViewLayout>& layout) {
    return std::make_shared<UICollectionViewController>(layout);
  }
  explicit UICollectionViewController(std::shared_ptr<UICollectionViewLayout> layout) : layout_(std::move(layout)) {}

  std::shared_ptr<UICollectionView> collectionView();
  void setCollectionView(const std::shared_ptr<UICollectionView>& collectionView);
  const std::shared_ptr<UICollectionViewLayout>& collectionViewLayout() const { return layout_; }

  void loadView() override;

  // Zero items for every section until a subclass answers, so the view starts empty.
  NSInteger collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) override { return 0; }
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView&,
                                                                              const NSIndexPath&) override {
    return nullptr;
  }

 private:
  // Kept even after the view is built; collectionViewLayout returns this, not the view's layout.
  std::shared_ptr<UICollectionViewLayout> layout_;
};
