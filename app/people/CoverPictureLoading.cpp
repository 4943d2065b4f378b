#include "app/people/CoverPictureLoading.h"

#include "app/base/util/Alert.h"
#include "platform/foundation/Error.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIImageView.h"

namespace CoverPictureLoading {

namespace {

void fadeIn(const std::weak_ptr<UIImageView>& weakView) {
  UIView::animateWithDuration_animations(kFadeSeconds, [weakView] {
    if (const auto view = weakView.lock()) view->setAlpha(1);
  });
}

}  // namespace

void load(const std::shared_ptr<UIImageView>& view, const std::optional<std::string>& address,
          const std::shared_ptr<UIImage>& placeholder) {
  if (!view) return;
  view->setAlpha(0);
  const std::weak_ptr<UIImageView> weakView = view;
  if (!address) {
    // A reused cell must not keep the picture of the user it showed before.
    view->setImage(placeholder);
    fadeIn(weakView);
    return;
  }
  view->setImageWithURL_placeholderImage_completed(
      *address, placeholder,
      [weakView](std::shared_ptr<UIImage>, const NSError* error, ImageCacheType, const std::string&) {
        if (error && error->code == NSURLErrorNotConnectedToInternet) Alert::showAlert(kNoConnectionToast);
        if (error && error->code == NSURLErrorTimedOut) Alert::showAlert(kTimedOutToast);
        fadeIn(weakView);
      });
}

}  // namespace CoverPictureLoading
