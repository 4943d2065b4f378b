/*
 * Drives the image picker. A process-wide device record decides whether a camera exists and what
 * picture it takes. photos() builds the list the picker screen shows from the photo library
 * albums. pickPhotoAtIndex, pickPhotoNamed and takePicture all end in finish, which builds the
 * media info and adds a square crop when editing is allowed. finish then hands the info to the
 * delegate, or dismisses the picker when there is none.
 */
#include "platform/ui/UIImagePickerController.h"

#include <algorithm>
#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/image/ImageTransforms.h"
#include "platform/ui/ImagePickerScreen.h"

namespace {

struct Device {
  bool camera = false;
  // When null, takePicture makes a plain 640x480 picture instead.
  std::shared_ptr<UIImage> cameraPicture;
};

Device& device() {
  static Device d;
  return d;
}

}  // namespace

void UIImagePickerControllerDelegate::imagePickerController_didFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerMediaInfo& /*info*/) {
  // The default reply to a finished pick only dismisses the picker and ignores the info.
  picker.dismissViewControllerAnimated_completion(true);
}

void UIImagePickerControllerDelegate::imagePickerControllerDidCancel(UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated_completion(true);
}

std::shared_ptr<UIImagePickerController> UIImagePickerController::init() {
  auto picker = std::make_shared<UIImagePickerController>();
  // The picker is a navigation controller whose single screen is built with the picker itself.
  picker->setViewControllers({std::make_shared<ImagePickerScreen>(picker)});
  return picker;
}

UIImagePickerController::UIImagePickerController() = default;

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType type) {
  // Only the camera can be unavailable; every other source type reports true.
  return type != UIImagePickerControllerSourceType::Camera || device().camera;
}

void UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType type, bool available) {
  // The library is always there on the stand-in's device.
  if (type == UIImagePickerControllerSourceType::Camera) device().camera = available;
}

std::vector<std::string> UIImagePickerController::availableMediaTypesForSourceType(
    UIImagePickerControllerSourceType type) {
  if (!isSourceTypeAvailable(type)) return {};
  // Any available source offers both image and movie types.
  return {kUTTypeImage, kUTTypeMovie};
}

void UIImagePickerController::setCameraPicture(const std::shared_ptr<UIImage>& picture) {
  device().cameraPicture = picture;
}

void UIImagePickerController::resetForTesting() { device() = Device{}; }

std::vector<PhotoLibraryAsset> UIImagePickerController::photos() const {
  std::vector<PhotoLibraryAsset> list;
  // A camera picker has no library list.
  if (sourceType_ == UIImagePickerControllerSourceType::Camera) return list;
  const bool images = std::find(mediaTypes_.begin(), mediaTypes_.end(), kUTTypeImage) != mediaTypes_.end();
  const bool movies = std::find(mediaTypes_.begin(), mediaTypes_.end(), kUTTypeMovie) != mediaTypes_.end();
  auto albums = PhotoLibraryFolder::albums();
  // The camera roll leads the list, as the picker shows it.
  std::stable_partition(albums.begin(), albums.end(), [](const PhotoLibraryAlbum& a) {
    return a.type == PhotoLibraryFolder::kGroupTypeSavedPhotos;
  });
  for (const auto& album : albums) {
    // The saved-photos source keeps only saved-photos albums; the library source keeps all albums.
    if (sourceType_ == UIImagePickerControllerSourceType::SavedPhotosAlbum &&
        album.type != PhotoLibraryFolder::kGroupTypeSavedPhotos)
      continue;
    for (const auto& asset : album.assets) {
      // A picture kept elsewhere cannot be handed over.
      if (!asset.hasRepresentation) continue;
      // Videos are listed only when movies are among mediaTypes_, and pictures only when images
      // are; with mediaTypes_ empty, the list is empty.
      if (asset.isVideo ? movies : images) list.push_back(asset);
    }
  }
  return list;
}

bool UIImagePickerController::pickPhotoAtIndex(std::size_t index, std::optional<CGRect> crop) {
  // The list is rebuilt on every call, so the index refers to the current filtered order, not to
  // album order.
  const auto list = photos();
  if (index >= list.size()) return false;
  const auto& asset = list[index];
  NSError error;
  auto grid = PhotoLibraryFolder::fullResolutionImage(asset, &error);
  if (!grid) {
    LOG_WARN("image picker: {} cannot be read: {}", asset.fileName, error.localizedDescription);
    // An unreadable asset is logged and reported as false; the delegate is not called.
    return false;
  }
  finish(UIImage::imageWithCGImage_scale_orientation(grid, 1, asset.orientation), asset.assetURL, crop);
  return true;
}

bool UIImagePickerController::pickPhotoNamed(const std::string& fileName, std::optional<CGRect> crop) {
  const auto list = photos();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // When names repeat, the first match wins.
    if (list[i].fileName == fileName) return pickPhotoAtIndex(i, crop);
  }
  return false;
}

bool UIImagePickerController::takePicture(std::optional<CGRect> crop) {
  if (sourceType_ != UIImagePickerControllerSourceType::Camera || !isSourceTypeAvailable(sourceType_)) return false;
  auto picture = device().cameraPicture;
  // A 640x480 RGB picture with every byte set to the same value, three bytes per pixel.
  if (!picture) picture = UIImage::imageWithPixels(640, 480, CGPixelFormat::RGB8, Bytes(640 * 480 * 3, 0x80));
  // A camera picture has no reference URL.
  finish(picture, "", crop);
  return true;
}

void UIImagePickerController::finish(const std::shared_ptr<UIImage>& original, const std::string& referenceURL,
                                     std::optional<CGRect> crop) {
  UIImagePickerMediaInfo info;
  info.originalImage = original;
  info.referenceURL = referenceURL;
  if (allowsEditing_) {
    // Cropping works on the upright image, so the crop rectangle is in upright pixel coordinates.
    auto upright = ImageTransforms::upright(original);
    const CGFloat w = static_cast<CGFloat>(CGImageGetWidth(upright->CGImage()));
    const CGFloat h = static_cast<CGFloat>(CGImageGetHeight(upright->CGImage()));
    const CGFloat side = std::min(w, h);
    // The default crop is the largest centred square: for 640x480 the side is 480 and the origin
    // is (80,0). A caller's crop is used as given.
    const CGRect rect = crop.value_or(CGRectMake(std::floor((w - side) / 2), std::floor((h - side) / 2), side, side));
    info.cropRect = rect;
    info.editedImage = ImageTransforms::cropped(upright, rect);
  }
  // Keeps the picker alive while the delegate or the dismissal may drop other references to it.
  auto keep = std::static_pointer_cast<UIImagePickerController>(shared_from_this());
  if (auto d = imagePickerDelegate())
    d->imagePickerController_didFinishPickingMediaWithInfo(*this, info);
  else
    dismissViewControllerAnimated_completion(true);
}

void UIImagePickerController::cancel() {
  auto keep = shared_from_this();
  if (auto d = imagePickerDelegate())
    d->imagePickerControllerDidCancel(*this);
  else
    dismissViewControllerAnimated_completion(true);
}

void UIImagePickerController::viewWillAppear(bool animated) {
  UINavigationController::viewWillAppear(animated);
  // Reloads the list each time the picker appears, so library changes since the last showing
  // appear.
  if (auto screen = std::dynamic_pointer_cast<ImagePickerScreen>(topViewController())) screen->reload();
}
