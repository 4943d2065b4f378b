/*
 * Declares the per-element attributes record, its element category and the kind strings for
 * section headers and footers. The factories fix the index path, category and kind. After that,
 * the geometry setters may be called in any order. Because the frame is stored only as centre and
 * size, setting the centre moves the frame and setting the size grows it around the same centre.
 * bounds always starts at the origin and ignores the centre.
 */
#pragma once
// Where one element of a collection view goes and how it looks: frame (kept
// as centre and size), alpha, transforms, z-index and hidden. Layouts hand
// out copies, so a subclass may change what its base returned.

#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/ui/NSIndexPath.h"

enum class UICollectionElementCategory { Cell = 0, SupplementaryView, DecorationView };

// Kind names for section headers and footers, passed as `kind` to the supplementary factory and
// returned by representedElementKind().
inline const std::string UICollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline const std::string UICollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

class UICollectionViewLayoutAttributes {
 public:
  static std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForCellWithIndexPath(const NSIndexPath& path);
  static std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind_withIndexPath(
      const std::string& kind, const NSIndexPath& path);
  // The returned object has every field copied, including transform, alpha, z-index and hidden.
  std::shared_ptr<UICollectionViewLayoutAttributes> copy() const;

  const NSIndexPath& indexPath() const { return indexPath_; }
  // Only the index path can change after creation; category and kind keep what the factory set.
  void setIndexPath(const NSIndexPath& path) { indexPath_ = path; }
  UICollectionElementCategory representedElementCategory() const { return category_; }
  // The supplementary kind; empty for cells.
  const std::string& representedElementKind() const { return kind_; }

  CGRect frame() const;
  void setFrame(const CGRect& frame);
  CGPoint center() const { return center_; }
  // Moves the frame without changing its size.
  void setCenter(CGPoint c) { center_ = c; }
  CGSize size() const { return size_; }
  // Resizes around the unchanged centre: with size 100x40 at centre (60,40) the frame origin is
  // (10,20); setting 200x40 moves the origin to (-40,20).
  void setSize(CGSize s) { size_ = s; }
  CGRect bounds() const { return CGRectMake(0, 0, size_.width, size_.height); }
  const CATransform3D& transform3D() const { return transform3D_; }
  void setTransform3D(const CATransform3D& t) { transform3D_ = t; }
  CGAffineTransform transform() const;
  void setTransform(const CGAffineTransform& t);
  CGFloat alpha() const { return alpha_; }
  void setAlpha(CGFloat a) { alpha_ = a; }
  NSInteger zIndex() const { return zIndex_; }
  void setZIndex(NSInteger z) { zIndex_ = z; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool on) { hidden_ = on; }

 private:
  NSIndexPath indexPath_;
  UICollectionElementCategory category_ = UICollectionElementCategory::Cell;
  std::string kind_;
  CGPoint center_;
  CGSize size_;
  // Identity, so transform() reads as the identity affine transform until one is set.
  CATransform3D transform3D_ = CATransform3DIdentity;
  CGFloat alpha_ = 1;
  NSInteger zIndex_ = 0;
  bool hidden_ = false;
};
