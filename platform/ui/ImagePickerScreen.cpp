/*
 * Builds the image picker's single screen. viewDidLoad adds a cancel item. reload runs on every
 * viewWillAppear: it removes the buttons it made before, then lays out either a camera shutter or
 * a grid with one button per library photo. Every action holds the picker only weakly and does
 * nothing once the picker is gone.
 */
#include "platform/ui/ImagePickerScreen.h"

#include <cmath>

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIView.h"

void ImagePickerScreen::viewDidLoad() {
  view()->setBackgroundColor(UIColor::whiteColor());
  // A weak capture, so the bar item never keeps the picker alive.
  std::weak_ptr<UIImagePickerController> picker = picker_;
  navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithBarButtonSystemItem_target_action(
      UIBarButtonSystemItem::Cancel, nullptr, "cancel", [picker](UIBarButtonItem&) {
        if (auto p = picker.lock()) p->cancel();
      }));
}

void ImagePickerScreen::viewWillAppear(bool /*animated*/) { reload(); }

void ImagePickerScreen::reload() {
  auto picker = picker_.lock();
  // Before the view loads there is nothing to lay out; viewWillAppear calls this again later.
  if (!picker || !isViewLoaded()) return;
  // cells_ holds only the buttons reload made, so other subviews stay in place.
  for (const auto& cell : cells_) cell->removeFromSuperview();
  cells_.clear();
  const CGFloat top = 64;
  std::weak_ptr<UIImagePickerController> weak = picker;
  if (picker->sourceType() == UIImagePickerControllerSourceType::Camera) {
    setTitle("");
    const CGRect bounds = view()->bounds();
    auto shutter = UIButton::buttonWithType(UIButtonType::Custom);
    // An 80×80 shutter, centred across the view, with its bottom edge 20 points above the view's
    // bottom.
    shutter->setFrame(CGRectMake(bounds.size.width / 2 - 40, bounds.size.height - 100, 80, 80));
    shutter->setTitle_forState("拍照", UIControlStateNormal);
    shutter->addTarget_action_forControlEvents(nullptr, "takePicture", UIControlEventTouchUpInside, [weak](UIControl&) {
      if (auto p = weak.lock()) p->takePicture();
    });
    view()->addSubview(shutter);
    cells_.push_back(shutter);
    return;
  }
  setTitle(picker->sourceType() == UIImagePickerControllerSourceType::SavedPhotosAlbum ? "相机胶卷" : "照片");
  const auto photos = picker->photos();
  const CGFloat width = view()->bounds().size.width;
  // n cells with n-1 gaps fit when n ≤ (width + spacing) / (side + spacing). Example: width 320
  // gives 322 / 80.5 = 4 columns, using 4×78.5 + 3×2 = 320 points. There is always at least one
  // column.
  const int columns = std::max(1, static_cast<int>(std::floor((width + kSpacing) / (kCellSide + kSpacing))));
  for (std::size_t i = 0; i < photos.size(); ++i) {
    // Example: photo 5 with 4 columns lands at row 1, column 1, at x = 80.5, y = 64 + 80.5 =
    // 144.5.
    const auto column = static_cast<CGFloat>(i % static_cast<std::size_t>(columns));
    const auto row = static_cast<CGFloat>(i / static_cast<std::size_t>(columns));
    auto cell = UIButton::buttonWithType(UIButtonType::Custom);
    cell->setFrame(CGRectMake(column * (kCellSide + kSpacing), top + row * (kCellSide + kSpacing), kCellSide, kCellSide));
    cell->setTitle_forState(photos[i].fileName, UIControlStateNormal);
    if (photos[i].thumbnail) cell->setImage_forState(UIImage::imageWithCGImage(photos[i].thumbnail), UIControlStateNormal);
    // The file name is copied into the action, so tapping picks the photo by name.
    const std::string name = photos[i].fileName;
    cell->addTarget_action_forControlEvents(nullptr, "pick", UIControlEventTouchUpInside, [weak, name](UIControl&) {
      if (auto p = weak.lock()) p->pickPhotoNamed(name);
    });
    view()->addSubview(cell);
    cells_.push_back(cell);
  }
}
