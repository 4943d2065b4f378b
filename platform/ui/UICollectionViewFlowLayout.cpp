/*
 * Computes a flow layout by laying out every section in order. prepareLayout walks the sections,
 * passing a running position along the scroll axis into layoutSection, and keeps the frames it
 * gets back. The end position becomes the content length. The attribute queries then read only
 * these stored frames, so they reflect the last prepareLayout call. The prepared size is
 * remembered so that a bounds change of the same size does not lay everything out again.
 */
#include "platform/ui/UICollectionViewFlowLayout.h"

#include <algorithm>

#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"

namespace {

// Tolerance for rounding, so items whose sizes sum to exactly the available room still share a
// line.
constexpr CGFloat kFitSlack = 1e-6;

// Zero-sized elements count when they lie inside the rect.
bool meetsInclusive(const CGRect& element, const CGRect& rect) {
  // CGRectIntersectsRect is not used for zero-sized frames; the origin test covers them instead,
  // boundaries included.
  if (element.size.width > 0 && element.size.height > 0) return CGRectIntersectsRect(element, rect);
  return element.origin.x >= CGRectGetMinX(rect) && element.origin.x <= CGRectGetMaxX(rect) &&
         element.origin.y >= CGRectGetMinY(rect) && element.origin.y <= CGRectGetMaxY(rect);
}

}  // namespace

// pos comes in at the section's start along the scroll axis and goes out past its footer, so
// sections follow one another.
UICollectionViewFlowLayout::Section UICollectionViewFlowLayout::layoutSection(UICollectionView& cv,
                                                                             UICollectionViewDelegateFlowLayout* d,
                                                                             NSInteger section, CGFloat& pos) {
  const bool vertical = direction_ == UICollectionViewScrollDirection::Vertical;
  const CGSize bounds = cv.bounds().size;
  // Each value is asked of the delegate once per section; with no delegate, or a nullopt answer,
  // the layout's own property applies.
  const UIEdgeInsets inset = d ? d->collectionView_layout_insetForSectionAtIndex(cv, *this, section).value_or(sectionInset_)
                               : sectionInset_;
  const CGFloat lineSpacing =
      d ? d->collectionView_layout_minimumLineSpacingForSectionAtIndex(cv, *this, section).value_or(lineSpacing_)
        : lineSpacing_;
  const CGFloat itemSpacing =
      d ? d->collectionView_layout_minimumInteritemSpacingForSectionAtIndex(cv, *this, section).value_or(itemSpacing_)
        : itemSpacing_;
  const CGSize header =
      d ? d->collectionView_layout_referenceSizeForHeaderInSection(cv, *this, section).value_or(headerSize_) : headerSize_;
  const CGSize footer =
      d ? d->collectionView_layout_referenceSizeForFooterInSection(cv, *this, section).value_or(footerSize_) : footerSize_;

  // Along a line (u) and across lines (v).
  const CGFloat uLead = vertical ? inset.left : inset.top;
  // Room along a line inside the insets, for example a width of 320 with 10 left and 10 right
  // leaves 300.
  const CGFloat available = vertical ? bounds.width - inset.left - inset.right : bounds.height - inset.top - inset.bottom;
  // Turns along/across coordinates into x/y, swapping them for horizontal scrolling so one
  // placement routine serves both directions.
  auto rect = [vertical](CGFloat u, CGFloat v, CGFloat su, CGFloat sv) {
    return vertical ? CGRectMake(u, v, su, sv) : CGRectMake(v, u, sv, su);
  };

  Section out;
  const CGFloat headerExtent = vertical ? header.height : header.width;
  if (headerExtent > 0) {
    // Headers span the full cross size from the current position, ignoring the section insets.
    out.header = vertical ? CGRectMake(0, pos, bounds.width, headerExtent) : CGRectMake(pos, 0, headerExtent, bounds.height);
    pos += headerExtent;
  }
  // An empty section adds only its header and footer, with no insets.
  const NSInteger count = cv.numberOfItemsInSection(section);
  if (count > 0) {
    pos += vertical ? inset.top : inset.left;
    struct Item {
      NSInteger index;
      CGFloat su, sv;
    };
    // Starts with one empty line; a line is never left empty, because its first item goes in
    // whatever its size.
    std::vector<std::vector<Item>> lines(1);
    CGFloat used = 0;
    for (NSInteger i = 0; i < count; ++i) {
      const CGSize s = d ? d->collectionView_layout_sizeForItemAtIndexPath(cv, *this, {section, i}).value_or(itemSize_)
                         : itemSize_;
      const Item item{i, vertical ? s.width : s.height, vertical ? s.height : s.width};
      // An item wraps only when the line already holds one. With 300 available, spacing 10 and
      // items 80 wide, the line fills 80, 170, 260; the fourth would reach 350, so it starts a new
      // line.
      if (!lines.back().empty() && used + itemSpacing + item.su > available + kFitSlack) {
        lines.emplace_back();
        used = 0;
      }
      used += (lines.back().empty() ? 0 : itemSpacing) + item.su;
      lines.back().push_back(item);
    }
    // Frames are stored by item index, so an item's slot is its row.
    out.items.resize(static_cast<std::size_t>(count));
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const auto& line = lines[l];
      const bool last = l + 1 == lines.size();
      CGFloat total = 0, extent = 0;
      for (const auto& item : line) {
        total += item.su;
        extent = std::max(extent, item.sv);
      }
      CGFloat u = uLead, gap = itemSpacing;
      // Spare room is shared between the gaps: 300 available and three items 80 wide leave 60,
      // giving gaps of 30 with the outer items touching both insets.
      if (!last && line.size() > 1) gap = (available - total) / static_cast<CGFloat>(line.size() - 1);
      for (const auto& item : line) {
        out.items[static_cast<std::size_t>(item.index)] = rect(u, pos + (extent - item.sv) / 2, item.su, item.sv);
        u += item.su + gap;
      }
      // The line spacing follows every line except the section's last.
      pos += extent + (last ? 0 : lineSpacing);
    }
    pos += vertical ? inset.bottom : inset.right;
  }
  const CGFloat footerExtent = vertical ? footer.height : footer.width;
  if (footerExtent > 0) {
    out.footer = vertical ? CGRectMake(0, pos, bounds.width, footerExtent) : CGRectMake(pos, 0, footerExtent, bounds.height);
    pos += footerExtent;
  }
  return out;
}

void UICollectionViewFlowLayout::prepareLayout() {
  // Cleared first, so with no collection view the layout reports nothing and a zero content size.
  sections_.clear();
  contentSize_ = CGSizeZero;
  auto cv = collectionView();
  if (!cv) return;
  // The delegate is consulted only when it is a flow layout delegate; otherwise d is null and the
  // properties apply.
  auto d = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(cv->delegate());
  CGFloat pos = 0;
  const NSInteger count = cv->numberOfSections();
  for (NSInteger s = 0; s < count; ++s) sections_.push_back(layoutSection(*cv, d.get(), s, pos));
  const CGSize bounds = cv->bounds().size;
  // Recorded for shouldInvalidateLayoutForBoundsChange.
  preparedSize_ = bounds;
  // The cross size equals the bounds, so content scrolls along one axis only.
  contentSize_ = direction_ == UICollectionViewScrollDirection::Vertical ? CGSizeMake(bounds.width, pos)
                                                                        : CGSizeMake(pos, bounds.height);
}

std::vector<UICollectionViewLayout::Attributes> UICollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const CGRect& rect) {
  std::vector<Attributes> out;
  // Results come in section order, with the header, then the items by row, then the footer.
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const auto section = static_cast<NSInteger>(s);
    const auto& laid = sections_[s];
    if (laid.header && meetsInclusive(*laid.header, rect)) {
      auto a = UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind_withIndexPath(
          UICollectionElementKindSectionHeader, {section, 0});
      a->setFrame(*laid.header);
      out.push_back(a);
    }
    for (std::size_t i = 0; i < laid.items.size(); ++i) {
      if (!meetsInclusive(laid.items[i], rect)) continue;
      auto a = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath({section, static_cast<NSInteger>(i)});
      a->setFrame(laid.items[i]);
      out.push_back(a);
    }
    if (laid.footer && meetsInclusive(*laid.footer, rect)) {
      auto a = UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind_withIndexPath(
          UICollectionElementKindSectionFooter, {section, 0});
      a->setFrame(*laid.footer);
      out.push_back(a);
    }
  }
  return out;
}

UICollectionViewLayout::Attributes UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const NSIndexPath& path) {
  // A path outside the prepared sections or rows returns null.
  if (path.section < 0 || path.section >= static_cast<NSInteger>(sections_.size())) return nullptr;
  const auto& items = sections_[static_cast<std::size_t>(path.section)].items;
  if (path.row < 0 || path.row >= static_cast<NSInteger>(items.size())) return nullptr;
  auto a = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(path);
  a->setFrame(items[static_cast<std::size_t>(path.row)]);
  return a;
}

UICollectionViewLayout::Attributes UICollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind_atIndexPath(
    const std::string& kind, const NSIndexPath& path) {
  if (path.section < 0 || path.section >= static_cast<NSInteger>(sections_.size())) return nullptr;
  const auto& laid = sections_[static_cast<std::size_t>(path.section)];
  // Any kind other than header or footer finds no frame and returns null.
  const auto& frame = kind == UICollectionElementKindSectionHeader ? laid.header
                      : kind == UICollectionElementKindSectionFooter ? laid.footer
                                                                     : std::optional<CGRect>{};
  if (!frame) return nullptr;
  auto a = UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind_withIndexPath(kind, path);
  a->setFrame(*frame);
  return a;
}

bool UICollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) {
  // Only a size change calls for a new layout; scrolling changes only the origin.
  return newBounds.size != preparedSize_;
}
