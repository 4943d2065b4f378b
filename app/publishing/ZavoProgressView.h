#pragma once
// A black bar with a progress bar and a short label. It puts itself on the
// key window, can follow the bytes a request sends, and fades out (staying in
// the window) when dismissed. The square dismisses every one it finds on the
// key window when an upload ends.

#include <memory>

#include "platform/ui/UIView.h"

class HTTPRequestOperation;
class UILabel;
class UIProgressView;

class ZavoProgressView : public UIView {
 public:
  static constexpr NSTimeInterval kDismissDuration = 0.3;

  static std::shared_ptr<ZavoProgressView> init();
  static std::shared_ptr<ZavoProgressView> initWithFrame(const CGRect& frame);
  explicit ZavoProgressView(const CGRect& frame = CGRectZero);

  // Made on first read.
  std::shared_ptr<UIProgressView> progressView();
  std::shared_ptr<UILabel> sendLable();

  // Adds the view to the key window and makes it fully visible again.
  void showProgressView();
  // Fades the background to clear and the bar and label out over 0.3 s; the
  // view stays where it is.
  void dismissProgressView();

  void setProgress_animated(float progress, bool animated);
  // The bar follows the bytes `operation` sends.
  void setProgressWithUploadProgressOfOperation_animated(const std::shared_ptr<HTTPRequestOperation>& operation,
                                                         bool animated);

 private:
  void setUp();

  std::shared_ptr<UIProgressView> progressView_;
  std::shared_ptr<UILabel> sendLable_;
};
