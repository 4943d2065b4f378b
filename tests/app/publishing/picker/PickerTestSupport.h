#pragma once
// What the photo picker tests share: the app test set-up with the sample
// photo library in a folder of its own, UI faults collected (one a test did
// not take fails it), a host screen on a navigation stack that presents the
// picker and records what the picker tells it, and finger helpers.

#include <memory>
#include <string>
#include <vector>

#include "app/publishing/picker/ELCAlbumPickerController.h"
#include "app/publishing/picker/ELCAssetCollectionPicker.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "platform/ui/UINavigationController.h"
#include "tests/app/base/AppTestSupport.h"
#include "tests/platform/foundation/TempFolder.h"

// Presents pickers and keeps what they answer.
class PickerHost : public UIViewController, public ELCImagePickerControllerDelegate {
 public:
  void elcImagePickerController_didFinishPickingMediaWithInfo(ELCImagePickerController&,
                                                              const std::vector<PickedPhotoInfo>& info) override {
    results.push_back(info);
  }
  void elcImagePickerControllerDidCancel(ELCImagePickerController&) override { ++cancels; }

  std::vector<std::vector<PickedPhotoInfo>> results;
  int cancels = 0;
};

class PickerTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A picker made as the compose screen makes it, presented by the host.
  std::shared_ptr<ELCImagePickerController> presentPicker(long long maximum = 9, bool originalImage = false,
                                                          bool onOrder = true);
  // Taps the album row whose text starts with `name` and answers its grid once loaded.
  std::shared_ptr<ELCAssetCollectionPicker> openAlbum(const std::string& name);
  // The album list's row texts, top to bottom.
  std::vector<std::string> albumRows() const;
  // Taps the grid item (scrolled into view when needed).
  void tapPhoto(int item);
  // The visible alerts as "title|message".
  static std::vector<std::string> titlesOfAlerts();
  // Runs queued work, including the library's and the grid's queues.
  static void settle() { RunLoopTesting::runUntilIdle(); }

  std::unique_ptr<TempFolder> photos;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<PickerHost> host;
  std::shared_ptr<UINavigationController> hostNav;
  std::shared_ptr<ELCImagePickerController> picker;
  std::shared_ptr<ELCAssetCollectionPicker> grid;
};
