/*
 * Sets up the multi-photo picker with the album list at the root of its navigation stack; the
 * album list reports back through ELCAssetSelectionDelegate. The selection callbacks enforce the
 * photo limit and turn the chosen assets into PickedPhotoInfo records for the delegate. mediaTypes
 * and setMediaTypes pass through to the root album list, so they do nothing when no album list is
 * there. While on screen, the controller listens for the original-image toggle, which changes the
 * image kind of the next hand-over.
 */
#include "app/publishing/picker/ELCImagePickerController.h"

#include "app/publishing/picker/ELCAlbumPickerController.h"
#include "app/publishing/picker/ELCAsset.h"
#include "app/publishing/picker/ELCConsole.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImagePickerController.h"

std::shared_ptr<ELCImagePickerController> ELCImagePickerController::initImagePicker() {
  auto albums = ELCAlbumPickerController::initWithStyle(UITableViewStyle::Plain);
  auto picker = std::make_shared<ELCImagePickerController>();
  picker->setViewControllers({albums});
  picker->maximumImagesCount_ = 4;
  picker->returnsImage_ = true;
  picker->returnsOriginalImage_ = true;
  // The album list gets the picker as its parent, which requires the picker to be owned by a
  // shared_ptr already; make_shared above provides that.
  albums->setParent(std::static_pointer_cast<ELCImagePickerController>(picker->shared_from_this()));
  // This runs after setViewControllers because albumPicker() finds the album list through the
  // stack set above.
  picker->setMediaTypes({kUTTypeImage});
  return picker;
}

std::shared_ptr<ELCImagePickerController> ELCImagePickerController::initWithRootViewController(
    const std::shared_ptr<UIViewController>& root) {
  auto picker = std::make_shared<ELCImagePickerController>();
  // A null root leaves the stack empty, so albumPicker returns null and the media-type calls do
  // nothing.
  if (root) picker->setViewControllers({root});
  picker->maximumImagesCount_ = 4;
  picker->returnsImage_ = true;
  return picker;
}

bool ELCImagePickerController::onOrder() const { return ELCConsole::mainConsole()->onOrder(); }

void ELCImagePickerController::setOnOrder(bool on) { ELCConsole::mainConsole()->setOnOrder(on); }

std::vector<std::string> ELCImagePickerController::mediaTypes() const {
  const auto albums = albumPicker();
  return albums ? albums->mediaTypes() : std::vector<std::string>{};
}

void ELCImagePickerController::setMediaTypes(const std::vector<std::string>& types) {
  if (const auto albums = albumPicker()) albums->setMediaTypes(types);
}

std::shared_ptr<ELCAlbumPickerController> ELCImagePickerController::albumPicker() const {
  if (viewControllers().empty()) return nullptr;
  // This is also null when the root is some other controller, such as one passed to
  // initWithRootViewController.
  return std::dynamic_pointer_cast<ELCAlbumPickerController>(viewControllers().front());
}

void ELCImagePickerController::cancelImagePicker() {
  if (const auto d = imagePickerDelegate()) d->elcImagePickerControllerDidCancel(*this);
}

bool ELCImagePickerController::shouldSelectAsset_previousCount(ELCAsset&, std::size_t previousCount) {
  // With a maximum of 4, previousCount values 0 to 3 pass, and at 4 the alert shows and the photo
  // is refused. A maximum of 0 or less refuses every photo.
  if (static_cast<long long>(previousCount) < maximumImagesCount_) return true;
  const auto alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
      format(NSLocalizedString("Only %d photos please!"), {maximumImagesCount_}),
      format(NSLocalizedString("You can only send %d photos at a time."), {maximumImagesCount_}), nullptr,
      NSLocalizedString("Okay"), {});
  alert->show();
  return false;
}

bool ELCImagePickerController::shouldDeselectAsset_previousCount(ELCAsset&, std::size_t) { return true; }

void ELCImagePickerController::selectedAssets(const std::vector<std::shared_ptr<ELCAsset>>& assets) {
  // Keeps the controller alive even if the delegate dismisses and releases it during the callback
  // below.
  auto keep = shared_from_this();
  using Kind = PickedPhotoInfo::ImageKind;
  // A returnsImage_ of false overrides returnsOriginalImage_ and gives no image. Otherwise
  // returnsOriginalImage_ picks full resolution, and its absence picks the full-screen picture.
  const Kind kind = !returnsImage_ ? Kind::None : returnsOriginalImage_ ? Kind::FullResolution : Kind::FullScreen;
  std::vector<PickedPhotoInfo> returned;
  for (const auto& asset : assets) {
    // Null records, records without an asset and assets rejected by fromAsset are skipped, so the
    // delegate may get fewer records than were selected, or none.
    if (!asset || !asset->asset()) continue;
    if (auto info = PickedPhotoInfo::fromAsset(*asset->asset(), kind)) returned.push_back(std::move(*info));
  }
  if (const auto d = imagePickerDelegate()) {
    d->elcImagePickerController_didFinishPickingMediaWithInfo(*this, returned);
  } else {
    // With no delegate to receive the records, the stack goes back to the album list.
    popToRootViewControllerAnimated(false);
  }
}

void ELCImagePickerController::notifyReturnsOriginalImage(const NSNotification& note) {
  returnsOriginalImage_ = boolValue(note.object);
}

void ELCImagePickerController::viewWillAppear(bool animated) {
  UINavigationController::viewWillAppear(animated);
  // The block captures only a weak reference so the registration does not keep the controller
  // alive. A notification arriving after release is dropped.
  std::weak_ptr<UIViewController> weak = weak_from_this();
  NSNotificationCenter::defaultCenter().addObserver(
      shared_from_this(), ELCAssetCollectionPickerIsSelectOriginalImageDidChange, [weak](const NSNotification& note) {
        if (auto self = std::static_pointer_cast<ELCImagePickerController>(weak.lock())) {
          self->notifyReturnsOriginalImage(note);
        }
      });
}

void ELCImagePickerController::viewDidDisappear(bool animated) {
  UINavigationController::viewDidDisappear(animated);
  // The toggle is followed only between viewWillAppear, which registers again each time, and this
  // removal.
  NSNotificationCenter::defaultCenter().removeObserver(static_cast<UIViewController*>(this));
}

bool ELCImagePickerController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationMask orientation) const {
  if (UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Pad) return true;
  // Every mask value other than upside-down is allowed, including combined masks.
  return orientation != UIInterfaceOrientationMaskPortraitUpsideDown;
}
