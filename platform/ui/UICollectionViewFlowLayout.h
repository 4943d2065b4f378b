#pragma once
// The flow layout: items in lines, line after line, section after section.
// Vertical scrolling fills rows left to right; horizontal scrolling fills
// columns top to bottom, columns left to right. Sizes, spacings and insets
// come from the delegate where it answers, else from the layout's own values.
//
// Our placement rule: a line takes items while they fit (with the minimum
// spacing between them); every line but a section's last spreads its spare
// room between its items; a lone item and the last line start at the leading
// edge with the minimum spacing. Items are centred across their line. Section headers span the width (vertical) or the height
// (horizontal) before the section's insets, footers after them.

#include <optional>
#include <vector>

#include "platform/ui/UICollectionViewLayout.h"

enum class UICollectionViewScrollDirection { Vertical = 0, Horizontal };

class UICollectionViewDelegateFlowLayout;

class UICollectionViewFlowLayout : public UICollectionViewLayout {
 public:
  static std::shared_ptr<UICollectionViewFlowLayout> init() { return std::make_shared<UICollectionViewFlowLayout>(); }

  CGSize itemSize() const { return itemSize_; }
  void setItemSize(CGSize s) { itemSize_ = s; invalidateLayout(); }
  CGFloat minimumLineSpacing() const { return lineSpacing_; }
  void setMinimumLineSpacing(CGFloat v) { lineSpacing_ = v; invalidateLayout(); }
  CGFloat minimumInteritemSpacing() const { return itemSpacing_; }
  void setMinimumInteritemSpacing(CGFloat v) { itemSpacing_ = v; invalidateLayout(); }
  UIEdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(UIEdgeInsets i) { sectionInset_ = i; invalidateLayout(); }
  UICollectionViewScrollDirection scrollDirection() const { return direction_; }
  void setScrollDirection(UICollectionViewScrollDirection d) { direction_ = d; invalidateLayout(); }
  CGSize headerReferenceSize() const { return headerSize_; }
  void setHeaderReferenceSize(CGSize s) { headerSize_ = s; invalidateLayout(); }
  CGSize footerReferenceSize() const { return footerSize_; }
  void setFooterReferenceSize(CGSize s) { footerSize_ = s; invalidateLayout(); }

  void prepareLayout() override;
  CGSize collectionViewContentSize() override { return contentSize_; }
  std::vector<Attributes> layoutAttributesForElementsInRect(const CGRect& rect) override;
  Attributes layoutAttributesForItemAtIndexPath(const NSIndexPath& path) override;
  Attributes layoutAttributesForSupplementaryViewOfKind_atIndexPath(const std::string& kind,
                                                                  const NSIndexPath& path) override;
  // When the collection view changes size.
  bool shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) override;

 private:
  struct Section {
    std::vector<CGRect> items;
    std::optional<CGRect> header;
    std::optional<CGRect> footer;
  };
  Section layoutSection(UICollectionView& cv, UICollectionViewDelegateFlowLayout* d, NSInteger section,
                        CGFloat& position);

  CGSize itemSize_{50, 50};
  CGFloat lineSpacing_ = 10;
  CGFloat itemSpacing_ = 10;
  UIEdgeInsets sectionInset_;
  UICollectionViewScrollDirection direction_ = UICollectionViewScrollDirection::Vertical;
  CGSize headerSize_;
  CGSize footerSize_;

  std::vector<Section> sections_;
  CGSize contentSize_;
  CGSize preparedSize_;
};
