#pragma once
// The five-tab frame a signed-in user works in, pushed on the one root
// navigation stack: square, activities, the placeholder under the raised
// camera button, messages, me. Choosing the centre tab never switches tabs:
// it presents the compose screen, or answers with a toast while a work is
// still uploading. The bar keeps the upload state from the four upload
// broadcasts and badges the messages and me tabs from NEW_NOTIFICATION.

#include <atomic>
#include <memory>

#include "app/publishing/UploadNotifications.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITabBarController.h"

struct NSNotification;
class UIImageView;

class ZavoTabBarController : public UITabBarController,
                             public UITabBarControllerDelegate,
                             public UIImagePickerControllerDelegate {
 public:
  enum : std::size_t { SquareTab = 0, ActivitiesTab = 1, CameraTab = 2, MessagesTab = 3, MeTab = 4 };
  static constexpr const char* kUploadingToast = "少年不要慌，太频繁了，发完先。。。";

  static std::shared_ptr<ZavoTabBarController> init();

  void viewDidLoad() override;

  // The centre-tab rule (the controller is its own delegate).
  bool tabBarController_shouldSelectViewController(UITabBarController& controller,
                                                   const std::shared_ptr<UIViewController>& viewController) override;

  // The last upload state broadcast; safe from any thread (the start
  // broadcast comes from the upload's queue).
  UploadStatus uploadStatus() const { return uploadStatus_.load(); }
  void handlerUploadStart(const NSNotification& note);
  void handlerUploadProgress(const NSNotification& note);
  void handlerUploadFinish(const NSNotification& note);
  void handlerUploadFail(const NSNotification& note);
  void handlerPendingWorkChange(const NSNotification& note);

  // NEW_NOTIFICATION: the badges of the messages and me tabs.
  void getNotigy(const NSNotification& note);

  void imagePickerController_didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                           const UIImagePickerMediaInfo& info) override;

  // The raised camera ring (with its icon), once the view has loaded.
  std::shared_ptr<UIImageView> cameraRing() const { return cameraRing_; }

 private:
  void addCameraButton();
  void observe();

  std::atomic<UploadStatus> uploadStatus_{UploadStatusFinished};
  std::shared_ptr<UIImageView> cameraRing_;
};
