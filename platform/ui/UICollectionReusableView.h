#pragma once
// A view a collection view places by layout attributes and reuses by
// identifier (section headers and footers, and the base of cells).

#include <memory>
#include <string>

#include "platform/ui/UICollectionViewLayoutAttributes.h"
#include "platform/ui/UIView.h"

class UICollectionReusableView : public UIView {
 public:
  static std::shared_ptr<UICollectionReusableView> initWithFrame(const CGRect& frame) {
    return std::make_shared<UICollectionReusableView>(frame);
  }
  explicit UICollectionReusableView(const CGRect& frame = CGRectZero) : UIView(frame) {}

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
  virtual void prepareForReuse() {}
  // After the collection view has applied the attributes to the view.
  virtual void applyLayoutAttributes(const UICollectionViewLayoutAttributes& /*attributes*/) {}

 private:
  std::string reuseIdentifier_;
};
