#pragma once
// The multi-photo picker: a navigation stack of its own, presented modally,
// with the album list at its root and an album's photo grid above it. It
// enforces the limit of photos per use and turns the grid's chosen photos
// into info records for its delegate: in selection order when `onOrder` is
// set, with the full-screen image (or, with `returnsOriginalImage`, the full
// resolution redrawn upright) when `returnsImage` is set.
//
// The compose screen makes it with initImagePicker, sets
// maximumImagesCount, returnsImage YES, returnsOriginalImage NO, onOrder YES
// and itself as imagePickerDelegate, and presents it; it dismisses the picker
// itself when told of the result or the cancel.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/publishing/picker/ELCAssetSelectionDelegate.h"
#include "app/publishing/picker/ELCImagePickerControllerDelegate.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UINavigationController.h"

class ELCAlbumPickerController;

// Posted by the grid's original-image toggle with "1" or "0" as its object.
inline constexpr const char* ELCAssetCollectionPickerIsSelectOriginalImageDidChange =
    "ELCAssetCollectionPickerIsSelectOriginalImageDidChange";

class ELCImagePickerController : public UINavigationController, public ELCAssetSelectionDelegate {
 public:
  // The album list at the root; at most 4 photos, images returned at full
  // resolution, photos only.
  static std::shared_ptr<ELCImagePickerController> initImagePicker();
  // Over the given root: at most 4 photos and images returned, nothing else set.
  static std::shared_ptr<ELCImagePickerController> initWithRootViewController(
      const std::shared_ptr<UIViewController>& root);

  std::shared_ptr<ELCImagePickerControllerDelegate> imagePickerDelegate() const { return imagePickerDelegate_.lock(); }
  void setImagePickerDelegate(const std::shared_ptr<ELCImagePickerControllerDelegate>& d) { imagePickerDelegate_ = d; }
  long long maximumImagesCount() const { return maximumImagesCount_; }
  void setMaximumImagesCount(long long count) { maximumImagesCount_ = count; }
  bool returnsImage() const { return returnsImage_; }
  void setReturnsImage(bool on) { returnsImage_ = on; }
  bool returnsOriginalImage() const { return returnsOriginalImage_; }
  void setReturnsOriginalImage(bool on) { returnsOriginalImage_ = on; }
  // Kept by the shared selection-order list, so the last setting holds for
  // every later picker.
  bool onOrder() const;
  void setOnOrder(bool on);
  // The album list's media types (uniform type identifiers).
  std::vector<std::string> mediaTypes() const;
  void setMediaTypes(const std::vector<std::string>& types);

  // The first screen of the stack.
  std::shared_ptr<ELCAlbumPickerController> albumPicker() const;

  // The album list's cancel button: tells the delegate.
  void cancelImagePicker();
  // YES while fewer than maximumImagesCount are selected; otherwise the limit
  // alert and NO.
  bool shouldSelectAsset_previousCount(ELCAsset& asset, std::size_t previousCount) override;
  bool shouldDeselectAsset_previousCount(ELCAsset& asset, std::size_t previousCount) override;
  // The grid's next button: info records for the delegate, or back to the
  // album list when there is no delegate.
  void selectedAssets(const std::vector<std::shared_ptr<ELCAsset>>& assets) override;
  void notifyReturnsOriginalImage(const NSNotification& note);

  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  // YES on a tablet; elsewhere for every orientation but upside down.
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationMask orientation) const;

 private:
  std::weak_ptr<ELCImagePickerControllerDelegate> imagePickerDelegate_;
  long long maximumImagesCount_ = 4;
  bool returnsImage_ = false;
  bool returnsOriginalImage_ = false;
};
