/*
 * Backs the image view's image, highlighted image and loads from an address. Every convenience
 * setter funnels into setImageWithURL_placeholderImage_options_completed, passing zero options and
 * a null placeholder or completion for what it omits. That method cancels any earlier load for
 * this view, shows the placeholder and asks the loader for the picture through a callback that
 * holds the view only weakly. The view keeps the manager it loaded with, so cancelCurrentImageLoad
 * and the destructor reach the loader that owns the pending load even after setImageManager swaps
 * the global one.
 */
#include "platform/ui/UIImageView.h"

#include "platform/foundation/NoDestructor.h"

// A null image gives a zero frame; a 40 x 30 image gives the frame (0, 0, 40, 30).
std::shared_ptr<UIImageView> UIImageView::initWithImage(const std::shared_ptr<UIImage>& image) {
  const CGSize size = image ? image->size() : CGSizeZero;
  auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, size.width, size.height));
  view->setImage(image);
  return view;
}

namespace {

// The override lives in a function-local static built on first use; it stays null until
// setImageManager sets it.
std::shared_ptr<ImageManager>& managerSlot() {
  static NoDestructor<std::shared_ptr<ImageManager>> manager;
  return *manager;
}

}  // namespace

UIImageView::UIImageView(const CGRect& frame) : UIView(frame) { setUserInteractionEnabled(false); }

UIImageView::~UIImageView() {
  // The loader keys loads by this address, which a later view may reuse. The
  // view holds the manager it loaded with, so that one is still there to ask.
  if (loadingManager_) loadingManager_->cancelLoadForTarget(this);
}

std::shared_ptr<ImageManager> UIImageView::imageManager() {
  auto& manager = managerSlot();
  // A null slot falls back to the shared manager, which is how setImageManager(nullptr) restores
  // it.
  return manager ? manager : ImageManager::sharedManager();
}

void UIImageView::setImageManager(std::shared_ptr<ImageManager> manager) { managerSlot() = std::move(manager); }

void UIImageView::setImageWithURL(const std::string& url) {
  setImageWithURL_placeholderImage_options_completed(url, nullptr, 0, nullptr);
}

void UIImageView::setImageWithURL_placeholderImage(const std::string& url,
                                                   const std::shared_ptr<UIImage>& placeholder) {
  setImageWithURL_placeholderImage_options_completed(url, placeholder, 0, nullptr);
}

void UIImageView::setImageWithURL_placeholderImage_options(const std::string& url,
                                                           const std::shared_ptr<UIImage>& placeholder,
                                                           ImageLoadOptions options) {
  setImageWithURL_placeholderImage_options_completed(url, placeholder, options, nullptr);
}

void UIImageView::setImageWithURL_completed(const std::string& url, ImageManager::Completion completed) {
  setImageWithURL_placeholderImage_options_completed(url, nullptr, 0, std::move(completed));
}

void UIImageView::setImageWithURL_placeholderImage_completed(const std::string& url,
                                                             const std::shared_ptr<UIImage>& placeholder,
                                                             ImageManager::Completion completed) {
  setImageWithURL_placeholderImage_options_completed(url, placeholder, 0, std::move(completed));
}

void UIImageView::setImageWithURL_placeholderImage_options_completed(const std::string& url,
                                                                     const std::shared_ptr<UIImage>& placeholder,
                                                                     ImageLoadOptions options,
                                                                     ImageManager::Completion completed) {
  auto manager = imageManager();
  // If the loader was swapped since the last load, the old load is cancelled on its own manager,
  // since the new one knows nothing of it and the old answer could still land.
  if (loadingManager_ && loadingManager_ != manager) loadingManager_->cancelLoadForTarget(this);
  // Loads are keyed by this view's address, so any load this manager still holds for it is dropped
  // before the new one starts.
  manager->cancelLoadForTarget(this);
  loadingManager_ = manager;
  imageURL_ = url;
  // A null placeholder clears the old picture, so a reused view shows nothing rather than its
  // previous image while it waits.
  setImage(placeholder);
  // A pending load never keeps the view alive; if the view is gone when the answer comes, only the
  // completion runs.
  const std::weak_ptr<UIView> weakSelf = weak_from_this();
  manager->loadImageForTarget(this, url, options,
                              [weakSelf, completed = std::move(completed)](std::shared_ptr<UIImage> image,
                                                                           const NSError* error, ImageCacheType type,
                                                                           const std::string& address) {
                                // The cast holds because the weak pointer was taken from this
                                // UIImageView.
                                auto self = std::static_pointer_cast<UIImageView>(weakSelf.lock());
                                // A failed load (null image) leaves the placeholder in place, and
                                // the completion still hears the error.
                                if (self && image) self->setImage(image);
                                if (completed) completed(std::move(image), error, type, address);
                              });
}

void UIImageView::cancelCurrentImageLoad() {
  if (loadingManager_) loadingManager_->cancelLoadForTarget(this);
}

void UIImageView::setImage(const std::shared_ptr<UIImage>& image) {
  // Loaded images also arrive through this virtual setter, so subclasses see them.
  image_ = image;
  setNeedsDisplay();
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
  // The highlighted image is shown only when the view is highlighted and that image is set;
  // otherwise the plain image is shown.
  return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

// The size offered is ignored: the answer is the image's size, or zero when there is none.
CGSize UIImageView::sizeThatFits(CGSize) const { return image_ ? image_->size() : CGSizeZero; }

CGSize UIImageView::intrinsicContentSize() const {
  // With no image, both axes report no intrinsic metric, unlike sizeThatFits, which returns zero.
  if (!image_) return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
  return image_->size();
}

void UIImageView::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  // An image without a name dumps as "(pixels)".
  if (auto img = displayedImage()) line.image = img->name().empty() ? "(pixels)" : img->name();
}
