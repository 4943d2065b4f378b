/*
 * Runs the signed-in user's profile editor as one grouped table of four rows: avatar, nickname,
 * intro and cover. viewDidLoad builds the table and calls loadInfo, which fills userName_,
 * profile_, avatarPath_ and avatarURL_ from the server; every kChangeSucceed notification reloads
 * them. The nickname and intro rows push EditInfoViewController. The avatar and the cover row open
 * a sheet on the key window whose buttons present the image picker, and isAvatar_ tells the picker
 * result where to go. A cover is saved to a file and the screen pops, while an avatar stays in
 * avatarImage_ until done() uploads it. done() first asks the server's profile when the outcome of
 * an earlier upload is unknown, and it keeps the done button disabled while a request is out.
 */
#include "app/people/EditPersonalInfoViewController.h"

#include "app/base/model/ReadingRules.h"

#include "app/base/server/ItemState.h"
#include "app/base/server/ListEntries.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/Compress.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/base/util/TextCap.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/people/EditInfoViewController.h"
#include "app/people/TableViewCellWithAvatar.h"
#include "app/people/TableViewCellWithTextField.h"
#include "app/people/TableViewCellWithTextView.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIGraphics.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputMode.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"

namespace {

// The same page name goes to both beginLogPageView and endLogPageView, so each appearance is
// logged as a closed pair.
constexpr const char* kAnalyticsPage = "编辑资料总页面";
// Shown both when the profile request fails and when its reply holds no person.
constexpr const char* kOfflineToast = "网络连接失败!";
// The three sheet buttons stack at 48 each: 3 × 48 = 144, which is kSheetHeight.
constexpr CGFloat kSheetButtonHeight = 48;
// The open sheet frame is given this height, and alphaView_ stops this far above the screen's
// bottom edge.
constexpr CGFloat kOpenSheetHeight = 264;

CGSize screenSize() { return UIScreen::mainScreen().bounds().size; }

// Both saved pictures (avatar and cover) live under the image directory under a fixed name, so a
// later visit finds them.
std::string imageFile(const char* name) { return Path::imageDirectory() + "/" + name; }

// loadInfo turns the status-bar indicator on itself, and each of its callbacks turns it off.
void setIndicator(bool on) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(on); }

// The sheet layers are added to the key window rather than to this view, so they cover the
// navigation bar too.
std::shared_ptr<UIWindow> window() { return UIApplication::sharedApplication().keyWindow(); }

// Returns false when the image gives no JPEG bytes or the write fails (logged); the atomic write
// never leaves a half-written file under the name.
bool writeJPEG(const std::shared_ptr<UIImage>& image, double quality, const char* name) {
  const Bytes jpeg = UIImageJPEGRepresentation(image, quality);
  if (jpeg.empty()) return false;
  NSError error;
  if (NSFileManager::defaultManager()->writeData_toFile_atomically(jpeg, imageFile(name), true, &error)) return true;
  LOG_WARN("{} not written: {}", name, error.localizedDescription);
  return false;
}

}  // namespace

// Construction goes through make_shared because the methods below call shared_from_this.
std::shared_ptr<EditPersonalInfoViewController> EditPersonalInfoViewController::init() {
  return std::make_shared<EditPersonalInfoViewController>();
}

// removeObserver(this) drops both the kChangeSucceed observer and the nickname field's text-change
// observer.
EditPersonalInfoViewController::~EditPersonalInfoViewController() {
  NSNotificationCenter::defaultCenter().removeObserver(this);
  // The picture sheet lives on the window; it must not outlive the screen.
  for (const auto& layer : {tempView_, alphaView_, actionView_})
    if (layer) layer->removeFromSuperview();
}

// The table is added before loadInfo so that the reply's reloadData has rows to fill.
void EditPersonalInfoViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  const std::weak_ptr<EditPersonalInfoViewController> weak =
      std::static_pointer_cast<EditPersonalInfoViewController>(shared_from_this());
  // The block holds the screen weakly, so the notification centre never keeps it alive. This
  // screen's own cover save and successful uploads post this notification too, and that triggers a
  // reload.
  NSNotificationCenter::defaultCenter().addObserver(shared_from_this(), kChangeSucceed, [weak](const NSNotification&) {
    if (auto screen = weak.lock()) screen->loadInfo();
  });
  view()->addSubview(tableView());
  loadInfo();
}

// This runs on every appearance, so the done item is rebuilt and hassavedpath_ is read from disk
// again each time, for example on return from the nickname editor.
void EditPersonalInfoViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(kAnalyticsPage);
  setTitle("基本信息");
  navigationItem()->setTitle("基本信息");
  if (auto nav = navigationController()) {
    nav->setNavigationBarHidden_animated(false, false);
    nav->navigationBar()->setBarTintColor(UIColor::blackColor());
  }
  const auto self = std::static_pointer_cast<EditPersonalInfoViewController>(shared_from_this());
  const std::weak_ptr<EditPersonalInfoViewController> weak = self;
  doneItem_ = UIBarButtonItem::initWithTitle_style_target_action("完成", UIBarButtonItemStyle::Done, self, "done",
                                                                 [weak](UIBarButtonItem&) {
                                                                   if (auto screen = weak.lock()) screen->done();
                                                                 });
  navigationItem()->setRightBarButtonItem(doneItem_);
  // hassavedpath_ decides whether row 0 falls back to the saved file before the server's URL.
  hassavedpath_ = NSFileManager::defaultManager()->fileExistsAtPath(imageFile(kSavedAvatarFile));
  // Done is enabled only once an avatar has been picked in this screen's life. Returning from the
  // intro editor without a picture leaves it disabled.
  doneItem_->setEnabled(avatarImage_ != nullptr);
}

void EditPersonalInfoViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(kAnalyticsPage);
}

// The table is built lazily on the first call (viewDidLoad's), and every later call returns the
// same table, so the delegates and the tap are wired once.
std::shared_ptr<UITableView> EditPersonalInfoViewController::tableView() {
  if (tableView_) return tableView_;
  const auto self = std::static_pointer_cast<EditPersonalInfoViewController>(shared_from_this());
  const CGSize size = screenSize();
  tableView_ = UITableView::initWithFrame_style(CGRectMake(0, 0, size.width, size.height), UITableViewStyle::Grouped);
  tableView_->setDelegate(self);
  tableView_->setDataSource(self);
  tableView_->registerClass_forCellReuseIdentifier<TableViewCellWithAvatar>(TableViewCellWithAvatar::kReuseIdentifier);
  tableView_->registerClass_forCellReuseIdentifier<TableViewCellWithTextField>(
      TableViewCellWithTextField::kReuseIdentifier);
  tableView_->registerClass_forCellReuseIdentifier<TableViewCellWithTextView>(
      TableViewCellWithTextView::kReuseIdentifier);
  const std::weak_ptr<EditPersonalInfoViewController> weak = self;
  // The tap resigns whichever text control is in currentRow_. setCancelsTouchesInView(false) lets
  // the same tap still reach the row.
  hideKeyboardTap_ = UITapGestureRecognizer::initWithTarget_action(self, "hideKeyboard", [weak](UIGestureRecognizer&) {
    if (auto screen = weak.lock()) screen->hideKeyboard();
  });
  // Taps still reach the rows and their buttons.
  hideKeyboardTap_->setCancelsTouchesInView(false);
  tableView_->addGestureRecognizer(hideKeyboardTap_);
  return tableView_;
}

// Posts the signed-in token to user_profile with IndicatorUse::Untouched, so the indicator calls
// here are the only ones for this request.
void EditPersonalInfoViewController::loadInfo() {
  setIndicator(true);
  const Value form = {
      {"access_token", SignedInAccount::token()}};
  // The request keeps the screen alive until it has answered.
  const auto self = std::static_pointer_cast<EditPersonalInfoViewController>(shared_from_this());
  ServerCall::post(
      "SjUserCenter", "user_profile", form, IndicatorUse::Untouched,
      [self](const ReplyEnvelope& envelope) {
        setIndicator(false);
        // Only a status that reads as 1 passes. Anything else, a missing status included, shows
        // the envelope's error info and leaves the rows unchanged.
        if (integerValue(SafeStringForKey::safeStringForKey(envelope.reply(), "status")) != 1) {
          Alert::showAlert(envelope.errorInfo());
          return;
        }
        const Value* data = envelope.dataDictionary();
        // A reply without the person is no profile, failed as a lost one: the
        // rows keep what they show rather than offer empty texts to save.
        if (!data || !ListEntries::hasId(Reading::plain(*data, "user_id"))) {
          LOG_WARN("profile reply holds no person");
          Alert::showAlert(kOfflineToast);
          return;
        }
        // The nickname and the intro are the person's to edit and go back
        // with 保存: what is not text is nothing of theirs.
        self->userName_ = Reading::editableText(*data, "user_name");
        self->profile_ = Reading::editableText(*data, "descr");
        // A reply without user_avatar gives "", so avatarPath_ is known (not nullopt) after any
        // successful read. That lets done() upload without asking first.
        self->avatarPath_ = Reading::plain(*data, "user_avatar").value_or("");
        // Row 0 uses this URL only when there is neither a picked picture nor a saved avatar file.
        self->avatarURL_ = PublicMethod::getImageP100AddressWithSuburl(*self->avatarPath_);
        self->tableView()->reloadData();
      },
      [self](const NSError& error) {
        setIndicator(false);
        LOG_INFO("profile request failed: {} {}", error.domain, error.code);
        Alert::showAlert(kOfflineToast);
      });
}

// The four rows are fixed: 0 avatar, 1 nickname, 2 intro, 3 cover. The row numbers below rely on
// this order.
NSInteger EditPersonalInfoViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger) { return 4; }

// Row 0 is 115 and row 2 is 95; rows 1 and 3 fall to the default 44.
std::optional<CGFloat> EditPersonalInfoViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                                         const NSIndexPath& indexPath) {
  switch (indexPath.row) {
    case 0:
      return 115;
    case 2:
      return 95;
    default:
      return 44;
  }
}

std::shared_ptr<UITableViewCell> EditPersonalInfoViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  const auto self = std::static_pointer_cast<EditPersonalInfoViewController>(shared_from_this());
  const std::weak_ptr<EditPersonalInfoViewController> weak = self;
  // Any earlier pushToEdit target is removed first, so a reused cell's button fires once with the
  // tag of its current row. A cell first shown as row 1 (tag 1000) and reused for row 3 ends up
  // with tag 1002 only.
  const auto wireButton = [&](UIButton& button, NSInteger tag) {
    button.setTag(tag);
    button.removeTarget_action_forControlEvents(nullptr, "pushToEdit:", UIControlEventTouchUpInside);
    button.addTarget_action_forControlEvents(self, "pushToEdit:", UIControlEventTouchUpInside, [weak](UIControl& sender) {
      auto* tapped = dynamic_cast<UIButton*>(&sender);
      if (auto screen = weak.lock(); screen && tapped) screen->pushToEdit(*tapped);
    });
  };

  if (indexPath.row == 0) {
    const auto cell = std::static_pointer_cast<TableViewCellWithAvatar>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(TableViewCellWithAvatar::kReuseIdentifier, indexPath));
    cell->setAvatarDelegate(self);
    // The order is: picture picked on this screen, then saved file, then server URL. With none of
    // them, the cell keeps what it had.
    if (avatarImage_) {
      cell->avatar()->setImage(avatarImage_);
    } else if (hassavedpath_) {
      cell->avatar()->setImage(UIImage::imageWithContentsOfFile(imageFile(kSavedAvatarFile)));
    } else if (avatarURL_) {
      cell->avatar()->setImageWithURL(*avatarURL_);
    }
    return cell;
  }
  if (indexPath.row == 2) {
    const auto cell = std::static_pointer_cast<TableViewCellWithTextView>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(TableViewCellWithTextView::kReuseIdentifier, indexPath));
    cell->staticLabel()->setText("简介");
    // The intro is never edited in place. The row's button opens the editor, and setDelegate still
    // lets begin/end editing shift the insets.
    cell->textView()->setEditable(false);
    cell->textView()->setDelegate(self);
    cell->textView()->setText(profile_);
    wireButton(*cell->btn(), kDescrButtonTag);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
  const auto cell = std::static_pointer_cast<TableViewCellWithTextField>(
      tableView.dequeueReusableCellWithIdentifier_forIndexPath(TableViewCellWithTextField::kReuseIdentifier, indexPath));
  cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
  if (indexPath.row == 1) {
    cell->staticLabel()->setText("昵称");
    const auto field = cell->textField();
    field->setTag(0);
    field->setDelegate(self);
    field->setText(userName_);
    // tf_ is weak, so it lapses when the cell goes. It always names the field now showing the
    // nickname.
    tf_ = field;
    auto& centre = NSNotificationCenter::defaultCenter();
    // Only one text-change observer exists at a time; without this removal, each reuse of a
    // nickname cell would add another one.
    centre.removeObserver(this, UITextFieldTextDidChangeNotification);
    centre.addObserver(
        shared_from_this(), UITextFieldTextDidChangeNotification,
        [weak](const NSNotification& note) {
          if (auto screen = weak.lock()) screen->textFiledEditChanged(note);
        },
        field.get());
    wireButton(*cell->btn(), kNameButtonTag);
  } else {
    cell->staticLabel()->setText("编辑封面");
    // A reused nickname cell brings its field along: the cover row shows
    // no text of its own, and that field is no longer the nickname's.
    const auto field = cell->textField();
    if (tf_.lock() == field) {
      NSNotificationCenter::defaultCenter().removeObserver(this, UITextFieldTextDidChangeNotification);
      tf_.reset();
    }
    // The cover cell's field gets no delegate, so textFieldDidBeginEditing cannot set currentRow_
    // from it.
    field->setDelegate(nullptr);
    field->setText("");
    wireButton(*cell->btn(), kCoverButtonTag);
  }
  return cell;
}

// Zero insets and margins on both the table and the cell let the separators run the full width.
void EditPersonalInfoViewController::tableView_willDisplayCell_forRowAtIndexPath(
    UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&) {
  tableView.setSeparatorInset(UIEdgeInsets{});
  tableView.setLayoutMargins(UIEdgeInsets{});
  cell->setLayoutMargins(UIEdgeInsets{});
}

void EditPersonalInfoViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView,
                                                                       const NSIndexPath& indexPath) {
  // A tap leaves no row selected behind the editor it opens.
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  // Row 0 only ends nickname editing; the avatar sheet is opened by the cell's avatar delegate
  // instead.
  if (indexPath.row == 0) {
    if (auto field = tf()) field->endEditing(true);
    return;
  }
  // Row 3 selection does nothing; the cover sheet opens only through the row's button tagged
  // kCoverButtonTag.
  if (indexPath.row != 1 && indexPath.row != 2) return;
  const auto editor = EditInfoViewController::initWithChangeType(indexPath.row == 1 ? EditInfoTypeName : EditInfoTypeDescr);
  if (auto nav = navigationController()) nav->pushViewController_animated(editor, true);
}

// The tags come from wireButton; an untagged sender falls to default and does nothing.
void EditPersonalInfoViewController::pushToEdit(UIButton& sender) {
  const auto nav = navigationController();
  switch (sender.tag()) {
    case kNameButtonTag: {
      const auto editor = EditInfoViewController::initWithChangeType(EditInfoTypeName);
      const auto field = tf();
      // The live field text is passed when the nickname field exists; otherwise the last loaded
      // name is.
      editor->setName(field ? field->text() : userName_);
      if (nav) nav->pushViewController_animated(editor, true);
      break;
    }
    case kDescrButtonTag: {
      const auto editor = EditInfoViewController::initWithChangeType(EditInfoTypeDescr);
      std::string intro = profile_;
      // cellForRowAtIndexPath gives nothing for a row not on screen, and then the loaded profile_
      // is passed instead.
      if (auto row = std::dynamic_pointer_cast<TableViewCellWithTextView>(
              tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(2, 0))))
        intro = row->textView()->text();
      editor->setDescr(intro);
      if (nav) nav->pushViewController_animated(editor, true);
      break;
    }
    // With no preview and isAvatar_ false, a picked picture becomes the cover.
    case kCoverButtonTag:
      openSheet(false, nullptr);
      break;
    default:
      break;
  }
}

// The view is built once and parked below the screen at y = height + 144. Its buttons sit at y 0,
// 48 and 96, each calling selectBtn with its tag.
std::shared_ptr<UIView> EditPersonalInfoViewController::actionView() {
  if (actionView_) return actionView_;
  const CGSize size = screenSize();
  actionView_ = UIView::initWithFrame(CGRectMake(0, size.height + kSheetHeight, size.width, kSheetHeight));
  actionView_->setBackgroundColor(UIColor::blackColor());
  const std::weak_ptr<EditPersonalInfoViewController> weak =
      std::static_pointer_cast<EditPersonalInfoViewController>(shared_from_this());
  const struct {
    const char* title;
    NSInteger tag;
  } buttons[] = {{"拍照", kCameraTag}, {"从相册选择", kLibraryTag}, {"取消", kCancelTag}};
  CGFloat y = 0;
  for (const auto& entry : buttons) {
    const auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(0, y, size.width, kSheetButtonHeight));
    button->setTintColor(UIColor::blackColor());
    button->setTitle_forState(entry.title, UIControlStateNormal);
    button->setTag(entry.tag);
    button->addTarget_action_forControlEvents(shared_from_this(), "selectBtn:", UIControlEventTouchUpInside,
                                              [weak](UIControl& sender) {
                                                auto* tapped = dynamic_cast<UIButton*>(&sender);
                                                if (auto screen = weak.lock(); screen && tapped)
                                                  screen->selectBtn(*tapped);
                                              });
    actionView_->addSubview(button);
    y += kSheetButtonHeight;
  }
  return actionView_;
}

// Editing ends first so the keyboard does not sit over the sheet; the current avatar picture
// becomes the preview.
void EditPersonalInfoViewController::didClickedAvatarImageView(AvatarImageView& view) {
  if (auto field = tf()) field->endEditing(true);
  openSheet(true, view.image());
}

// isAvatar_ is set here and read when the picker finishes. On a 667-point screen the sheet slides
// to y 523, the dim layer covers 0–523, and alphaView_ spans y 64 to 467.
void EditPersonalInfoViewController::openSheet(bool forAvatar, const std::shared_ptr<UIImage>& preview) {
  isAvatar_ = forAvatar;
  const CGSize size = screenSize();
  const auto sheet = actionView();
  UIView::animateWithDuration_animations(forAvatar ? 0.2 : 0.1, [sheet, size] {
    sheet->setFrame(CGRectMake(0, size.height - kSheetHeight, size.width, kOpenSheetHeight));
  });
  // A new dim layer and preview layer are made on each opening; closeSheet removes them from the
  // window.
  tempView_ = UIView::initWithFrame(CGRectMake(0, 0, size.width, size.height - kSheetHeight));
  tempView_->setBackgroundColor(UIColor::blackColor());
  tempView_->setAlpha(0.6);
  alphaView_ = UIView::initWithFrame(CGRectMake(0, 64, size.width, size.height - kOpenSheetHeight));
  if (forAvatar) {
    const auto picture = UIImageView::initWithFrame(CGRectMake(0, 0, size.width, size.height - kOpenSheetHeight));
    picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    picture->setImage(preview);
    alphaView_->addSubview(picture);
  }
  // Without a key window the layers are built but never shown.
  if (const auto w = window()) {
    w->addSubview(tempView_);
    w->addSubview(alphaView_);
    w->addSubview(sheet);
  }
}

void EditPersonalInfoViewController::closeSheet() {
  if (tempView_) tempView_->removeFromSuperview();
  if (alphaView_) alphaView_->removeFromSuperview();
  if (!actionView_) return;
  const CGSize size = screenSize();
  const auto sheet = actionView_;
  UIView::animateWithDuration_animations(0.5, [sheet, size] {
    sheet->setFrame(CGRectMake(0, size.height + kSheetHeight, size.width, kOpenSheetHeight));
  });
}

void EditPersonalInfoViewController::selectBtn(UIButton& sender) {
  // Every sheet button closes the sheet; the sheet stays out of the window
  // until it is opened again.
  closeSheet();
  if (actionView_) actionView_->removeFromSuperview();
  // The camera button presents the picker only where a camera exists. Otherwise it, like the
  // cancel button, just closes the sheet.
  const bool camera = UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera);
  if (sender.tag() == kLibraryTag) {
    presentPicker(UIImagePickerControllerSourceType::PhotoLibrary);
  } else if (sender.tag() == kCameraTag && camera) {
    presentPicker(UIImagePickerControllerSourceType::Camera);
  }
}

// One picker is made and kept; each presentation resets its source and editing flag.
std::shared_ptr<UIImagePickerController> EditPersonalInfoViewController::imagePicker() {
  if (!imagePicker_) {
    imagePicker_ = UIImagePickerController::init();
    imagePicker_->setDelegate(std::static_pointer_cast<UIImagePickerControllerDelegate>(
        std::static_pointer_cast<EditPersonalInfoViewController>(shared_from_this())));
  }
  return imagePicker_;
}

void EditPersonalInfoViewController::presentPicker(UIImagePickerControllerSourceType source) {
  const auto picker = imagePicker();
  // Editing is allowed so that editedImage, read in the picker callback, holds the cropped
  // picture.
  picker->setAllowsEditing(true);
  picker->setSourceType(source);
  presentViewController_animated_completion(picker, true);
}

// An avatar is only held and shown here; nothing is sent until done(). A cover is written to
// savedPost.jpg, kChangeSucceed makes this screen reload its profile, and the screen pops.
void EditPersonalInfoViewController::imagePickerController_didFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerMediaInfo& info) {
  if (isAvatar_) {
    avatarImage_ = info.editedImage;
    // Another picture: whatever became of the last one, this one is sent.
    avatarUnsettled_ = false;
    if (auto row = std::dynamic_pointer_cast<TableViewCellWithAvatar>(
            tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0))))
      row->avatar()->setImage(avatarImage_);
    picker.dismissViewControllerAnimated_completion(true);
  } else {
    if (info.editedImage) writeJPEG(info.editedImage, 1.0, kSavedPostFile);
    NSNotificationCenter::defaultCenter().postNotificationName(kChangeSucceed);
    picker.dismissViewControllerAnimated_completion(true);
    popSelf();
  }
  // This runs after either branch, so the sheet is gone even if it was not closed before the
  // picker appeared.
  closeSheet();
}

void EditPersonalInfoViewController::popSelf() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void EditPersonalInfoViewController::done() {
  // Done is disabled first so a second tap cannot send twice. Each failure path below enables it
  // again.
  if (doneItem_) doneItem_->setEnabled(false);
  std::shared_ptr<UIImage> picture = avatarImage_;
  // A visible avatar row's image wins over avatarImage_; it shows the same picture unless
  // something else set it.
  if (auto row = std::dynamic_pointer_cast<TableViewCellWithAvatar>(
          tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0))))
    picture = row->avatar()->image();
  // The upload is scaled to 900×900 (size type 3) and encoded at quality 0.5. The unscaled picture
  // is saved at quality 1.0 for row 0 on a later visit.
  const auto scaled = picture ? Compress::imageToScaleSize_withSizeType(picture, CGSizeMake(900, 900), 3) : nullptr;
  if (picture) writeJPEG(picture, 1.0, kSavedAvatarFile);
  const Bytes jpeg = scaled ? UIImageJPEGRepresentation(scaled, 0.5) : Bytes{};
  const std::string base64 = jpeg.empty() ? std::string() : Base64::encode(jpeg);
  // With no picture, or no bytes from it, the screen pops without any request.
  if (base64.empty()) {
    popSelf();
    return;
  }
  // The avatar the server holds is asked first when it is not known yet, or
  // when an earlier upload's ending is unknown (this picture's, lost with
  // the read after it, or one from another visit or run): the picture may
  // be there already, and a new one is told apart only from what is held
  // now.
  const auto kept = WritesInFlight::unknownWrite(ItemState::ProfileEdit::avatar("").item());
  // The upload goes straight out only when no upload is unsettled, no unknown write is kept, and
  // the server's avatar path is known from loadInfo.
  if (!avatarUnsettled_ && !kept && avatarPath_) {
    uploadAvatar(base64);
    return;
  }
  const auto weak = weakSelf();
  // A failed read re-enables done and sends nothing; the next tap asks again.
  ItemState::askOwnProfile([weak, base64, kept](std::optional<ItemState::Profile> profile) {
    const auto screen = weak.lock();
    if (!screen) return;
    if (!profile) {
      ItemState::sayFailed();
      if (screen->doneItem_) screen->doneItem_->setEnabled(true);
      return;
    }
    // The read settles what was kept (ItemStateUnknownProfile) once this
    // answer is in; this picture was sent already when it is the one the
    // server took.
    const auto before = kept ? Reading::editableText(kept->facts, "before") : screen->avatarPath_.value_or("");
    if (screen->avatarUnsettled_ && ItemState::ProfileEdit::avatar(before).heldBy(*profile)) {
      screen->tookAvatar(profile->avatar);
      return;
    }
    // Otherwise the held avatar is the old one: it becomes the known path that uploadAvatar
    // records as "before".
    screen->avatarUnsettled_ = false;
    screen->avatarPath_ = profile->avatar;
    screen->uploadAvatar(base64);
  });
}

std::weak_ptr<EditPersonalInfoViewController> EditPersonalInfoViewController::weakSelf() {
  return std::static_pointer_cast<EditPersonalInfoViewController>(shared_from_this());
}

// The form keys are sent exactly as the server reads them; the picture goes as base64 JPEG text.
void EditPersonalInfoViewController::uploadAvatar(const std::string& base64) {
  const Value form = {
      {"access_token", SignedInAccount::token()},
      {"avatar_file", base64},
      {"avtar_file_extension", "jpg"}};
  const auto weak = weakSelf();
  // The avatar the server held before (known by now): one it holds after a
  // lost answer that differs is this picture.
  const ItemState::ProfileEdit edit = ItemState::ProfileEdit::avatar(avatarPath_.value_or(""));
  // "完成" waits for the answer; a picture the server did not take may be
  // sent again.
  PublicMethod::editPersonalInfoWithParameters_responseBlock(form, [weak, edit](bool success,
                                                                                const std::string& text) {
    // failedRequest covers an answer that never arrived; a readable refusal goes to the !success
    // branch below.
    if (ItemState::failedRequest(success, text)) {
      // The server may have stored the picture before its answer was lost:
      // the profile says, 完成 waiting meanwhile, and only a picture it does
      // not hold failed. When it cannot be read either, the upload is kept
      // until a read of the profile, on any screen, tells how it ended.
      ItemState::askOwnProfile([weak, edit](std::optional<ItemState::Profile> profile) {
        // The outcome is recorded whether or not the profile could be read, so another screen's
        // later read can settle it.
        WritesInFlight::readBackEnded(edit.item(), profile.has_value(), edit.facts());
        const bool took = profile && edit.heldBy(*profile);
        // The change is announced even after this screen is gone, so other screens still reread
        // the avatar.
        if (took) PublicMethod::postProfileChanged();
        const auto screen = weak.lock();
        if (!screen) return;
        if (took) {
          screen->tookAvatar(profile->avatar);
          return;
        }
        ItemState::sayFailed();
        // Not known: the next 完成 asks before it sends the picture again.
        screen->avatarUnsettled_ = !profile;
        if (screen->doneItem_) screen->doneItem_->setEnabled(true);
      });
      return;
    }
    const auto screen = weak.lock();
    // The screen may already be gone; the alert still shows, and only the done item's state needs
    // the screen.
    if (!success) {
      // A refusal always has a text.
      Alert::showAlert(text);
      if (screen && screen->doneItem_) screen->doneItem_->setEnabled(true);
      return;
    }
    // Taken: the server holds a new avatar, whatever became of an earlier
    // upload; every screen that shows it reads it again.
    WritesInFlight::settleUnknown(edit.item());
    PublicMethod::postProfileChanged();
    if (screen) screen->popSelf();
  });
}

// The held path and the cleared flag matter only if this screen stays on the stack, and popSelf
// removes it.
void EditPersonalInfoViewController::tookAvatar(const std::string& avatarPath) {
  avatarPath_ = avatarPath;
  avatarUnsettled_ = false;
  popSelf();
}

// Called on each change of the nickname field; it trims to kNicknameCap characters.
void EditPersonalInfoViewController::textFiledEditChanged(const NSNotification&) {
  const auto field = tf();
  if (!field) return;
  // A Chinese syllable still being composed is not cut.
  if (UITextInputMode::currentInputMode()->primaryLanguage() == "zh-Hans" && field->markedTextRange()) return;
  const std::string text = field->text();
  // Text::length counts characters. A 14-character name is cut to 13 and the too-long alert shows;
  // a 13-character name passes.
  if (Text::length(text) <= kNicknameCap) return;
  // A character that would be cut in two (an emoji) goes whole.
  field->setText(TextCap::capped(text, kNicknameCap));
  Alert::showAlert(kTooLongToast);
}

// The nickname field's tag is 0, so currentRow_ becomes 1, the row hideKeyboard searches.
void EditPersonalInfoViewController::textFieldDidBeginEditing(UITextField& textField) {
  currentRow_ = textField.tag() + 1;
}

// Row 2 becomes the row hideKeyboard resigns. The −30 top inset lifts the content while the intro
// is being edited.
void EditPersonalInfoViewController::textViewDidBeginEditing(UITextView&) {
  currentRow_ = 2;
  const auto table = tableView();
  UIView::animateWithDuration_animations(0.25, [table] {
    UIEdgeInsets inset = table->contentInset();
    inset.top = -30;
    table->setContentInset(inset);
  });
}

// Ending intro editing puts the top inset at 64, whatever it was before editing began.
void EditPersonalInfoViewController::textViewDidEndEditing(UITextView&) {
  const auto table = tableView();
  UIView::animateWithDuration_animations(0.25, [table] {
    UIEdgeInsets inset = table->contentInset();
    inset.top = 64;
    table->setContentInset(inset);
  });
}

// Only currentRow_ is searched. If that row is off screen, no field is resigned.
void EditPersonalInfoViewController::hideKeyboard() {
  const auto row = tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(currentRow_, 0));
  if (!row) return;
  for (const auto& sub : row->contentView()->subviews()) {
    if (auto field = std::dynamic_pointer_cast<UITextField>(sub)) field->resignFirstResponder();
    if (auto text = std::dynamic_pointer_cast<UITextView>(sub)) text->resignFirstResponder();
  }
}

// Editing ends before the confirmation appears; the alert calls back the method below.
void EditPersonalInfoViewController::dismiss() {
  view()->endEditing(true);
  const auto alert = ZavoAlertView::initWithMessage("放弃编辑?");
  alert->setAlertViewDelegate(std::static_pointer_cast<EditPersonalInfoViewController>(shared_from_this()));
  alert->showAlert();
}

// Only button index 1 leaves, and it dismisses the whole navigation controller this screen is in,
// not just this screen.
void EditPersonalInfoViewController::ZavoAlertView_didClickButtonForIndex(ZavoAlertView&, NSInteger index) {
  if (index != 1) return;
  if (auto nav = navigationController()) nav->dismissViewControllerAnimated_completion(true);
}

// sheetOffersCamera_ is fixed when the sheet is first built and is read by the click handler to
// map indexes. With a camera, "拍照" is the destructive title and the album is the other title;
// without one, the album is the destructive title.
std::shared_ptr<UIActionSheet> EditPersonalInfoViewController::actionSheet() {
  if (actionSheet_) return actionSheet_;
  const auto self = std::static_pointer_cast<EditPersonalInfoViewController>(shared_from_this());
  sheetOffersCamera_ = UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera);
  actionSheet_ = UIActionSheet::initWithTitle_delegate_cancelButtonTitle_destructiveButtonTitle_otherButtonTitles(
      "", self, "取消", sheetOffersCamera_ ? "拍照" : "从手机相册选择",
      sheetOffersCamera_ ? std::vector<std::string>{"从手机相册选择"} : std::vector<std::string>{});
  return actionSheet_;
}

// With a camera, index 0 opens the camera and 1 the album. Without one, only index 0 opens the
// album; any other index presents nothing.
void EditPersonalInfoViewController::actionSheet_clickedButtonAtIndex(UIActionSheet&, NSInteger buttonIndex) {
  if (sheetOffersCamera_) {
    if (buttonIndex == 0) presentPicker(UIImagePickerControllerSourceType::Camera);
    if (buttonIndex == 1) presentPicker(UIImagePickerControllerSourceType::PhotoLibrary);
  } else if (buttonIndex == 0) {
    presentPicker(UIImagePickerControllerSourceType::PhotoLibrary);
  }
}

// Draws the image stretched to fill the whole size, with no aspect kept. A null image yields a
// blank image of that size.
std::shared_ptr<UIImage> EditPersonalInfoViewController::imageWithImageSimple_scaledToSize(
    const std::shared_ptr<UIImage>& image, const CGSize& size) {
  UIGraphicsBeginImageContext(size);
  if (image) image->drawInRect(CGRectMake(0, 0, size.width, size.height));
  auto result = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return result;
}
