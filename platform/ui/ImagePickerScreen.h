#pragma once
// The one screen of the image picker: a grid of the library's photos (each a
// button titled with its file name) or the camera's shutter, and a cancel
// button in the navigation bar.

#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/UIViewController.h"

class UIButton;
class UIImagePickerController;

class ImagePickerScreen : public UIViewController {
 public:
  static constexpr CGFloat kCellSide = 78.5;
  static constexpr CGFloat kSpacing = 2;

  explicit ImagePickerScreen(std::weak_ptr<UIImagePickerController> picker) : picker_(std::move(picker)) {}

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Lays the grid (or the shutter) out again for the picker's source.
  void reload();

 private:
  std::weak_ptr<UIImagePickerController> picker_;
  std::vector<std::shared_ptr<UIButton>> cells_;
};
