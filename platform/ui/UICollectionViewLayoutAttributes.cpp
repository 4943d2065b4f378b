/*
 * Builds layout attributes through two factories and converts between the frame callers set and
 * the centre-plus-size it keeps. frame() and setFrame() undo each other: setFrame({10,20,100,40})
 * stores size 100x40 and centre (60,40), and frame() gives back origin 60-50=10 and 40-20=20. The
 * affine transform is read and written through the 3D transform, so the two are one stored value.
 */
#include "platform/ui/UICollectionViewLayoutAttributes.h"

#include "platform/ui/CALayer.h"

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(
    const NSIndexPath& path) {
  // The category stays Cell and the kind stays empty, from the member defaults.
  auto a = std::make_shared<UICollectionViewLayoutAttributes>();
  a->indexPath_ = path;
  return a;
}

std::shared_ptr<UICollectionViewLayoutAttributes>
UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind_withIndexPath(const std::string& kind,
                                                                                        const NSIndexPath& path) {
  auto a = std::make_shared<UICollectionViewLayoutAttributes>();
  a->indexPath_ = path;
  a->category_ = UICollectionElementCategory::SupplementaryView;
  a->kind_ = kind;
  return a;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewLayoutAttributes::copy() const {
  // Copies every field into a new object, so changes to the copy leave this one unchanged.
  return std::make_shared<UICollectionViewLayoutAttributes>(*this);
}

CGRect UICollectionViewLayoutAttributes::frame() const {
  return CGRectMake(center_.x - size_.width / 2, center_.y - size_.height / 2, size_.width, size_.height);
}

void UICollectionViewLayoutAttributes::setFrame(const CGRect& frame) {
  size_ = frame.size;
  center_ = CGPointMake(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
}

CGAffineTransform UICollectionViewLayoutAttributes::transform() const {
  // Only the affine part is returned, so a 3D component such as a z translation does not show in
  // this read.
  return CATransform3DGetAffineTransform(transform3D_);
}

void UICollectionViewLayoutAttributes::setTransform(const CGAffineTransform& t) {
  transform3D_ = CATransform3DMakeAffineTransform(t);
}
