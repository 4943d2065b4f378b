/*
 * Keeps one process-wide device, which resetForTesting restores to its default version and idiom.
 */
#include "platform/ui/UIDevice.h"

UIDevice& UIDevice::currentDevice() {
  static UIDevice device;
  return device;
}

void UIDevice::resetForTesting() { *this = UIDevice(); }
