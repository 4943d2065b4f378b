#include "platform/ui/UIImageView.h"

std::shared_ptr<UIImageView> UIImageView::initWithImage(const std::shared_ptr<UIImage>& image) {
  const CGSize size = image ? image->size() : CGSizeZero;
  auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, size.width, size.height));
  view->setImage(image);
  return view;
}

UIImageView::UIImageView(const CGRect& frame) : UIView(frame) { setUserInteractionEnabled(false); }

void UIImageView::setImage(const std::shared_ptr<UIImage>& image) {
  image_ = image;
  setNeedsDisplay();
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
  return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

CGSize UIImageView::sizeThatFits(CGSize) const { return image_ ? image_->size() : CGSizeZero; }

CGSize UIImageView::intrinsicContentSize() const {
  if (!image_) return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
  return image_->size();
}

void UIImageView::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  if (auto img = displayedImage()) line.image = img->name().empty() ? "(pixels)" : img->name();
}
