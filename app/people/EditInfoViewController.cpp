/*
 * Implements the nickname or intro editor. A layout class registered once binds the outlets, and
 * viewDidLoad shows the widgets of the chosen type and hides the others. Change notifications
 * observed in viewWillAppear trim the text to its cap as the user types. done() sends the text
 * with the account token; when the answer is lost, a read of the user's own profile decides
 * whether the words were stored. One settle closure then posts the profile change, pops the screen
 * and enables 保存 again. Every callback holds only a weak pointer, so a popped screen is not kept
 * alive by a pending request.
 */
#include "app/people/EditInfoViewController.h"

#include <mutex>

#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/TextCap.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/services/MobClick.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputMode.h"
#include "platform/ui/UITextView.h"

namespace {

constexpr const char* kAnalyticsPage = "编辑详细页面";

// True only when the current input mode is simplified Chinese and the input holds marked,
// uncommitted text; cutting then would split a syllable still being composed.
bool composingChinese(const UITextInput& input) {
  return UITextInputMode::currentInputMode()->primaryLanguage() == "zh-Hans" && input.markedTextRange().has_value();
}

// The first `cap` UTF-16 units, less a character that would be cut in two
// (an emoji outside the basic plane), which would leave a broken text.
std::string wholeCharactersToIndex(const std::string& text, std::size_t cap) {
  return TextCap::capped(text, cap);
}

// The text cut to `cap` UTF-16 units, or nothing when it fits (or while a
// Chinese syllable is still being composed).
std::optional<std::string> cutToCap(const UITextInput& input, const std::string& text, std::size_t cap) {
  // Example: with cap 14, a 15-unit nickname yields its first 14 units, while a 14-unit one yields
  // nullopt, so the caller neither rewrites the field nor alerts.
  if (composingChinese(input) || Text::length(text) <= cap) return std::nullopt;
  return wholeCharactersToIndex(text, cap);
}

}  // namespace

// The layout class is registered before the nib name is set so the nib can bind its outlets. The
// caller sets name or descr before the view loads, because only viewDidLoad copies them into the
// fields.
std::shared_ptr<EditInfoViewController> EditInfoViewController::initWithChangeType(NSInteger type) {
  registerLayoutClasses();
  auto screen = std::make_shared<EditInfoViewController>();
  screen->setNibName(kNibName);
  screen->setEditType(type);
  return screen;
}

// Removes the two observers that viewWillAppear adds.
EditInfoViewController::~EditInfoViewController() {
  NSNotificationCenter::defaultCenter().removeObserver(this, UITextFieldTextDidChangeNotification);
  NSNotificationCenter::defaultCenter().removeObserver(this, UITextViewTextDidChangeNotification);
}

void EditInfoViewController::registerLayoutClasses() {
  // call_once makes registration happen once per process, however many editors are built and from
  // whichever threads.
  static std::once_flag once;
  std::call_once(once, [] {
    using Screen = EditInfoViewController;
    LayoutClassRegistry::registerClass<Screen>("EditInfoViewController", "UIViewController")
        .outlet<UITextField>("NameTf", &Screen::setNameTf)
        .outlet<UITextView>("descrTv", &Screen::setDescrTv)
        .outlet<UILabel>("nameLabel", &Screen::setNameLabel)
        .outlet<UILabel>("ncNubLab", &Screen::setNcNubLab)
        .outlet<UILabel>("numbLabel", &Screen::setNumbLabel)
        .outlet<UILabel>("noneLab", &Screen::setNoneLab);
  });
}

void EditInfoViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // The bar item closures capture a weak pointer, so a tap that arrives after the screen is gone
  // does nothing.
  const auto self = std::static_pointer_cast<EditInfoViewController>(shared_from_this());
  const std::weak_ptr<EditInfoViewController> weak = self;
  navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithTitle_style_target_action(
      "返回", UIBarButtonItemStyle::Plain, self, "dismiss", [weak](UIBarButtonItem&) {
        if (auto screen = weak.lock()) screen->dismiss();
      }));
  saveItem_ = UIBarButtonItem::initWithTitle_style_target_action("保存", UIBarButtonItemStyle::Done, self, "done",
                                                                 [weak](UIBarButtonItem&) {
                                                                   if (auto screen = weak.lock()) screen->done();
                                                                 });
  navigationItem()->setRightBarButtonItem(saveItem_);
  navigationItem()->setTitle("修改资料");
  view()->setBackgroundColor(UIColor::rgb255(239, 239, 244));

  // Only EditInfoTypeName shows the nickname widgets; any other type value shows the intro
  // widgets. Null outlets are skipped.
  const bool nickname = editType_ == EditInfoTypeName;
  for (const auto& shown : {std::static_pointer_cast<UIView>(nameLabel_), std::static_pointer_cast<UIView>(NameTf_),
                            std::static_pointer_cast<UIView>(ncNubLab_)})
    if (shown) shown->setHidden(!nickname);
  for (const auto& shown : {std::static_pointer_cast<UIView>(descrTv_), std::static_pointer_cast<UIView>(numbLabel_),
                            std::static_pointer_cast<UIView>(noneLab_)})
    if (shown) shown->setHidden(nickname);

  setEdgesForExtendedLayout(UIRectEdgeNone);
  setExtendedLayoutIncludesOpaqueBars(false);
  if (NameTf_) {
    NameTf_->setText(name_);
    NameTf_->setDelegate(self);
  }
  if (descrTv_) {
    descrTv_->setText(descr_);
    descrTv_->setDelegate(self);
  }
  // The counter starts at the length of the intro handed in, counted the same way as the cap.
  if (numbLabel_) numbLabel_->setText(std::to_string(Text::length(descr_)));
}

void EditInfoViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  MobClick::beginLogPageView(kAnalyticsPage);
  const std::weak_ptr<EditInfoViewController> weak =
      std::static_pointer_cast<EditInfoViewController>(shared_from_this());
  auto& centre = NSNotificationCenter::defaultCenter();
  // Appearing again must not add a second observer.
  centre.removeObserver(this, UITextFieldTextDidChangeNotification);
  centre.removeObserver(this, UITextViewTextDidChangeNotification);
  // Each observer is tied to this screen's own field or text view, so edits elsewhere in the app
  // do not reach these handlers.
  centre.addObserver(
      shared_from_this(), UITextFieldTextDidChangeNotification,
      [weak](const NSNotification& note) {
        if (auto screen = weak.lock()) screen->textFiledEditChanged(note);
      },
      NameTf_.get());
  centre.addObserver(
      shared_from_this(), UITextViewTextDidChangeNotification,
      [weak](const NSNotification& note) {
        if (auto screen = weak.lock()) screen->textViewEditChanged(note);
      },
      descrTv_.get());
}

void EditInfoViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  // Pairs with beginLogPageView in viewWillAppear, so time on the page is counted per appearance.
  MobClick::endLogPageView(kAnalyticsPage);
}

void EditInfoViewController::textFiledEditChanged(const NSNotification&) {
  if (!NameTf_) return;
  // A cut replaces the field's text and an alert names the limit. While a syllable is being
  // composed nothing happens; the check runs again on the next change after it is committed.
  if (const auto cut = cutToCap(*NameTf_, NameTf_->text(), kNameCap)) {
    NameTf_->setText(*cut);
    Alert::showAlert(kNameTooLong);
  }
}

void EditInfoViewController::textViewEditChanged(const NSNotification&) {
  if (!descrTv_) return;
  if (const auto cut = cutToCap(*descrTv_, descrTv_->text(), kDescrCap)) {
    descrTv_->setText(*cut);
    Alert::showAlert(kDescrTooLong);
  }
  // The counter is refreshed on every change, after any cut, so it matches the text that stays in
  // the view.
  if (numbLabel_) numbLabel_->setText(std::to_string(Text::length(descrTv_->text())));
}

void EditInfoViewController::done() {
  // 保存 stays disabled until settle runs, so a second tap cannot send a duplicate request while one
  // is out.
  if (saveItem_) saveItem_->setEnabled(false);
  const std::string token = SignedInAccount::token();
  Value form = Value::object();
  // Only the edited field goes into the form; a missing outlet sends an empty string.
  if (editType_ == EditInfoTypeName) {
    form["user_name"] = NameTf_ ? NameTf_->text() : std::string();
  } else {
    form["descry"] = descrTv_ ? descrTv_->text() : std::string();
  }
  form["access_token"] = token;
  if (auto nav = navigationController()) LOG_DEBUG("saving profile text, {} screens on the stack", nav->viewControllers().size());
  const std::weak_ptr<EditInfoViewController> weak =
      std::static_pointer_cast<EditInfoViewController>(shared_from_this());
  const bool name = editType_ == EditInfoTypeName;
  // Reads back the exact words placed in the form, so the later profile comparison checks what was
  // really sent.
  const std::string sent = form[name ? "user_name" : "descry"].get<std::string>();
  const ItemState::ProfileEdit edit = name ? ItemState::ProfileEdit::name(sent) : ItemState::ProfileEdit::intro(sent);
  // Stored: the other screens read the profile again and this one goes;
  // else the words stay to be saved again.
  const auto settle = [weak](bool stored) {
    const auto screen = weak.lock();
    if (stored) {
      PublicMethod::postProfileChanged();
      if (screen) {
        if (auto nav = screen->navigationController()) nav->popViewControllerAnimated(true);
      }
    }
    // 保存 is enabled again in both outcomes; if the save was stored, the screen is already being
    // popped.
    if (screen && screen->saveItem_) screen->saveItem_->setEnabled(true);
  };
  PublicMethod::editPersonalInfoWithParameters_responseBlock(
      form, [settle, edit](bool success, const std::string& text) {
        if (ItemState::failedRequest(success, text)) {
          // The server may have stored the words before its answer was lost:
          // the profile says, 保存 waiting meanwhile, and only words it does
          // not hold failed. When it cannot be read either, the edit is kept
          // until a read of the profile, on any screen, tells how it ended.
          ItemState::askOwnProfile([settle, edit](std::optional<ItemState::Profile> profile) {
            // Counts as stored only when the profile read succeeded and holds these words; a
            // failed read (nullopt) counts as not stored.
            const bool stored = profile && edit.heldBy(*profile);
            // Passes whether the read succeeded, so an edit whose fate is still unknown stays
            // recorded as in flight.
            WritesInFlight::readBackEnded(edit.item(), profile.has_value(), edit.facts());
            if (!stored) ItemState::sayFailed();
            settle(stored);
          });
          return;
        }
        // A refusal always has a text, and says nothing of an earlier edit
        // whose answer was lost; a taken one holds these words now.
        if (success) WritesInFlight::settleUnknown(edit.item());
        // A refusal shows the server's own text, and the typed words stay in the field.
        if (!success) Alert::showAlert(text);
        settle(success);
      });
}

void EditInfoViewController::dismiss() {
  if (NameTf_) NameTf_->resignFirstResponder();
  if (descrTv_) descrTv_->resignFirstResponder();
  // Both inputs resign first responder so the keyboard is down before the confirmation appears;
  // this screen is the alert's delegate.
  const auto alert = ZavoAlertView::initWithMessage("放弃编辑?");
  alert->setAlertViewDelegate(std::static_pointer_cast<EditInfoViewController>(shared_from_this()));
  alert->showAlert();
}

void EditInfoViewController::ZavoAlertView_didClickButtonForIndex(ZavoAlertView&, NSInteger index) {
  // Only button index 1 pops the screen; any other index leaves the editor and its text as they
  // are.
  if (index != 1) return;
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
