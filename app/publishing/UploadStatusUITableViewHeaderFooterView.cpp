/*
 * Builds the upload strip once and then only updates it. The factory makes the view, and setUp
 * resizes it to the key window's width and 44 points before adding four lazily made subviews. The
 * setters after that change only the label text, the thumbnail image and the bar's progress. The
 * subviews read bounds() when they are first made, so their places follow the width setUp has just
 * set.
 */
#include "app/publishing/UploadStatusUITableViewHeaderFooterView.h"

#include "platform/image/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace {

// Falls back to the main screen's width when the app has no key window, for example before any
// window is shown.
CGFloat keyWindowWidth() {
  if (const auto window = UIApplication::sharedApplication().keyWindow()) return window->bounds().size.width;
  return UIScreen::mainScreen().bounds().size.width;
}

}  // namespace

std::shared_ptr<UploadStatusUITableViewHeaderFooterView> UploadStatusUITableViewHeaderFooterView::init() {
  return initWithFrame(CGRectZero);
}

std::shared_ptr<UploadStatusUITableViewHeaderFooterView> UploadStatusUITableViewHeaderFooterView::initWithFrame(
    const CGRect& frame) {
  auto view = std::make_shared<UploadStatusUITableViewHeaderFooterView>(frame);
  view->setUp();
  return view;
}

UploadStatusUITableViewHeaderFooterView::UploadStatusUITableViewHeaderFooterView(const CGRect& frame)
    : UIView(frame) {}

void UploadStatusUITableViewHeaderFooterView::setUp() {
  // The frame comes first because progressView and reuploadButton size themselves from bounds():
  // on a 375-point-wide window the bar spans 375 points at y 43 and the button sits at x 323.
  setFrame(CGRectMake(0, 0, keyWindowWidth(), kHeight));
  setBackgroundColor(UIColor::colorWithRed_green_blue_alpha(244 / 255.0, 244 / 255.0, 244 / 255.0, 1));
  addSubview(thumbnailImageView());
  addSubview(statusLabel());
  addSubview(reuploadButton());
  addSubview(progressView());
}

std::shared_ptr<UIImageView> UploadStatusUITableViewHeaderFooterView::thumbnailImageView() {
  // The "cover1" image shows until setThumbnail gives the work's own photo.
  if (!thumbnailImageView_) {
    thumbnailImageView_ = UIImageView::initWithFrame(CGRectMake(8, 5, 33, 33));
    thumbnailImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
    thumbnailImageView_->setClipsToBounds(true);
    thumbnailImageView_->setImage(UIImage::imageNamed("cover1"));
  }
  return thumbnailImageView_;
}

std::shared_ptr<UILabel> UploadStatusUITableViewHeaderFooterView::statusLabel() {
  if (!statusLabel_) {
    // Reading the thumbnail through its getter makes sure it exists, and the label starts 8 points
    // past its right edge: 8 + 33 + 8 = 49.
    const CGRect thumb = thumbnailImageView()->frame();
    statusLabel_ = std::make_shared<UILabel>(CGRectMake(CGRectGetMaxX(thumb) + 8, 0, 100, kHeight));
    // This text without dots shows only until setUploadStatus sets one of its own.
    statusLabel_->setText("发送中");
  }
  return statusLabel_;
}

std::shared_ptr<UIProgressView> UploadStatusUITableViewHeaderFooterView::progressView() {
  if (!progressView_) {
    progressView_ = UIProgressView::initWithProgressViewStyle(UIProgressViewStyle::Default);
    progressView_->setFrame(CGRectMake(0, kHeight - 1, bounds().size.width, 1));
    progressView_->setProgressTintColor(UIColor::redColor());
    progressView_->setTrackTintColor(UIColor::lightGrayColor());
    progressView_->setProgress(0);
  }
  return progressView_;
}

std::shared_ptr<UIButton> UploadStatusUITableViewHeaderFooterView::reuploadButton() {
  if (!reuploadButton_) {
    reuploadButton_ = UIButton::buttonWithType(UIButtonType::System);
    reuploadButton_->setFrame(CGRectMake(bounds().size.width - 52, 0, 44, 44));
    reuploadButton_->setImage_forState(UIImage::imageNamed("reupload"), UIControlStateNormal);
    reuploadButton_->setTintColor(UIColor::grayColor());
    reuploadButton_->setHidden(true);
  }
  return reuploadButton_;
}

void UploadStatusUITableViewHeaderFooterView::setUploadStatus(long long status) {
  // Each of the three statuses has its own text; any other value clears the label rather than
  // keeping an old text.
  switch (status) {
    case UploadStatusUploading:
      statusLabel()->setText("发送中...");
      break;
    case UploadStatusFailed:
      statusLabel()->setText("发送失败.");
      break;
    case UploadStatusFinished:
      statusLabel()->setText("发送成功！");
      break;
    default:
      statusLabel()->setText("");
      break;
  }
}

void UploadStatusUITableViewHeaderFooterView::setThumbnail(const std::shared_ptr<UIImage>& thumbnail) {
  thumbnailImageView()->setImage(thumbnail);
}

void UploadStatusUITableViewHeaderFooterView::setProgress_animated(float progress, bool animated) {
  progressView()->setProgress_animated(progress, animated);
}
