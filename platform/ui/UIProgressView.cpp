/*
 * Builds progress views with a style and stores progress after cleaning it. The animated flag is
 * ignored, so every change shows at once.
 */
#include "platform/ui/UIProgressView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ScreenDump.h"

std::shared_ptr<UIProgressView> UIProgressView::initWithProgressViewStyle(UIProgressViewStyle style) {
  auto view = std::make_shared<UIProgressView>();
  view->setProgressViewStyle(style);
  return view;
}

void UIProgressView::setProgress_animated(float progress, bool) {
  // A NaN would pass through std::clamp unchanged, so it becomes 0. For example, 1.5 is stored as
  // 1.
  progress_ = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
}

void UIProgressView::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  line.flags.push_back("progress=" + ScreenDump::formatNumber(progress_));
}
