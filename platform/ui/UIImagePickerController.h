#pragma once
// The camera and photo-library picker, a navigation stack of its own that the
// app presents modally (or shows bare, as a placeholder screen). Its screen
// lists the library's photos by file name (all albums, or the saved-photos
// album only), or, for the camera, a shutter button that takes the picture set
// with setCameraPicture. A pick reaches the delegate once, with the original
// image (as stored, orientation kept), and with editing allowed the edited
// image: the crop the user made (by default the centred square), upright. The
// camera is absent unless a test or the shell says otherwise.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/UIImage.h"
#include "platform/ui/PhotoLibraryFolder.h"
#include "platform/ui/UINavigationController.h"

class UIImagePickerController;

enum class UIImagePickerControllerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

inline constexpr const char* UIImagePickerControllerMediaType = "UIImagePickerControllerMediaType";
inline constexpr const char* UIImagePickerControllerOriginalImage = "UIImagePickerControllerOriginalImage";
inline constexpr const char* UIImagePickerControllerEditedImage = "UIImagePickerControllerEditedImage";
inline constexpr const char* UIImagePickerControllerCropRect = "UIImagePickerControllerCropRect";
inline constexpr const char* UIImagePickerControllerReferenceURL = "UIImagePickerControllerReferenceURL";
inline constexpr const char* kUTTypeImage = "public.image";
inline constexpr const char* kUTTypeMovie = "public.movie";

// What a pick hands the delegate (the platform's info dictionary).
struct UIImagePickerMediaInfo {
  std::string mediaType = kUTTypeImage;
  std::shared_ptr<UIImage> originalImage;
  // Only when editing is allowed.
  std::shared_ptr<UIImage> editedImage;
  std::optional<CGRect> cropRect;
  // The library address of the photo; empty for a camera picture.
  std::string referenceURL;
};

// A delegate that does not override an operation gets the platform's own
// answer: the picker dismisses itself.
class UIImagePickerControllerDelegate {
 public:
  virtual ~UIImagePickerControllerDelegate() = default;
  virtual void imagePickerController_didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                   const UIImagePickerMediaInfo& info);
  virtual void imagePickerControllerDidCancel(UIImagePickerController& picker);
};

class UIImagePickerController : public UINavigationController {
 public:
  static std::shared_ptr<UIImagePickerController> init();
  UIImagePickerController();

  static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);
  // The stand-in's device: the library sources are always there, the camera only when set.
  static void setSourceTypeAvailable(UIImagePickerControllerSourceType type, bool available);
  static std::vector<std::string> availableMediaTypesForSourceType(UIImagePickerControllerSourceType type);
  // What the camera sees; a grey 640 x 480 picture when none was set.
  static void setCameraPicture(const std::shared_ptr<UIImage>& picture);
  static void resetForTesting();

  UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
  void setSourceType(UIImagePickerControllerSourceType type) { sourceType_ = type; }
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool on) { allowsEditing_ = on; }
  const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
  void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }

  using UINavigationController::setDelegate;
  void setDelegate(const std::shared_ptr<UIImagePickerControllerDelegate>& d) { pickerDelegate_ = d; }
  std::shared_ptr<UIImagePickerControllerDelegate> imagePickerDelegate() const { return pickerDelegate_.lock(); }

  // The photos offered for the source (none for the camera), in album order.
  std::vector<PhotoLibraryAsset> photos() const;
  // A finger: picks photo `index` of photos(), cropped to `crop` (pixels of
  // the upright photo) when editing is allowed. NO when there is no such photo.
  bool pickPhotoAtIndex(std::size_t index, std::optional<CGRect> crop = std::nullopt);
  bool pickPhotoNamed(const std::string& fileName, std::optional<CGRect> crop = std::nullopt);
  // The camera's shutter; NO unless the source is the camera.
  bool takePicture(std::optional<CGRect> crop = std::nullopt);
  // The cancel button.
  void cancel();

  void viewWillAppear(bool animated) override;

 private:
  void finish(const std::shared_ptr<UIImage>& original, const std::string& referenceURL, std::optional<CGRect> crop);

  UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceType::PhotoLibrary;
  bool allowsEditing_ = false;
  std::vector<std::string> mediaTypes_{kUTTypeImage};
  std::weak_ptr<UIImagePickerControllerDelegate> pickerDelegate_;
};
