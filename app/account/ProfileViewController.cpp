/*
 * Drives the sign-up profile screen. registerLayoutClasses binds the layout's outlets and its
 * "next:" action, and setupUI wires the nickname change observer, the avatar tap and the button
 * titles. The avatar tap leads through the cached action sheet to the cached image picker, whose
 * edited image replaces pickedImage_. next checks the nickname and the encoded photo, then posts
 * two requests at once that share one Attempt. answered ends the attempt only when both requests
 * have answered, and pushInterests runs from whichever success handler finds the other side
 * already accepted.
 */
#include "app/account/ProfileViewController.h"

#include <mutex>

#include "app/base/server/ServerCall.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/HideKeyboard.h"
#include "app/base/util/TextCap.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/people/DiscoverInterstTableViewController.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputMode.h"

namespace {

constexpr const char* kNibName = "ProfileViewController";
constexpr const char* kCameraTitle = "拍照";
constexpr const char* kLibraryTitle = "从手机相册选择";
constexpr const char* kCancelTitle = "取消";

// The indicator is driven by hand here: both posts in next pass IndicatorUse::Untouched, next
// turns it on, and answered turns it off once both answers are in.
void setIndicator(bool on) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(on); }

}  // namespace

// Registration runs before the nib name is set, so the outlets and the next: action can be bound
// when the layout loads.
std::shared_ptr<ProfileViewController> ProfileViewController::init() {
  registerLayoutClasses();
  auto screen = std::make_shared<ProfileViewController>();
  screen->setNibName(kNibName);
  return screen;
}

// Removes the text-change observer that setupUI added for the nickname field.
ProfileViewController::~ProfileViewController() {
  NSNotificationCenter::defaultCenter().removeObserver(this, UITextFieldTextDidChangeNotification);
}

void ProfileViewController::registerLayoutClasses() {
  // call_once registers the layout classes only once per process, however many screens init builds
  // and from whatever threads.
  static std::once_flag once;
  std::call_once(once, [] {
    GreenColorButton::registerLayoutClass();
    AvatarImageView::registerLayoutClass();
    using Screen = ProfileViewController;
    LayoutClassRegistry::registerClass<Screen>("ProfileViewController", "UIViewController")
        .outlet<UITextField>("nickNameTextField", &Screen::setNickNameTextField)
        .outlet<AvatarImageView>("avatar", &Screen::setAvatar)
        .outlet<GreenColorButton>("nextSetpButton", &Screen::setNextSetpButton)
        .action("next:", [](Screen& screen, UIControl& sender) { screen.next(&sender); });
  });
}

void ProfileViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  setHideKeyboardGesture();
  setupUI();
  // Set after setupUI, so a user who never picks a photo still has an image for next to encode,
  // while the avatar itself shows "camera".
  pickedImage_ = UIImage::imageNamed(kPlaceholderAvatar);
  setTitle("完善个人资料");
}

void ProfileViewController::setHideKeyboardGesture() {
  HideKeyboard::tapHideKeyboard(view());
  HideKeyboard::swipeUpHideKeyboard(view());
  HideKeyboard::swipeDownHideKeyboard(view());
}

void ProfileViewController::setupUI() {
  // shared_from_this needs the screen to be owned by a shared_ptr, as init makes it; the callbacks
  // get only the weak copy, so the notification centre and the gesture do not keep the screen
  // alive.
  const auto self = std::static_pointer_cast<ProfileViewController>(shared_from_this());
  const std::weak_ptr<ProfileViewController> weak = self;
  if (auto field = nickNameTextField()) {
    field->layer()->setBorderWidth(1.0);
    field->layer()->setBorderColor(UIColor::colorWithRed_green_blue_alpha(0.8, 0.8, 0.8, 1.0));
    field->setDelegate(self);
    // Passing the field as the notification's object limits textFiledEditChanged to this field's
    // changes.
    NSNotificationCenter::defaultCenter().addObserver(
        self, UITextFieldTextDidChangeNotification,
        [weak](const NSNotification& note) {
          if (auto screen = weak.lock()) screen->textFiledEditChanged(note);
        },
        field.get());
  }
  if (auto picture = avatar()) {
    picture->setImage(UIImage::imageNamed("camera"));
    picture->setBorderWidth(1.0);
    picture->setBackgroundColor(UIColor::colorWithRed_green_blue_alpha(0.937255, 0.937255, 0.956863, 1.0));
    picture->setUserInteractionEnabled(true);
    // Here the avatar picks a photo; its own profile tap stays out of the way.
    if (auto area = picture->tapArea()) area->setUserInteractionEnabled(false);
    // The recognizer is kept in tapGesture_ as well as being added to the avatar view.
    tapGesture_ = UITapGestureRecognizer::initWithTarget_action(self, "pickImage", [weak](UIGestureRecognizer&) {
      if (auto screen = weak.lock()) screen->pickImage();
    });
    picture->addGestureRecognizer(tapGesture_);
  }
  // Both states get the same title, so the text stays while next keeps the button disabled during
  // an attempt.
  if (auto button = nextSetpButton()) {
    button->setTitle_forState("下一步", UIControlStateNormal);
    button->setTitle_forState("下一步", UIControlStateDisabled);
  }
}

void ProfileViewController::pickImage() { actionSheet()->showInView(view()); }

// The sheet is built on the first tap and then reused, so camera availability is checked only
// once; sheetOffersCamera_ records which layout was built, because the button indexes depend on
// it.
std::shared_ptr<UIActionSheet> ProfileViewController::actionSheet() {
  if (actionSheet_) return actionSheet_;
  const auto self = std::static_pointer_cast<ProfileViewController>(shared_from_this());
  sheetOffersCamera_ = UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera);
  if (sheetOffersCamera_) {
    // With a camera, the camera title is the destructive button and the library is the first other
    // button; without one, the library title takes the destructive slot.
    actionSheet_ = UIActionSheet::initWithTitle_delegate_cancelButtonTitle_destructiveButtonTitle_otherButtonTitles(
        "", self, kCancelTitle, kCameraTitle, {kLibraryTitle});
  } else {
    actionSheet_ = UIActionSheet::initWithTitle_delegate_cancelButtonTitle_destructiveButtonTitle_otherButtonTitles(
        "", self, kCancelTitle, kLibraryTitle, {});
  }
  return actionSheet_;
}

std::shared_ptr<UIImagePickerController> ProfileViewController::imagePicker() {
  if (!imagePicker_) {
    imagePicker_ = UIImagePickerController::init();
    imagePicker_->setDelegate(std::static_pointer_cast<UIImagePickerControllerDelegate>(
        std::static_pointer_cast<ProfileViewController>(shared_from_this())));
  }
  return imagePicker_;
}

// With a camera, index 0 picks Camera and index 1 picks PhotoLibrary. Without one, only index 0
// picks the library. Any other index, such as cancel's, leaves source empty and presents nothing.
void ProfileViewController::actionSheet_clickedButtonAtIndex(UIActionSheet&, NSInteger buttonIndex) {
  std::optional<UIImagePickerControllerSourceType> source;
  if (sheetOffersCamera_) {
    if (buttonIndex == 0) source = UIImagePickerControllerSourceType::Camera;
    if (buttonIndex == 1) source = UIImagePickerControllerSourceType::PhotoLibrary;
  } else if (buttonIndex == 0) {
    source = UIImagePickerControllerSourceType::PhotoLibrary;
  }
  if (!source) return;
  const auto picker = imagePicker();
  // Editing is turned on because the finish handler keeps only info.editedImage.
  picker->setAllowsEditing(true);
  picker->setSourceType(*source);
  presentViewController_animated_completion(picker, true);
}

void ProfileViewController::imagePickerController_didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                                const UIImagePickerMediaInfo& info) {
  const auto source = picker.sourceType();
  // Only an edited image from these two sources is kept; otherwise pickedImage_ and the avatar
  // stay as they were, and the picker is dismissed either way.
  if ((source == UIImagePickerControllerSourceType::PhotoLibrary ||
       source == UIImagePickerControllerSourceType::Camera) &&
      info.editedImage) {
    pickedImage_ = info.editedImage;
    if (auto picture = avatar()) {
      picture->setImage(pickedImage_);
      picture->setContentMode(UIViewContentMode::ScaleToFill);
    }
  }
  picker.dismissViewControllerAnimated_completion(true);
}

void ProfileViewController::textFiledEditChanged(const NSNotification&) {
  const auto field = nickNameTextField();
  if (!field) return;
  // A Chinese syllable still being composed is not cut.
  if (UITextInputMode::currentInputMode()->primaryLanguage() == "zh-Hans" && field->markedTextRange()) return;
  const std::string text = field->text();
  // For example, 14 units is over the cap of 13, so the field gets TextCap::capped's 13 and the
  // too-long toast shows; 13 or fewer are left alone.
  if (Text::length(text) <= kNicknameCap) return;
  field->setText(TextCap::capped(text, kNicknameCap));
  Alert::showAlert(kTooLongToast);
}

bool ProfileViewController::isContainsBlank(std::string_view text) { return text.find(' ') != std::string_view::npos; }

void ProfileViewController::textFieldDidEndEditing(UITextField& textField) {
  if (&textField != nickNameTextField().get()) return;
  // next resigns the field before it reads this flag.
  hasBlank_ = isContainsBlank(textField.text());
  LOG_INFO("nickname {} a blank", hasBlank_ ? "holds" : "holds no");
  if (hasBlank_) Alert::showAlert(kBlankToast);
}

bool ProfileViewController::textFieldShouldReturn(UITextField&) {
  // The return key runs the same checks as the button, but there is no control to disable.
  next(nullptr);
  return true;
}

void ProfileViewController::next(UIControl* sender) {
  const auto field = nickNameTextField();
  if (!field) return;
  field->resignFirstResponder();
  const std::string nickname = field->text();
  // An empty nickname or one with a blank stops here without a message; the blank toast was
  // already shown when editing ended.
  if (nickname.empty() || hasBlank_) return;
  // The return key must not start a second attempt while one runs.
  if (attempt_) return;
  // A missing image, or one that encodes to no bytes, shows kNoPictureToast and sends nothing.
  const Bytes jpeg = pickedImage_ ? UIImageJPEGRepresentation(pickedImage_, kJPEGQuality) : Bytes{};
  if (jpeg.empty()) {
    Alert::showAlert(kNoPictureToast);
    return;
  }

  // Each attempt gets its own Attempt, captured by all four handlers, so every answer updates the
  // attempt that sent it.
  auto attempt = std::make_shared<Attempt>();
  if (sender) {
    // The control is held until both answers are in, so answered can enable it again.
    attempt->sender = std::static_pointer_cast<UIControl>(sender->shared_from_this());
    attempt->sender->setEnabled(false);
  }
  attempt_ = attempt;
  setIndicator(true);

  // The keys, "avtar_file_extension" included, are sent as written, and the photo goes as Base64
  // text of the JPEG.
  const Value avatarForm = {
      {"user_name", nickname},
      {"access_token", SignedInAccount::token()},
      {"avatar_file", Base64::encode(jpeg)},
      {"avtar_file_extension", "jpg"}};
  const std::weak_ptr<ProfileViewController> weak = std::static_pointer_cast<ProfileViewController>(shared_from_this());
  // Neither post waits for the other, so their replies may arrive in either order.
  ServerCall::post(
      "SjUser", "register_avatar", avatarForm, IndicatorUse::Untouched,
      [weak, attempt](const ReplyEnvelope& envelope) {
        if (auto screen = weak.lock()) screen->avatarReply(attempt, envelope);
      },
      [weak, attempt](const NSError& error) {
        if (auto screen = weak.lock()) screen->requestFailed(attempt, true, error);
      });
  ServerCall::post(
      "SjUser", "interest_list", Value::object(), IndicatorUse::Untouched,
      [weak, attempt](const ReplyEnvelope& envelope) {
        if (auto screen = weak.lock()) screen->interestReply(attempt, envelope);
      },
      [weak, attempt](const NSError& error) {
        if (auto screen = weak.lock()) screen->requestFailed(attempt, false, error);
      });
}

// For example, if the avatar reply comes first, only avatarAnswered is set and this returns. The
// interest reply then completes the pair: the sender is enabled, the indicator is hidden, and
// attempt_ is cleared if it still holds this attempt.
void ProfileViewController::answered(const std::shared_ptr<Attempt>& attempt, bool avatar) {
  (avatar ? attempt->avatarAnswered : attempt->interestsAnswered) = true;
  if (!attempt->avatarAnswered || !attempt->interestsAnswered) return;
  if (attempt->sender) attempt->sender->setEnabled(true);
  setIndicator(false);
  if (attempt_ == attempt) attempt_.reset();
}

void ProfileViewController::avatarReply(const std::shared_ptr<Attempt>& attempt, const ReplyEnvelope& envelope) {
  // answered runs before the success check, so a rejected reply still counts toward ending the
  // attempt.
  answered(attempt, true);
  LOG_INFO("avatar reply {}", envelope.reply());
  if (!envelope.succeeded()) {
    Alert::showAlert(envelope.errorInfo());
    return;
  }
  attempt->avatarAccepted = true;
  // If the interest list was accepted first, this accepted avatar reply is the one that pushes the
  // page.
  if (attempt->interestsAccepted) pushInterests(*attempt);
}

void ProfileViewController::interestReply(const std::shared_ptr<Attempt>& attempt, const ReplyEnvelope& envelope) {
  answered(attempt, false);
  if (!envelope.succeeded()) {
    Alert::showAlert(envelope.errorInfo());
    return;
  }
  const Value* data = envelope.dataDictionary();
  // Accepted without any data: a reply that cannot be read, whichever of the
  // two answers comes last, never a silent stop on this step.
  if (!data) {
    Alert::showAlert(kOfflineToast);
    return;
  }
  attempt->interestsAccepted = true;
  // A missing or non-array interest_list leaves interestList empty, and the page is still pushed
  // with no list.
  if (const Value* list = findKey(*data, "interest_list"); list && list->is_array()) attempt->interestList = *list;
  if (attempt->avatarAccepted) pushInterests(*attempt);
}

void ProfileViewController::requestFailed(const std::shared_ptr<Attempt>& attempt, bool avatar, const NSError& error) {
  // A failed side counts as answered but is never accepted, so pushInterests cannot run for this
  // attempt.
  answered(attempt, avatar);
  Alert::showAlert(kOfflineToast);
  LOG_INFO("{} failed: {} {} {}", avatar ? "avatar" : "interest list", error.domain, error.code,
           error.localizedDescription);
}

void ProfileViewController::pushInterests(const Attempt& attempt) {
  // The page gets the list, which may be empty, with the sign-up flag set. Without a navigation
  // controller nothing is pushed.
  auto interests = DiscoverInterstTableViewController::initWithStyle_interestList_isPushBySignUp(
      UITableViewStyle::Grouped, attempt.interestList, true);
  if (auto nav = navigationController()) nav->pushViewController_animated(interests, true);
}
