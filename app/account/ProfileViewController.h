#pragma once
// The last sign-up step ("完善个人资料"), from the layout file
// "ProfileViewController": a nickname (at most 13 units, no blanks) and an
// avatar from the camera or the photo library (the bundle's
// "avatarPlaceholder.jpg" until one is picked). "下一步" sends the nickname
// and the avatar (SjUser/register_avatar) and fetches the interest groups
// (SjUser/interest_list) at once; when both succeed the people-by-interest
// page of sign-up is pushed. One attempt at a time.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIViewController.h"

class AvatarImageView;
class GreenColorButton;
class ReplyEnvelope;
class UIControl;
class UIImage;
class UITapGestureRecognizer;
class UITextField;
struct NSError;
struct NSNotification;

class ProfileViewController : public UIViewController,
                              public UITextFieldDelegate,
                              public UIActionSheetDelegate,
                              public UIImagePickerControllerDelegate {
 public:
  static constexpr std::size_t kNicknameCap = 13;
  static constexpr const char* kTooLongToast = "用户名不能超过13个字";
  static constexpr const char* kBlankToast = "不能含有空格";
  static constexpr const char* kNoPictureToast = "发送未知错误!";
  static constexpr const char* kOfflineToast = "网络连接失败!";
  static constexpr const char* kPlaceholderAvatar = "avatarPlaceholder.jpg";
  static constexpr double kJPEGQuality = 0.6;

  static std::shared_ptr<ProfileViewController> init();
  ~ProfileViewController() override;

  void viewDidLoad() override;

  // "下一步"; the return key sends it without a sender.
  void next(UIControl* sender);
  // Shows the photo source choice.
  void pickImage();
  std::shared_ptr<UIActionSheet> actionSheet();
  std::shared_ptr<UIImagePickerController> imagePicker();
  void actionSheet_clickedButtonAtIndex(UIActionSheet& sheet, NSInteger buttonIndex) override;
  void imagePickerController_didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                           const UIImagePickerMediaInfo& info) override;
  // The nickname's length rule, on every change of its text.
  void textFiledEditChanged(const NSNotification& notification);
  void textFieldDidEndEditing(UITextField& textField) override;
  bool textFieldShouldReturn(UITextField& textField) override;
  // Only the blank " " counts.
  static bool isContainsBlank(std::string_view text);

  void setupUI();
  void setHideKeyboardGesture();

  std::shared_ptr<UITextField> nickNameTextField() const { return nickNameTextField_.lock(); }
  std::shared_ptr<AvatarImageView> avatar() const { return avatar_.lock(); }
  std::shared_ptr<GreenColorButton> nextSetpButton() const { return nextSetpButton_.lock(); }
  void setNickNameTextField(const std::shared_ptr<UITextField>& v) { nickNameTextField_ = v; }
  void setAvatar(const std::shared_ptr<AvatarImageView>& v) { avatar_ = v; }
  void setNextSetpButton(const std::shared_ptr<GreenColorButton>& v) { nextSetpButton_ = v; }

  std::shared_ptr<UIImage> pickedImage() const { return pickedImage_; }
  void setPickedImage(const std::shared_ptr<UIImage>& image) { pickedImage_ = image; }
  bool hasBlank() const { return hasBlank_; }
  bool isSending() const { return attempt_ != nullptr; }

  static void registerLayoutClasses();

 private:
  // One "下一步": the two requests' answers, shared by their handlers.
  struct Attempt {
    bool avatarAnswered = false;
    bool interestsAnswered = false;
    bool avatarAccepted = false;
    bool interestsAccepted = false;
    std::optional<Value> interestList;
    std::shared_ptr<UIControl> sender;
  };

  void answered(const std::shared_ptr<Attempt>& attempt, bool avatar);
  void avatarReply(const std::shared_ptr<Attempt>& attempt, const ReplyEnvelope& envelope);
  void interestReply(const std::shared_ptr<Attempt>& attempt, const ReplyEnvelope& envelope);
  void requestFailed(const std::shared_ptr<Attempt>& attempt, bool avatar, const NSError& error);
  void pushInterests(const Attempt& attempt);

  std::weak_ptr<UITextField> nickNameTextField_;
  std::weak_ptr<AvatarImageView> avatar_;
  std::weak_ptr<GreenColorButton> nextSetpButton_;
  std::shared_ptr<UIImage> pickedImage_;
  bool hasBlank_ = false;
  std::shared_ptr<UIActionSheet> actionSheet_;
  bool sheetOffersCamera_ = false;
  std::shared_ptr<UIImagePickerController> imagePicker_;
  std::shared_ptr<UITapGestureRecognizer> tapGesture_;
  std::shared_ptr<Attempt> attempt_;
};
