#pragma once
// A new avatar taken with the camera on 基本信息, by finger: what the tests
// of its upload (and of the upload's lost answer) share.

class EditPersonalInfoViewController;

// Makes the camera available with a 60×60 grey picture, then, on `editor`
// (基本信息, shown): a finger on the avatar row's picture, "拍照" on the sheet
// that rises, and the picture taken. The editor then holds the new avatar
// for "完成". Wrap in ASSERT_NO_FATAL_FAILURE.
void takeAvatarWithCamera(EditPersonalInfoViewController& editor);
