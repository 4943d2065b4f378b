#pragma once
// A 44-point strip that shows a pending work's upload: its thumbnail, a
// status text, a thin progress bar along the bottom and a (hidden) re-upload
// button. It is always as wide as the key window and 44 points high.

#include <memory>

#include "app/publishing/UploadNotifications.h"
#include "platform/ui/UIView.h"

class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UIProgressView;

class UploadStatusUITableViewHeaderFooterView : public UIView {
 public:
  static constexpr CGFloat kHeight = 44;

  static std::shared_ptr<UploadStatusUITableViewHeaderFooterView> init();
  // The frame is not kept: the strip takes the key window's width and 44 points.
  static std::shared_ptr<UploadStatusUITableViewHeaderFooterView> initWithFrame(const CGRect& frame);
  explicit UploadStatusUITableViewHeaderFooterView(const CGRect& frame = CGRectZero);

  // "发送中..." (uploading), "发送失败." (failed), "发送成功！" (finished), no
  // text for any other value. The re-upload button is left as it is.
  void setUploadStatus(long long status);
  void setThumbnail(const std::shared_ptr<UIImage>& thumbnail);
  void setProgress_animated(float progress, bool animated);

  // Made on first read.
  std::shared_ptr<UIImageView> thumbnailImageView();
  std::shared_ptr<UILabel> statusLabel();
  std::shared_ptr<UIProgressView> progressView();
  std::shared_ptr<UIButton> reuploadButton();

 private:
  void setUp();

  std::shared_ptr<UIImageView> thumbnailImageView_;
  std::shared_ptr<UILabel> statusLabel_;
  std::shared_ptr<UIProgressView> progressView_;
  std::shared_ptr<UIButton> reuploadButton_;
};
