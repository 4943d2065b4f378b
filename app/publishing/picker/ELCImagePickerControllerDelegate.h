#pragma once
// The owner of a photo picker: it gets the chosen photos (possibly none), in
// the order the picker was asked for, or the cancel, and dismisses the picker
// itself in both cases.

#include <vector>

#include "app/publishing/picker/PickedPhotoInfo.h"
#include "platform/ui/UINavigationController.h"

class ELCImagePickerController;

class ELCImagePickerControllerDelegate : public UINavigationControllerDelegate {
 public:
  virtual void elcImagePickerController_didFinishPickingMediaWithInfo(ELCImagePickerController& picker,
                                                                      const std::vector<PickedPhotoInfo>& info) = 0;
  virtual void elcImagePickerControllerDidCancel(ELCImagePickerController& picker) = 0;
};
