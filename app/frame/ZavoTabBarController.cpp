/*
 * Sets up the main tab bar: its colours, the tabs from PublicMethod, a camera image raised over
 * the centre item, and observers for new-notification counters and upload state. A tap on the tab
 * whose controller is a UIImagePickerController never selects it. Instead it opens the publish
 * screen when no upload is running and the pending work is not busy, and otherwise shows a toast.
 * Upload and pending-work notifications are forwarded to the main thread. There they set
 * uploadStatus_, which the tap check reads. The messages and me badges come from counters in the
 * new-notification object.
 */
#include "app/frame/ZavoTabBarController.h"

#include <string>

#include "app/base/server/PublicMethod.h"
#include "app/base/util/Alert.h"
#include "app/base/util/CountText.h"
#include "app/base/util/RunOnMain.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/ZavoColors.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/PublishViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"

namespace {

// The ring is 54 square and rises 10 above the bar's top; the icon is 49 square, its centre 5
// below the ring's centre.
constexpr CGFloat kRingSide = 54;
constexpr CGFloat kRingRise = 10;
constexpr CGFloat kIconSide = 49;
constexpr CGFloat kIconDrop = 5;

// No badge for nothing new; a count is never shown below zero.
std::optional<std::string> badgeFor(const std::string& count) {
  if (CountText::isEmpty(count)) return std::nullopt;
  return CountText::brief(count, "");
}

}  // namespace

std::shared_ptr<ZavoTabBarController> ZavoTabBarController::init() { return std::make_shared<ZavoTabBarController>(); }

void ZavoTabBarController::viewDidLoad() {
  UITabBarController::viewDidLoad();
  tabBar()->setSelectedImageTintColor(ZavoColors::accentGreen());
  tabBar()->setBarTintColor(ZavoColors::barBackground());
  setViewControllers(PublicMethod::getTabBarArray());
  // The activities tab is chosen once so its screen loads before the square shows.
  setSelectedIndex(ActivitiesTab);
  setSelectedIndex(SquareTab);
  // The delegate is set after the two selections above, so
  // tabBarController_shouldSelectViewController only sees later taps; shared_from_this needs the
  // ownership that init gives.
  setDelegate(std::static_pointer_cast<ZavoTabBarController>(shared_from_this()));
  addCameraButton();
  observe();
}

void ZavoTabBarController::addCameraButton() {
  const CGRect bounds = view()->bounds();
  // Centred across the view: x = width / 2 - 27, so a width of 375 gives 160.5. Then y = view
  // height - bar height - 10, so the 54-point ring overlaps the bar by 44.
  cameraRing_ = UIImageView::initWithFrame(CGRectMake(bounds.size.width * 0.5 - kRingSide / 2,
                                                      bounds.size.height - tabBar()->frame().size.height - kRingRise,
                                                      kRingSide, kRingSide));
  cameraRing_->setImage(UIImage::imageNamed("cameralayer"));
  auto icon = UIImageView::initWithFrame(CGRectMake(0, 0, kIconSide, kIconSide));
  icon->setImage(UIImage::imageNamed("zavo"));
  icon->setCenter(CGPointMake(kRingSide / 2, kRingSide / 2 + kIconDrop));
  cameraRing_->addSubview(icon);
  // Above the bar, not inside it; plain image views take no touches, so a
  // tap reaches the centre item beneath.
  if (auto barParent = tabBar()->superview()) barParent->addSubview(cameraRing_);
}

void ZavoTabBarController::observe() {
  auto& center = NSNotificationCenter::defaultCenter();
  const std::weak_ptr<ZavoTabBarController> weak = std::static_pointer_cast<ZavoTabBarController>(shared_from_this());
  // The blocks below capture only the weak pointer, so once the controller is gone they do
  // nothing.
  const auto self = shared_from_this();
  // The new-notification handler runs on whatever thread posts it.
  const auto route = [weak](void (ZavoTabBarController::*handler)(const NSNotification&)) {
    return [weak, handler](const NSNotification& note) {
      if (auto s = weak.lock()) ((*s).*handler)(note);
    };
  };
  center.addObserver(self, NEW_NOTIFICATION, route(&ZavoTabBarController::getNotigy));
  // The upload's start comes from its own queue: every upload handler runs on main.
  const auto onMain = [weak](void (ZavoTabBarController::*handler)(const NSNotification&)) {
    return [weak, handler](const NSNotification& note) {
      // The note is copied into the main-thread block, since the reference handed in need not
      // outlive the post.
      RunOnMain::run([weak, handler, note] {
        if (auto s = weak.lock()) ((*s).*handler)(note);
      });
    };
  };
  center.addObserver(self, ZavoUploadDidStartNotification, onMain(&ZavoTabBarController::handlerUploadStart));
  center.addObserver(self, ZavoUploadDidProgressingNotification, onMain(&ZavoTabBarController::handlerUploadProgress));
  center.addObserver(self, ZavoUploadDidFinishNotification, onMain(&ZavoTabBarController::handlerUploadFinish));
  center.addObserver(self, ZavoUploadDidFailNotification, onMain(&ZavoTabBarController::handlerUploadFail));
  // A read may end the pending work without an upload broadcast (found made and gone since).
  center.addObserver(self, ZavoPendingWorkDidChangeNotification,
                     onMain(&ZavoTabBarController::handlerPendingWorkChange));
}

bool ZavoTabBarController::tabBarController_shouldSelectViewController(
    UITabBarController&, const std::shared_ptr<UIViewController>& viewController) {
  // Any other tab is selected as usual; the picker tab always answers false.
  if (!std::dynamic_pointer_cast<UIImagePickerController>(viewController)) return true;
  // This relies on the order of the status values: only a status before UploadStatusUploading,
  // together with idle pending work, opens the publish screen.
  if (uploadStatus() < UploadStatusUploading && !PendingWork::shared()->busy()) {
    // The compose screen is for the square with no activity ID, presented in its own navigation
    // controller from the one holding this tab controller; without one, nothing opens.
    auto compose = PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt);
    auto wrapper = UINavigationController::initWithRootViewController(compose);
    if (auto root = navigationController()) root->presentViewController_animated_completion(wrapper, true);
  } else {
    Alert::showAlert(kUploadingToast);
  }
  return false;
}

void ZavoTabBarController::handlerUploadStart(const NSNotification&) { uploadStatus_ = UploadStatusUploading; }
void ZavoTabBarController::handlerUploadProgress(const NSNotification&) { uploadStatus_ = UploadStatusUploading; }
void ZavoTabBarController::handlerUploadFinish(const NSNotification&) { uploadStatus_ = UploadStatusFinished; }
void ZavoTabBarController::handlerUploadFail(const NSNotification&) { uploadStatus_ = UploadStatusFailed; }
void ZavoTabBarController::handlerPendingWorkChange(const NSNotification&) {
  // Unlike the fixed values above, this takes the status from the pending work itself.
  uploadStatus_ = PendingWork::shared()->status();
}

void ZavoTabBarController::getNotigy(const NSNotification& note) {
  const auto& items = tabBar()->items();
  // With too few items to reach MeTab, the badges are left as they are.
  if (items.size() <= MeTab) return;
  const auto& messages = items[MessagesTab];
  const auto& me = items[MeTab];
  const std::string notify = SafeStringForKey::safeStringForKey(note.object, "new_notify");
  // A "0" notification counter clears both badges outright.
  if (notify == "0") {
    messages->setBadgeValue(std::nullopt);
    me->setBadgeValue(std::nullopt);
    return;
  }
  // A counter that is no count ("(null)", "-2", "abc") reads as 0.
  const std::string fans = SafeStringForKey::safeStringForKey(note.object, "new_followed");
  // The messages badge counts new notifications less the new followers; the me badge shows the new
  // followers alone.
  messages->setBadgeValue(badgeFor(CountText::adding(notify, -CountText::value(fans).value_or(0))));
  me->setBadgeValue(badgeFor(fans));
}

void ZavoTabBarController::imagePickerController_didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                               const UIImagePickerMediaInfo&) {
  // The picked media is ignored; the picker is only dismissed.
  picker.dismissViewControllerAnimated_completion(true);
}
