#pragma once
// The signed-in user's profile editor ("基本信息"): a grouped form of avatar,
// nickname, intro and cover. A new avatar (camera or album, square crop) is
// uploaded on "完成"; a new cover is kept on the phone only
// ("savedPost.jpg"). Nickname and intro open EditInfoViewController.
// Reloads the profile on every "changesucceed".
//
//   navigationController()->pushViewController_animated(EditPersonalInfoViewController::init(), true);

#include <memory>
#include <optional>
#include <string>

#include "app/base/server/PublicMethod.h"
#include "app/frame/views/AvatarImageViewDelegate.h"
#include "app/frame/views/ZavoAlertView.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UITextViewDelegate.h"
#include "platform/ui/UIViewController.h"

class UIBarButtonItem;
class UIButton;
class UIImage;
class UITableView;
class UITapGestureRecognizer;
class UITextField;
class UIView;
struct NSNotification;

class EditPersonalInfoViewController : public UIViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate,
                                       public UITextFieldDelegate,
                                       public UITextViewDelegate,
                                       public AvatarImageViewDelegate,
                                       public UIImagePickerControllerDelegate,
                                       public UIActionSheetDelegate,
                                       public ZavoAlertViewDelegate {
 public:
  // PublicMethod::kProfileChangedNotification, by its old name.
  static constexpr const char* kChangeSucceed = PublicMethod::kProfileChangedNotification;
  static constexpr const char* kSavedAvatarFile = "savedAvatar.jpg";
  static constexpr const char* kSavedPostFile = "savedPost.jpg";
  static constexpr std::size_t kNicknameCap = 13;
  static constexpr const char* kTooLongToast = "用户名不能超过13个字";
  static constexpr CGFloat kSheetHeight = 144;
  // Row button tags and sheet button tags.
  static constexpr NSInteger kNameButtonTag = 1000;
  static constexpr NSInteger kDescrButtonTag = 1001;
  static constexpr NSInteger kCoverButtonTag = 1002;
  static constexpr NSInteger kCameraTag = 101;
  static constexpr NSInteger kLibraryTag = 102;
  static constexpr NSInteger kCancelTag = 103;

  static std::shared_ptr<EditPersonalInfoViewController> init();
  ~EditPersonalInfoViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void loadInfo();
  void done();
  void pushToEdit(UIButton& sender);
  void didClickedAvatarImageView(AvatarImageView& view) override;
  void selectBtn(UIButton& sender);
  void imagePickerController_didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                           const UIImagePickerMediaInfo& info) override;
  void hideKeyboard();
  void textFieldDidBeginEditing(UITextField& textField) override;
  void textFiledEditChanged(const NSNotification& notification);
  void textViewDidBeginEditing(UITextView& textView) override;
  void textViewDidEndEditing(UITextView& textView) override;
  void dismiss();
  void ZavoAlertView_didClickButtonForIndex(ZavoAlertView& alertView, NSInteger index) override;
  void actionSheet_clickedButtonAtIndex(UIActionSheet& sheet, NSInteger buttonIndex) override;
  static std::shared_ptr<UIImage> imageWithImageSimple_scaledToSize(const std::shared_ptr<UIImage>& image,
                                                                   const CGSize& size);

  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  std::optional<NSInteger> numberOfSectionsInTableView(UITableView&) override { return 1; }
  std::optional<CGFloat> tableView_heightForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
  std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView&, NSInteger) override { return 15; }
  std::optional<CGFloat> tableView_heightForFooterInSection(UITableView&, NSInteger) override { return 0.1; }
  void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                                                   const NSIndexPath& indexPath) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  const std::string& userName() const { return userName_; }
  const std::string& profile() const { return profile_; }
  const std::optional<std::string>& avatarURL() const { return avatarURL_; }
  std::shared_ptr<UIImage> avatarImage() const { return avatarImage_; }
  bool hassavedpath() const { return hassavedpath_; }
  bool isAvatar() const { return isAvatar_; }
  NSInteger currentRow() const { return currentRow_; }
  std::shared_ptr<UITextField> tf() const { return tf_.lock(); }
  std::shared_ptr<UIView> tempView() const { return tempView_; }
  std::shared_ptr<UIView> alphaView() const { return alphaView_; }
  NSInteger editType() const { return editType_; }
  void setEditType(NSInteger type) { editType_ = type; }

  std::shared_ptr<UITableView> tableView();
  std::shared_ptr<UIImagePickerController> imagePicker();
  std::shared_ptr<UIView> actionView();
  std::shared_ptr<UIActionSheet> actionSheet();
  std::shared_ptr<UIBarButtonItem> doneItem() const { return doneItem_; }

 private:
  void openSheet(bool forAvatar, const std::shared_ptr<UIImage>& preview);
  void closeSheet();
  void presentPicker(UIImagePickerControllerSourceType source);
  void popSelf();
  std::weak_ptr<EditPersonalInfoViewController> weakSelf();
  // Sends the picture (base64 JPEG) as the new avatar; after a lost answer
  // the profile says whether the server took it.
  void uploadAvatar(const std::string& base64);
  // The server holds the new avatar (`avatarPath`): the editor goes.
  void tookAvatar(const std::string& avatarPath);

  std::string userName_;
  std::string profile_;
  std::optional<std::string> avatarURL_;
  // The avatar's path as the server last said it held it; unknown until the
  // profile has been read.
  std::optional<std::string> avatarPath_;
  // The picture's last upload lost its answer and no read could tell
  // whether the server took it: the next 完成 asks first.
  bool avatarUnsettled_ = false;
  std::shared_ptr<UIImage> avatarImage_;
  bool hassavedpath_ = false;
  bool isAvatar_ = false;
  NSInteger currentRow_ = 0;
  std::weak_ptr<UITextField> tf_;
  std::shared_ptr<UIView> tempView_;
  std::shared_ptr<UIView> alphaView_;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<UIImagePickerController> imagePicker_;
  std::shared_ptr<UIView> actionView_;
  std::shared_ptr<UIActionSheet> actionSheet_;
  bool sheetOffersCamera_ = false;
  std::shared_ptr<UIBarButtonItem> doneItem_;
  std::shared_ptr<UITapGestureRecognizer> hideKeyboardTap_;
  NSInteger editType_ = 0;
};
