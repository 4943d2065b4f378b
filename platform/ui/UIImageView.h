#pragma once
// An image view: which image it shows (and its highlighted image). It takes no
// touches unless switched on; its natural size is its image's.
//
// Filled from an address through the image loader (ImageManager.h): the
// placeholder shows at once, a picture in memory replaces it before the call
// returns, anything else lands later on the main loop. Each view has at most
// one load: a new one (or cancelCurrentImageLoad, or the view's end) cancels
// the previous, so a reused cell never shows a late answer for its old
// address. A failed load keeps the placeholder and hands the error on.

#include <memory>
#include <string>

#include "platform/image/ImageLoadOptions.h"
#include "platform/image/ImageManager.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIView.h"

class UIImageView : public UIView {
 public:
  // Sized to the image, at the origin.
  static std::shared_ptr<UIImageView> initWithImage(const std::shared_ptr<UIImage>& image);
  static std::shared_ptr<UIImageView> initWithFrame(const CGRect& frame) {
    return std::make_shared<UIImageView>(frame);
  }
  explicit UIImageView(const CGRect& frame = CGRectZero);
  ~UIImageView() override;

  std::shared_ptr<UIImage> image() const { return image_; }
  virtual void setImage(const std::shared_ptr<UIImage>& image);
  std::shared_ptr<UIImage> highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(const std::shared_ptr<UIImage>& image) { highlightedImage_ = image; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool on) { highlighted_ = on; }
  // The image shown now.
  std::shared_ptr<UIImage> displayedImage() const;

  // ---- Loading from an address
  void setImageWithURL(const std::string& url);
  void setImageWithURL_placeholderImage(const std::string& url, const std::shared_ptr<UIImage>& placeholder);
  void setImageWithURL_placeholderImage_options(const std::string& url, const std::shared_ptr<UIImage>& placeholder,
                                                ImageLoadOptions options);
  void setImageWithURL_completed(const std::string& url, ImageManager::Completion completed);
  void setImageWithURL_placeholderImage_completed(const std::string& url,
                                                  const std::shared_ptr<UIImage>& placeholder,
                                                  ImageManager::Completion completed);
  void setImageWithURL_placeholderImage_options_completed(const std::string& url,
                                                          const std::shared_ptr<UIImage>& placeholder,
                                                          ImageLoadOptions options, ImageManager::Completion completed);
  void cancelCurrentImageLoad();
  // The address last asked for (empty when none).
  const std::string& imageURL() const { return imageURL_; }
  // The loader image views use: the shared one unless a test sets another
  // (null puts the shared one back).
  static std::shared_ptr<ImageManager> imageManager();
  static void setImageManager(std::shared_ptr<ImageManager> manager);

  CGSize sizeThatFits(CGSize size) const override;
  CGSize intrinsicContentSize() const override;
  void describeForDump(DumpLine& line) const override;

 private:
  std::shared_ptr<UIImage> image_;
  std::shared_ptr<UIImage> highlightedImage_;
  bool highlighted_ = false;
  std::string imageURL_;
  // The manager of the last load, kept so the view can cancel it when it goes.
  std::shared_ptr<ImageManager> loadingManager_;
};
