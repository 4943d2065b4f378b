/*
 * Opens the camera on the editor's avatar row and takes a picture, moving the manual clock after
 * each tap so the sheet and the picker have time to appear.
 */
#include "tests/app/people/AvatarCamera.h"

#include <gtest/gtest.h>

#include "app/frame/views/AvatarImageView.h"
#include "app/people/EditPersonalInfoViewController.h"
#include "app/people/TableViewCellWithAvatar.h"
#include "platform/foundation/RunLoop.h"
#include "platform/image/UIImage.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITableView.h"

void takeAvatarWithCamera(EditPersonalInfoViewController& editor) {
  UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType::Camera, true);
  UIImagePickerController::setCameraPicture(
      UIImage::imageWithPixels(60, 60, CGPixelFormat::RGBA8Premultiplied, Bytes(60 * 60 * 4, 0x80)));
  // Layout runs first so that row 0 of section 0 has a cell to be looked up and tapped.
  editor.tableView()->layoutIfNeeded();
  const auto row = std::dynamic_pointer_cast<TableViewCellWithAvatar>(
      editor.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  ASSERT_TRUE(row) << "基本信息 shows the avatar row";
  ASSERT_TRUE(Finger::tap(row->avatar())) << Finger::lastError();
  RunLoopTesting::advance(0.3);
  ASSERT_TRUE(Finger::tap("拍照")) << Finger::lastError();
  RunLoopTesting::advance(1);
  // The camera counts as opened only if the editor itself presents the picker.
  const auto picker = std::dynamic_pointer_cast<UIImagePickerController>(editor.presentedViewController());
  ASSERT_TRUE(picker) << "拍照 opens the camera";
  ASSERT_TRUE(picker->takePicture());
  RunLoopTesting::advance(1);
}
