/*
 * Carries out the share-sheet entry by handing its type to the activity delegate, when one is
 * still set, then telling the sheet it finished.
 */
#include "app/frame/views/ForwardingActivity.h"

#include "platform/image/UIImage.h"

ForwardingActivity::ForwardingActivity(std::string type, std::string title, std::string imageName)
    : type_(std::move(type)), title_(std::move(title)), imageName_(std::move(imageName)) {}

std::shared_ptr<UIImage> ForwardingActivity::activityImage() const { return UIImage::imageNamed(imageName_); }

void ForwardingActivity::performActivity() {
  performActivityWithType(type_);
  // Reported finished even when no delegate was there to hear the type.
  activityDidFinish(true);
}

void ForwardingActivity::performActivityWithType(const std::string& type) {
  if (const auto delegate = activityDelegate()) delegate->performActivityWithType(type);
}
