/*
 * Runs the spinner by flipping its hidden state on start and stop, and adds an animating flag to
 * its screen-dump line.
 */
#include "platform/ui/UIActivityIndicatorView.h"

std::shared_ptr<UIActivityIndicatorView> UIActivityIndicatorView::initWithActivityIndicatorStyle(
    UIActivityIndicatorViewStyle style) {
  return std::make_shared<UIActivityIndicatorView>(style);
}

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : UIView(style == UIActivityIndicatorViewStyle::WhiteLarge ? CGRectMake(0, 0, 37, 37) : CGRectMake(0, 0, 20, 20)),
      style_(style) {
  // With hidesWhenStopped on by default, a new stopped spinner matches the hidden rule.
  setHidden(true);
}

void UIActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void UIActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

void UIActivityIndicatorView::setHidesWhenStopped(bool on) {
  hidesWhenStopped_ = on;
  // Only a stopped spinner changes visibility here. A running one stays shown either way.
  if (!animating_) setHidden(on);
}

void UIActivityIndicatorView::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  if (animating_) line.flags.push_back("animating");
}
