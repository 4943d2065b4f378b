/*
 * Declares the delegate's optional hooks for highlighting, selection, display and supplementary
 * views. Each has a do-nothing or unanswered default, so a delegate overrides only what it needs.
 * The "should" questions return an optional; the "did" and "will" calls return nothing.
 */
#pragma once
// What a collection view tells and asks its delegate (also its scroll view
// delegate). Answers left at nullopt mean "not answered" (YES).

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIScrollViewDelegate.h"

class UICollectionView;
class UICollectionViewCell;
class UICollectionReusableView;

// Virtual inheritance keeps a single scroll view delegate base when a class also reaches it
// through another path.
class UICollectionViewDelegate : public virtual UIScrollViewDelegate {
 public:
  // Asked before a touch highlights an item; nullopt lets the highlight happen.
  virtual std::optional<bool> collectionView_shouldHighlightItemAtIndexPath(UICollectionView&, const NSIndexPath&) {
    return std::nullopt;
  }
  virtual void collectionView_didHighlightItemAtIndexPath(UICollectionView&, const NSIndexPath&) {}
  virtual void collectionView_didUnhighlightItemAtIndexPath(UICollectionView&, const NSIndexPath&) {}
  // Returning false keeps the item from being selected; nullopt means yes.
  virtual std::optional<bool> collectionView_shouldSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) {
    return std::nullopt;
  }
  // Returning false keeps a selected item selected; nullopt means yes.
  virtual std::optional<bool> collectionView_shouldDeselectItemAtIndexPath(UICollectionView&, const NSIndexPath&) {
    return std::nullopt;
  }
  virtual void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) {}
  virtual void collectionView_didDeselectItemAtIndexPath(UICollectionView&, const NSIndexPath&) {}
  // Only for items that enter the visible rect (and after a reload).
  virtual void collectionView_willDisplayCell_forItemAtIndexPath(UICollectionView&,
                                                                 const std::shared_ptr<UICollectionViewCell>&,
                                                                 const NSIndexPath&) {}
  // Counterpart of willDisplayCell, for a cell leaving the display.
  virtual void collectionView_didEndDisplayingCell_forItemAtIndexPath(UICollectionView&,
                                                                      const std::shared_ptr<UICollectionViewCell>&,
                                                                      const NSIndexPath&) {}
  // The kind string tells whether the view is a header or a footer.
  virtual void collectionView_willDisplaySupplementaryView_forElementKind_atIndexPath(
      UICollectionView&, const std::shared_ptr<UICollectionReusableView>&, const std::string&, const NSIndexPath&) {}
};
